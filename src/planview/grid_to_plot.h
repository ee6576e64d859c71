// Grid coordinates to plot units for everything the plan-view display draws.
//
// For now the plotted window maps linearly onto the whole drawing area: the
// first column and row land on 0, the last column and row on 1. The plan
// area's window transform (CTRANS, reading PlanWindow and the plotted window
// of PlotState) replaces the body of gridToPlot when it lands; its callers
// stay as they are.
#pragma once

namespace kest {

namespace planview {
// Converts n points in place. On input x, y count from the plotted window's
// first column and row (0 = the first); nc, nr are the window's column and
// row counts.
void gridToPlot(float* x, float* y, int n, int nc, int nr);
}  // namespace planview

}  // namespace kest
