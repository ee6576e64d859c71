/*
 * Works out which part of a stack grid a plan view draws, and opens the picture it is drawn into.
 * drawnWindow turns the plotted window of PlotState from the stack's column and row indices into
 * 1-based columns and rows of the caller's grid. copyWindow packs that window row by row into a
 * work buffer. startPictureOrOverlay uses OverlayColourIndex and PlotCount to choose between a new
 * drawing and one more overlay.
 */
#include "planview/drawn_window.h"

#include <algorithm>
#include <string>

#include "core/log.h"
#include "graphics/colour_bar.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "planview/external_words.h"
#include "planview/plan_map.h"

namespace kest::planview {

DrawnWindow drawnWindow(int nx, int ny, bool plan, const char* routine) {
    DrawnWindow w{1, 1, nx, ny};
    if (!plan) return w;
    const auto& ps = graphicsState().plotState;
    DrawnWindow p;
    p.nxp = ps.IXEST - ps.IXWST + 1;
    p.nyp = ps.IYNTH - ps.IYSTH + 1;
    // Indices are shifted by the stack's first column and row. Example: plotted columns 20..59 on
    // a stack retrieved from column 11 give c0 = 10 and nxp = 40.
    p.c0 = ps.IXWST - stackFirstColumn() + 1;
    p.r0 = ps.IYSTH - stackFirstRow() + 1;
    // The plotted window is taken only where it lies inside the grid, so
    // that the copy never reads or writes beyond either; otherwise the whole
    // grid is drawn.
    if (p.nxp >= 1 && p.nyp >= 1 && p.c0 >= 1 && p.r0 >= 1 && p.c0 + p.nxp - 1 <= nx &&
        p.r0 + p.nyp - 1 <= ny)
        return p;
    core::logLine(" " + std::string(routine) + ": PLOTTED WINDOW DOES NOT FIT THE GRID - WHOLE GRID DRAWN");
    return w;
}

void copyWindow(const float* grid, int nx, const DrawnWindow& w, std::vector<float>& work) {
    for (int r = 0; r < w.nyp; ++r) {
        // Row r of the window starts at grid row r0 + r and column c0; the -1s turn these 1-based
        // indices into offsets.
        const float* from = grid + size_t(w.r0 - 1 + r) * size_t(nx) + size_t(w.c0 - 1);
        std::copy(from, from + w.nxp, work.begin() + std::ptrdiff_t(size_t(r) * size_t(w.nxp)));
    }
}

void startPictureOrOverlay(bool plan, bool againForFrame) {
    auto& ps = graphicsState().plotState;
    if (ps.OverlayColourIndex != 0) {
        ++ps.PlotCount;
    } else {
        PLOTS();
        ps.PlotCount = 1;
        if (!plan) {
            PLOTPX(0.0f, 0.0f, 18);
            CLRBAR();
        }
    }
    // The background is drawn only when PlotCount ends at 1, so later overlays draw over the
    // background already there.
    if (ps.PlotCount == 1) {
        planMap().drawBackground();
        if (againForFrame && animationFrameSwitch() == 1) planMap().drawBackground();
    }
}

}  // namespace kest::planview
