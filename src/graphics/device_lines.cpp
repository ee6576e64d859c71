// Device layer: plain lines, fronts, special lines and special symbols in
// real pixels, smoothed where asked and rounded to whole pixels for the
// driver layer.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/device.h"
#include "graphics/driver.h"
#include "graphics/state.h"

namespace kest {

namespace {

// The device line attributes in effect, to be put back after drawing with
// attributes of one's own. Values that the setter cannot take (0 or less)
// are put back directly, so the state is exactly as it was found.
struct SavedLine {
    int32_t type, typeMode, width, widthMode;
};

SavedLine saveLine() {
    const auto& k = graphicsState().kernel;
    return {k.DevLineType, k.DevLineTypeMode, k.DevLineWidth, k.DevLineWidthMode};
}

void restoreLine(const SavedLine& s) {
    int32_t a, b, c, d;
    DSLINE(s.type, s.typeMode, s.width, s.widthMode, a, b, c, d);
    auto& k = graphicsState().kernel;
    k.DevLineType = s.type;
    k.DevLineTypeMode = s.typeMode;
    k.DevLineWidth = s.width;
    k.DevLineWidthMode = s.widthMode;
}

// Smooths n points (more than 2, SmoothDensity above 0) by SmoothType into
// the output lists of kLinePointCapacity points; false when they are to be
// drawn as they are.
bool smooth(int n, const float* x, const float* y, std::vector<float>& sx, std::vector<float>& sy, int& m) {
    const auto& k = graphicsState().kernel;
    if (n <= 2 || k.SmoothDensity <= 0.0f) return false;
    sx.resize(size_t(kLinePointCapacity));
    sy.resize(size_t(kLinePointCapacity));
    if (k.SmoothType == 1) {
        // A spline that would need more points than the buffers hold is not
        // used: the line is drawn through its own points.
        return DSPLIN(0, n, x, y, k.SmoothDensity, m, sx.data(), sy.data()) == 0;
    }
    if (k.SmoothType == 2) {
        CV_PRMT(n, x, y, k.SmoothDensity, kLinePointCapacity, k.CurveScale, 0, 0, m, sx.data(), sy.data());
        return true;
    }
    return false;
}

// Smooths (where asked) and rounds one piece of at most kLinePointCapacity
// points into the shared integer line buffers; returns the point count.
int toLineBuffers(int n, const float* x, const float* y) {
    std::vector<float> sx, sy;
    int m = n;
    if (smooth(n, x, y, sx, sy, m)) {
        x = sx.data();
        y = sy.data();
    }
    auto& buf = graphicsState().linePoints;
    m = std::min(m, kLinePointCapacity);
    for (int i = 0; i < m; ++i) {
        buf.x[size_t(i)] = graphics::roundHalfAway(x[i]);
        buf.y[size_t(i)] = graphics::roundHalfAway(y[i]);
    }
    return m;
}

// Hands a line to draw in pieces that fit the line buffers, each piece
// starting on the last point of the one before.
template <typename Draw>
void inPieces(int n, const float* x, const float* y, Draw draw) {
    int start = 0;
    while (n - start >= 2) {
        const int count = std::min(n - start, kLinePointCapacity);
        const int m = toLineBuffers(count, x + start, y + start);
        auto& buf = graphicsState().linePoints;
        draw(m, buf.x.data(), buf.y.data());
        if (start + count >= n) break;
        start += count - 1;
    }
}

}  // namespace

int DLINE(int n, const float* x, const float* y) {
    graphicsState().kernel.DevLineWidth = 3;
    if (n < 2) return 0;
    inPieces(n, x, y, [](int m, const int32_t* ix, const int32_t* iy) { ILINE(m, ix, iy); });
    return 0;
}

int DFRNT(int n, const float* x, const float* y) {
    auto& k = graphicsState().kernel;
    const int code = k.FrontCode;
    int h = (code / 100) % 10;
    const int t = (code / 10) % 10, u = code % 10;
    const int32_t width = t >= 7 ? 5 : t >= 4 ? 3 : 1;
    if (h == 1 || h == 3 || h == 5) --h;
    int32_t type;
    if (h == 7)
        type = 1700;
    else if (h == 8)
        type = u == 9 ? 1809 : 1800;
    else if (h == 9)
        type = 1900;
    else
        type = 1000 + 100 * h + ((u == 5 || u == 8) ? u : 0);

    const int32_t sType = k.SpecialLineType, sStroke = k.SpecialLineStroke,
                  sDirection = k.SpecialLineDirection, sWidth = k.SpecialLineWidth;
    const float sSize = k.SpecialLineSize;
    int32_t a, b, c, e;
    float f;
    DSSPLN(type, 0, 0, 0.0f, width, a, b, c, f, e);
    DSPLN(n, x, y);
    DSSPLN(sType, sStroke, sDirection, sSize, sWidth, a, b, c, f, e);
    // Values the setter does not take (0) are put back as they were.
    k.SpecialLineType = sType;
    k.SpecialLineStroke = sStroke;
    k.SpecialLineDirection = sDirection;
    k.SpecialLineSize = sSize;
    k.SpecialLineWidth = sWidth;
    return 0;
}

int DSPLN(int n, const float* x, const float* y) {
    auto& k = graphicsState().kernel;
    k.SmoothDensity = 1.0f;
    if (k.SpecialLineWidth <= 0 || n < 2) return 0;
    const SavedLine line = saveLine();
    const float fillSize = k.FillSize;
    const int32_t fillType = k.FillType;
    int32_t a, b, c, d;
    float f;
    DSLINE(1, 0, k.SpecialLineWidth, 0, a, b, c, d);
    DSFILL(1.0f, 1, f, a);
    const bool arrow = k.SpecialLineType == 24 || k.SpecialLineType == 25;
    inPieces(n, x, y, [arrow](int m, const int32_t* ix, const int32_t* iy) {
        if (arrow)
            IKINK(m, ix, iy);
        else
            ISPLN(m, ix, iy);
    });
    restoreLine(line);
    DSFILL(fillSize, fillType, f, a);
    k.FillSize = fillSize;
    k.FillType = fillType;
    return 0;
}

int DSPCL(int n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset) {
    if (n <= 0) return 0;
    auto& k = graphicsState().kernel;
    const bool change = k.DevLineType != 1 || k.DevLineWidth != k.SpecialSymbolWidth;
    const SavedLine line = saveLine();
    if (change) {
        int32_t a, b, c, d;
        DSLINE(1, 0, k.SpecialSymbolWidth, 0, a, b, c, d);
    }
    const float size = k.SpecialSymbolSize * k.WeatherUnit * 0.75f;
    for (int i = 0; i < n; ++i)
        ISPCL(graphics::roundHalfAway(code[i]), graphics::roundHalfAway(x[i]), graphics::roundHalfAway(y[i]),
              xOffset[i], yOffset[i], size);
    if (change) restoreLine(line);
    return 0;
}

}  // namespace kest
