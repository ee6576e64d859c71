/*
 * Each routine only counts its call in planviewState().placeholderCalls, keeping the kit mode or
 * the value plot's sizes, offsets and words from the last call; grids are not read, interval is
 * not changed, and clearColourBar also writes a log line.
 */
#include "planview/planview_hooks.h"

#include "core/log.h"
#include "planview/state.h"

namespace kest {

void kitContours(int mode, float*, int, int, float&) {
    auto& calls = planviewState().placeholderCalls;
    ++calls.kitContours;
    calls.lastKitMode = mode;
}

void clearColourBar() {
    ++planviewState().placeholderCalls.colourBars;
    logLine("clearColourBar: the colour bar is not built yet");
}

void plotGridValues(float*, int nx, int ny, float, float size, float xOffset, float yOffset, Word style,
                    Word extrema) {
    auto& calls = planviewState().placeholderCalls;
    ++calls.valuePlots;
    calls.lastValuePlot = {nx, ny, size, xOffset, yOffset, style, extrema};
}

}  // namespace kest
