// The part of a stack grid that a plan view draws: the plotted window of
// PlotState, in the columns and rows of the grid the stack was retrieved
// for. The scalar display and the vector display cut it out the same way.
#pragma once
#include <vector>

namespace kest::planview {

// nxp x nyp values from column c0 and row r0 (1-based) of the caller's grid.
struct DrawnWindow {
    int c0 = 1, r0 = 1, nxp = 0, nyp = 0;
};

// The window of an nx x ny grid: the plotted window for a plan view (plan
// true) where it lies inside the grid; otherwise, and for a section picture,
// the whole grid (logged under the routine's name when the plotted window
// does not fit).
DrawnWindow drawnWindow(int nx, int ny, bool plan, const char* routine);

// Copies the window of the grid (nx columns) into work row by row; work
// holds at least nxp * nyp values.
void copyWindow(const float* grid, int nx, const DrawnWindow& w, std::vector<float>& work);

// A new picture, or one more overlay on the picture drawn (an overlay colour
// is set): a new picture is cleared (a section's colour bar too) and gets
// its map background, drawn once more for an animation frame when
// `againForFrame`.
void startPictureOrOverlay(bool plan, bool againForFrame);

}  // namespace kest::planview
