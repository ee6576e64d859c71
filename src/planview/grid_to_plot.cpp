#include "planview/grid_to_plot.h"

#include "maps/grid_to_plot.h"

namespace kest {

// Grid coordinates counted from 0 at the plotted window's first column and
// row go to plot units through the plan view's window transform, the same
// one the map background is drawn with, so that fields and maps agree.
void planview::gridToPlot(float* x, float* y, int n, int nc, int nr) { CTRANS(x, y, n, nc, nr); }

}  // namespace kest
