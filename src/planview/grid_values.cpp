// Grid-point values and extrema.
#include "planview/grid_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/log.h"
#include "core/textio.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "gridmath/grid_kernels.h"
#include "messages/message_rows.h"
#include "messages/state.h"
#include "planview/external_words.h"
#include "planview/grid_to_plot.h"
#include "planview/state.h"
#include "planview/stroke_digits.h"
#include "settings/state.h"

namespace kest {

namespace {

// Values at or above this count as missing. The tests are written as !(v < kValueMissing), so a
// NaN counts as missing too.
constexpr float kValueMissing = 9.8E25f;

// Stroke list of one letter. In each code the tens digit is x and the units digit is y, both in
// half cells. A negative code moves with the pen up and a positive one draws.
struct LetterGlyph {
    char letter;
    int n;
    int codes[6];
};
constexpr LetterGlyph kLetters[4] = {
    {'L', 3, {-8, 0, 80}},
    {'H', 6, {-88, 80, 84, 4, 8, 0}},
    {'X', 4, {-88, 0, -8, 80}},
    {'N', 4, {-88, 80, 8, 0}},
};

// Stroke codes of the box marker. Each digit minus 2 gives an offset of -1, 0 or 1: for example,
// -13 moves to (-1, +1). PLTBOX scales x by a third of the size and y by half of it.
constexpr int kBoxCodes[12] = {-13, 11, 31, 33, 13, 31, -11, 33, -23, 21, -32, 12};

// Runs draw with solid lines: a line-type override or a dashed colour code
// is suspended while it draws.
template <class Draw>
void solid(Draw draw) {
    auto& ct = settingsState().colourTable;
    // Colour codes up to 16 with no line-type override already draw solid, so draw runs with
    // nothing changed.
    if (ct.LineTypeOverride == 0 && ct.CurrentColourCode <= 16) {
        draw();
        return;
    }
    const int32_t saved = ct.LineTypeOverride;
    ct.LineTypeOverride = -1;
    // SETCOLR is called again so that the pen picks up the -1 override. The second call after the
    // restore brings back the line type that was in force.
    SETCOLR(int16_t(ct.CurrentColourCode));
    draw();
    ct.LineTypeOverride = saved;
    SETCOLR(int16_t(ct.CurrentColourCode));
}

// The plot position of grid point (i, j) (1-based).
void plotPosition(int i, int j, int nx, int ny, float& x, float& y) {
    // Grid coordinates count from 0, so point (1, 1) lands on the plotted window's first column
    // and row.
    x = float(i - 1);
    y = float(j - 1);
    planview::gridToPlot(&x, &y, 1, nx, ny);
}

}  // namespace

namespace planview {

bool extremaLetters(Word w, char& maximum, char& minimum) {
    maximum = minimum = ' ';
    // Whole words are tested before the three-letter prefixes. A word such as "MAXI" letters only
    // maxima, with 'X'.
    if (w == Word("MXMN")) {
        maximum = 'X';
        minimum = 'N';
    } else if (w == Word("HILO")) {
        maximum = 'H';
        minimum = 'L';
    } else if (w.first3("MAX")) {
        maximum = 'X';
    } else if (w.first3("MIN")) {
        minimum = 'N';
    } else if (w.first3("HII")) {
        maximum = 'H';
    } else if (w.first3("LOW")) {
        minimum = 'L';
    } else {
        return false;
    }
    return true;
}

double scaledValue(double v, double gmin, double gmax, int32_t code) {
    if (code == 0) {
        const double mag = std::max(std::fabs(gmax), std::fabs(gmin));
        // The test !(mag > 0) also catches NaN extrema and a grid that is all zeros. In those
        // cases the value is passed through unscaled.
        if (!(mag > 0.0)) return v;
        // This keeps about four digits. Example: a largest magnitude of 101325 gives trunc(5.006)
        // - 3 = 2, so 101325 is drawn as 1013.25. A magnitude of 0.05 gives -1 - 4 = -5, so it is
        // drawn as 5000.
        const int e = int(std::trunc(std::log10(mag))) - (mag < 1.0 ? 4 : 3);
        return v / std::pow(10.0, e);
    }
    const int e = code / 100;
    if (std::abs(e) <= 20) v *= std::pow(10.0, e);
    // The hundreds part of the code is a power of ten and the tens digit sets how many low digits
    // are kept. Example: code 210 gives e = 2 and t = 1, so 12.345 becomes 1234.5, and the mod 10
    // step leaves 4.5.
    const int t = (std::abs(code) / 10) % 10;
    if (t >= 1) {
        const double m = std::pow(10.0, t);
        v = std::copysign(std::fmod(std::fabs(v), m), v);
    }
    return v;
}

}  // namespace planview

void PRTVAL(const float* grid, int nx, int ny, float, float A, float xFactor, float yFactor, Word style,
            Word extrema) {
    auto& pv = planviewState();
    auto& ccb = pv.contourControlBlock;
    const auto& limits = graphicsState().plotScaleState;
    const bool trace = core::tracing();
    if (trace) {
        core::traceStart("PRTVAL");
        core::logLine("PRTVAL: NX,NY,A,XO,YO =" + core::fmtI(nx, 6) + core::fmtI(ny, 6) +
                      core::fmtF(A, 10, 4) + core::fmtF(xFactor, 10, 4) + core::fmtF(yFactor, 10, 4) +
                      " STYLE = [" + style.str() + "] EXTREMA = [" + extrema.str() +
                      "] DIGITS =" + core::fmtI(ccb.LabelDigitsCode, 6));
    }
    // Every exit goes through finish, so LabelDigitsCode returns to 0 even when nothing is drawn.
    auto finish = [&] {
        ccb.LabelDigitsCode = 0;
        if (trace) core::traceEnd("PRTVAL");
    };
    if (nx < 1 || ny < 1 || grid == nullptr) return finish();
    // 1. Letters, sizes and grid spacings.
    char maxLetter = ' ', minLetter = ' ';
    const bool withExtrema = planview::extremaLetters(extrema, maxLetter, minLetter);
    // The grid spacings in plot units come from the origin and its two neighbours after
    // transformation, so they stay right for a transform that stretches the axes unequally.
    float px[3] = {0.0f, 1.0f, 0.0f}, py[3] = {0.0f, 0.0f, 1.0f};
    planview::gridToPlot(px, py, 3, nx, ny);
    const double dx = std::hypot(double(px[1]) - px[0], double(py[1]) - py[0]);
    const double dy = std::hypot(double(px[2]) - px[0], double(py[2]) - py[0]);
    // A negative A gives 0.01. The size is then capped at a fifth of the column spacing and kept
    // at least 0.004. Example: A = 0.015 with dx = 0.05 stays at 0.01.
    double size = A < 0.0f ? 0.01 : A;
    size = std::min(size, 0.2 * dx);
    size = std::max(size, 0.004);
    // Example: A = -0.02 with size 0.01 gives a box of 0.02 x 100 x 0.01 + 0.01 = 0.03.
    const double boxSize = std::fabs(A) * 100.0 * size + size;
    const double half = 0.5 * size;
    // 2.
    int32_t missing = 0, status = 0;
    GDSTAT(grid, nx, ny, kValueMissing, missing, ccb.GridMinimum, ccb.GridMaximum, ccb.GridMean,
           ccb.GridStdDev, status);
    // A status of 999 from GDSTAT ends the call with nothing drawn.
    if (status == 999) return finish();
    const int32_t code = ccb.LabelDigitsCode;
    const bool values = style.first3("DAT");
    const bool boxes = style.first3("BOX");
    // Values are stored row by row with the first index fastest. Both indices are 1-based.
    auto at = [&](int i, int j) { return grid[size_t(j - 1) * size_t(nx) + size_t(i - 1)]; };
    // The numbers of a section's frame: those beside the levels end left of
    // the frame's left edge, off the level lines; those under the columns
    // stand in rows of their own under the frame (whose bottom is the first
    // level, row 2), below the numbers of the frame's upright lines: the
    // style DATO first, DATT under it.
    const bool section = planview::displayModeChar() == 'X' && values && ny >= 2;
    const bool besideLevels = section && style == Word("DATA");
    const bool underColumns = section && (style == Word("DATO") || style == Word("DATT"));
    double frameBottom = 0.0;
    if (underColumns) {
        float bx = 0.0f, by = 0.0f;
        // The frame bottom is the plot y of grid row 2, the first level.
        plotPosition(1, 2, nx, ny, bx, by);
        frameBottom = double(by);
    }
    const int32_t signMode = settingsState().colourTable.PlusSignOption;
    // 3. From the northern row down, west to east.
    for (int j = ny; j >= 1; --j) {
        for (int i = 1; i <= nx; ++i) {
            const float v = at(i, j);
            // Missing values, and values outside the contour limits of the plot scale, get no
            // number, letter or box.
            if (!(v < kValueMissing) || v < limits.ContourLowerLimit || v > limits.ContourUpperLimit)
                continue;
            float x = 0.0f, y = 0.0f;
            plotPosition(i, j, nx, ny, x, y);
            x = float(x + xFactor * dx);
            // The offsets are counted in grid spacings. Example: xFactor 0.5 with dx = 0.04 shifts
            // the text 0.02 to the east.
            y = float(y + yFactor * dy);
            // 4.
            if (boxes) {
                // With a BOX style only boxes are drawn, even where extrema letters were asked
                // for.
                PLTBOX(x, y, float(boxSize));
                continue;
            }
            // 5-6.
            char letter = ' ';
            if (withExtrema) {
                bool isMax = true, isMin = true;
                // The 3 x 3 neighbourhood is clipped at the grid edges, so an edge point is
                // compared only with the neighbours it has. Any missing neighbour rules out both
                // letters. An equal neighbour rules out neither, so a flat neighbourhood counts as
                // both, and the minimum letter wins.
                for (int jj = std::max(1, j - 1); jj <= std::min(ny, j + 1); ++jj) {
                    for (int ii = std::max(1, i - 1); ii <= std::min(nx, i + 1); ++ii) {
                        if (ii == i && jj == j) continue;
                        const float w = at(ii, jj);
                        if (!(w < kValueMissing)) isMax = isMin = false;
                        if (w > v) isMax = false;
                        if (w < v) isMin = false;
                    }
                }
                // A point equal to its west neighbour (from column 3 on), or to the point in the
                // row above, gets no letter.
                const bool plateau = (i >= 3 && at(i - 1, j) == v) || (j < ny && at(i, j + 1) == v);
                if (!plateau) {
                    if (isMin)
                        letter = minLetter;
                    else if (isMax)
                        letter = maxLetter;
                }
                // A point with no letter draws nothing unless the style is DAT.
                if (letter == ' ' && !values) continue;
            } else if (!values) {
                continue;
            }
            // 7.
            const double shown = planview::scaledValue(v, ccb.GridMinimum, ccb.GridMaximum, code);
            const double mag = std::fabs(shown);
            double w = 0.0;
            if (shown < 0.0) w += half;
            // The value is shifted left by about half its width to centre it. The minus sign adds
            // half a size, a second digit adds a full size, and each further digit adds another
            // half. Example: -1234.5 gives 0.5 + 1 + 0.5 + 0.5 = 2.5 sizes.
            if (mag > 9.0) w += size;
            for (double t : {99.0, 999.0, 9999.0, 99999.0})
                if (mag > t) w += half;
            if ((besideLevels || underColumns) && letter == ' ') {
                double textWidth = 0.0, textHeight = 0.0;
                planview::digitTextExtent(float(shown), float(size), signMode, textWidth, textHeight);
                // Beside a section's levels: the whole number left of the
                // edge. Under its columns: the baseline 2.9 text heights
                // under the frame (DATO), 4.3 (DATT).
                if (besideLevels) w = textWidth + 0.6 * size;
                if (underColumns)
                    y = float(frameBottom - (style == Word("DATO") ? 2.9 : 4.3) * textHeight + half);
            }
            if (letter != ' ')
                PLTMXN(float(x - w), float(y + 1.5 * size), float(size), letter);
            else
                PLTDIG(float(x - w), float(y - half), float(shown), float(size));
        }
    }
    // 8.
    finish();
}

void PLTMXN(float x, float y, float size, char letter) {
    solid([&] { PLOTXN(x, y, size, letter); });
}

void PLOTXN(float x, float y, float size, char letter) {
    const LetterGlyph* glyph = nullptr;
    for (const auto& g : kLetters)
        if (g.letter == letter) glyph = &g;
    // A letter other than L, H, X or N draws nothing.
    if (glyph == nullptr) return;
    PLOTPX(0.0f, 0.0f, 19);
    int width = 1, height = 1;
    graphics::penWindowPixels(width, height);
    const double s = 0.6 * std::max(double(size), 0.002);
    // Example: a window 1000 pixels wide with size 0.01 gives s = 0.006, so cx = 6 pixels. A digit
    // of 8 in a stroke code then reaches (8 x 6) / 2 = 24 pixels. The division is an integer
    // division.
    const int cx = int(std::lround(width * s)), cy = int(std::lround(height * s * 1.1));
    const int x0 = int(std::lround(double(width) * x)), y0 = int(std::lround(double(height) * y));
    for (int m = 0; m < glyph->n; ++m) {
        const int c = glyph->codes[m];
        const int gx = std::abs(c) / 10, gy = std::abs(c) % 10;
        PLOTPX(float(x0 + (gx * cx) / 2), float(y0 + (gy * cy) / 2), int16_t(c < 0 ? 3 : 2));
    }
    PLOTPX(0.0f, 1.0f, 19);
}

void PLTBOX(float x, float y, float s) {
    // The y step b is kept at least 0.001, so a tiny box still has some height.
    const double a = 0.333 * s, b = std::max(0.5 * s, 0.001);
    for (int c : kBoxCodes) {
        const int gx = std::abs(c) / 10 - 2, gy = std::abs(c) % 10 - 2;
        PLOT(float(x + gx * a), float(y + gy * b), int16_t(c < 0 ? 3 : 2));
    }
}

void PRTMXN(std::span<const float> grid, int nx, int i1, int i2, int j1, int j2, int& status) {
    status = 0;
    double lo = 1.0E20, hi = -1.0E20;
    for (int j = j1; j <= j2; ++j) {
        for (int i = i1; i <= i2; ++i) {
            const size_t k = size_t(j - 1) * size_t(nx) + size_t(i - 1);
            // The index is checked against the span, so a range reaching past either end of the
            // grid skips those points.
            if (i < 1 || j < 1 || k >= grid.size()) continue;
            const float v = grid[k];
            if (v > 1.0E29f) continue;
            lo = std::min(lo, double(v));
            hi = std::max(hi, double(v));
        }
    }
    char buf[64];
    // If no value qualifies, the line shows 1.0E20 as the minimum and -1.0E20 as the maximum.
    std::snprintf(buf, sizeof buf, "ARRAY MIN/MAX = %.7G %.7G", lo, hi);
    // On the row after the next one, so that a prompt that follows on the
    // next row leaves the line in view.
    const int row = messagesState().messageArea.messageLineCounter + 1;
    // The row is cleared before it is written, so that no text from an earlier line is left on it.
    BLQAVLN(row);
    WTQAVLN(row, buf);
}

}  // namespace kest
