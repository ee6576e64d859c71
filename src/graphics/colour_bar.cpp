// Colour bar.
#include "graphics/colour_bar.h"

#include <algorithm>

#include "core/log.h"
#include "graphics/pen.h"
#include "settings/state.h"

namespace kest {
namespace {
// Rows by window height in pixels: up to 600 gives 2, 601 to 999 gives 4, anything taller 6; an
// 800-pixel window gets 4.
int stripRows(int windowHeight) { return windowHeight <= 600 ? 2 : (windowHeight <= 999 ? 4 : 6); }
}  // namespace

float colourBarHeight() {
    int width = 1, height = 1;
    graphics::penWindowPixels(width, height);
    // Rows over the pixel height gives the strip's height in plot units: 4 rows in 800 pixels is
    // 0.005, and max keeps a zero height from dividing by zero.
    return float(stripRows(height)) / float(std::max(height, 1));
}

void CLRBAR() {
    const bool trace = core::tracing();
    if (trace) core::traceStart("CLRBAR");
    auto& ct = settingsState().colourTable;
    // 1.
    PLOTPX(0.0f, 0.0f, 20);
    PLOT(0.0f, 0.0f, 3);
    // 2.
    const int32_t savedColour = ct.ColourOverride, savedLineType = ct.LineTypeOverride;
    ct.ColourOverride = 0;
    // 3.
    int width = 1, height = 1;
    graphics::penWindowPixels(width, height);
    const int rows = stripRows(height);
    // 4.
    float y = 0.0f, x = 0.0f;
    for (int r = 0; r < rows; ++r) {
        ct.ColourOverride = 0;
        ct.LineTypeOverride = 0;
        PLOT(0.0f, y, 3);
        // Each row starts with a move to its left end, then 35 draws: segment k is in colour k and
        // ends at x = k/35.
        for (int k = 1; k <= 35; ++k) {
            SETCOLR(int16_t(k));
            x = float(k) / 35.0f;
            PLOT(x, y, 2);
        }
        // One pixel in plot units, so successive rows lie one pixel apart.
        y += 1.0f / float(height);
    }
    // 5.
    PLOT(x, 0.0f, 3);
    ct.ColourOverride = savedColour;
    ct.LineTypeOverride = savedLineType;
    // 6.
    PLOTPX(0.0f, 1.0f, 20);
    if (trace) core::traceEnd("CLRBAR");
}

}  // namespace kest
