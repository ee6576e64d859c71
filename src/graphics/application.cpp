// Application layer: attributes, text entry, wind turning, grid
// interpolation and plot scale.
#include "graphics/application.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "graphics/device.h"
#include "graphics/earth_geometry.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "graphics/strings.h"

namespace kest {

// Writes only the application attributes; no device-layer call is made here.
void GINIT() {
    auto& a = graphicsState().attributes;
    a.MajorColour = 1;
    a.MinorColour = 1;
    a.AppLineType = 1;
    a.AppLineTypeMode = 1;
    a.AppLineWidth = 1;
    a.AppLineWidthMode = 2;
}

int GSLINE(int32_t type, int32_t typeMode, int32_t width, int32_t widthMode) {
    auto& a = graphicsState().attributes;
    auto& m = graphicsState().memory;
    const bool typeOk = type >= 1 && type <= 99;
    const bool typeModeOk = typeMode == 1 || typeMode == 2;
    const bool widthOk = width > 0;
    const bool widthModeOk = widthMode == 1 || widthMode == 2;
    // A call counts as new only if some valid argument differs from the stored attribute; for
    // example, GSLINE(0, 3, 2, 1) with width 1 stored ignores type 0 and mode 3 as invalid, but
    // width 2 differs, so news is true.
    const bool news = (typeOk && type != a.AppLineType) || (typeModeOk && typeMode != a.AppLineTypeMode) ||
                      (widthOk && width != a.AppLineWidth) ||
                      (widthModeOk && widthMode != a.AppLineWidthMode);
    if (!news) return 0;
    if (typeOk) a.AppLineType = type;
    if (typeModeOk) a.AppLineTypeMode = typeMode;
    if (widthOk) a.AppLineWidth = width;
    if (widthModeOk) a.AppLineWidthMode = widthMode;
    // The last* values are passed to DSLINE by reference, so a setting that matches what the
    // device layer already holds makes no device call.
    if (a.AppLineType != m.lastLineType || a.AppLineTypeMode != m.lastLineTypeMode ||
        a.AppLineWidth != m.lastLineWidth || a.AppLineWidthMode != m.lastLineWidthMode) {
        DSLINE(a.AppLineType, a.AppLineTypeMode, a.AppLineWidth, a.AppLineWidthMode, m.lastLineType,
               m.lastLineTypeMode, m.lastLineWidth, m.lastLineWidthMode);
    }
    return 0;
}

int GSSPCL(float size, int32_t width) {
    auto& m = graphicsState().memory;
    // An unchanged pair returns at once; a non-positive size or width leaves the stored one as it
    // was.
    if (size == m.appSpecialSize && width == m.appSpecialWidth) return 0;
    if (size > 0.0f) m.appSpecialSize = size;
    if (width > 0) m.appSpecialWidth = width;
    if (m.appSpecialSize != m.lastSpecialSize || m.appSpecialWidth != m.lastSpecialWidth)
        DSSPCL(m.appSpecialSize, m.appSpecialWidth, m.lastSpecialSize, m.lastSpecialWidth);
    return 0;
}

int GTEXT(int32_t colourCode, float x, float y, std::string& text, float rotation, int32_t xOffset,
          int32_t yOffset) {
    int length = 0;
    // ST_LSTR finds the length up to the last non-blank character, so trailing blanks are not
    // drawn.
    ST_LSTR(text, length);
    return DTEXT(colourCode, x, y, text, length, rotation, xOffset, yOffset);
}

int XDDROTUV(int n, const float* longitude, float* direction, float* speed, float* turned) {
    for (int i = 0; i < n; ++i) {
        // Only one turn is added or removed: -30 becomes 330 and 400 becomes 40, but -400 becomes
        // only -40.
        if (direction[i] < 0.0f)
            direction[i] += 360.0f;
        else if (direction[i] > 360.0f)
            direction[i] -= 360.0f;
        if (speed[i] < 0.0f) speed[i] = 0.0f;
        const std::optional<float> turn = graphics::earthGeometry().earthToGridTurn(longitude[i]);
        // A projection without a turn ends the loop, leaving turned untouched from point i on, and
        // the status is still 0.
        if (!turn) {
            core::logLine("XDDROTUV: " + graphics::earthGeometry().projectionName() +
                          " projection is not supported");
            return 0;
        }
        turned[i] = direction[i] + *turn;
    }
    return 0;
}

int GR_INTP(int32_t, const float* x, const float* y, int n, int kx, int ky, const float* grid, float* value) {
    // Column-major access with indices from 1: point (i, j) is at offset (i-1) + (j-1)*kx.
    auto at = [&](int i, int j) { return grid[size_t(i - 1) + size_t(j - 1) * size_t(kx)]; };
    for (int p = 0; p < n; ++p) {
        value[p] = kKernelMissing;
        if (kx < 1 || ky < 1) continue;
        // Positions outside 1..kx or 1..ky stay missing, and so does NaN, which fails every
        // comparison.
        if (!(x[p] >= 1.0f && x[p] <= float(kx) && y[p] >= 1.0f && y[p] <= float(ky))) continue;
        // The cell's lower corner; on the last row or column the cell before it.
        int i = int(x[p]), j = int(y[p]);
        // Example: with kx = 5 and x = 5, i becomes 4, so i2 = 5 stays inside the grid and fx
        // comes out as 1.
        if (i >= kx) i = kx - 1;
        if (j >= ky) j = ky - 1;
        // A grid one point wide has no cell across: use its single column or row.
        const int i1 = std::max(i, 1), j1 = std::max(j, 1);
        const int i2 = std::min(i1 + 1, kx), j2 = std::min(j1 + 1, ky);
        const float g11 = at(i1, j1), g21 = at(i2, j1), g12 = at(i1, j2), g22 = at(i2, j2);
        if (graphics::kernelMissing(g11) || graphics::kernelMissing(g21) || graphics::kernelMissing(g12) ||
            graphics::kernelMissing(g22))
            continue;
        // With a single column, i2 equals i1, so the weight is 0 and no column past the grid is
        // read.
        const float fx = i2 > i1 ? x[p] - float(i1) : 0.0f;
        const float fy = j2 > j1 ? y[p] - float(j1) : 0.0f;
        // Example: for x = 2.25 and y = 3.5, fx = 0.25 and fy = 0.5, giving 0.5*(0.75 g11 + 0.25
        // g21) + 0.5*(0.75 g12 + 0.25 g22).
        value[p] = (1.0f - fy) * ((1.0f - fx) * g11 + fx * g21) + fy * ((1.0f - fx) * g12 + fx * g22);
    }
    return 0;
}

void UPDNXY(float& xScale, float& xOrigin, float& yScale, float& yOrigin) {
    float x1, y1, x2, y2;
    // The first corner that HUNITS returns becomes the origin.
    HUNITS(x1, y1, x2, y2);
    xOrigin = x1;
    yOrigin = y1;
    // A plot area without extent has no scale.
    if (x2 == x1 || y2 == y1) {
        xScale = yScale = 0.0f;
        return;
    }
    // r is the plot area's height over width on the device; the longer side spans 1 and the
    // shorter side is shrunk, so r = 2 gives a = 0.5 and b = 1.
    const float r = std::fabs((y2 - y1) / (x2 - x1)) * graphicsState().kernel.DeviceAspectScale;
    float a = 1.0f, b = 1.0f;
    if (r < 1.0f)
        b = r;
    else if (r > 1.0f)
        a = 1.0f / r;
    xScale = a / (x2 - x1);
    yScale = b / (y2 - y1);
}

}  // namespace kest
