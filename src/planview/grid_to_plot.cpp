#include "planview/grid_to_plot.h"

namespace kest {

void gridToPlot(float* x, float* y, int n, int nc, int nr) {
    // A window of one column or row has no extent; it is drawn on the left
    // or bottom edge.
    const float fx = nc > 1 ? 1.0f / float(nc - 1) : 0.0f;
    const float fy = nr > 1 ? 1.0f / float(nr - 1) : 0.0f;
    for (int k = 0; k < n; ++k) {
        x[k] *= fx;
        y[k] *= fy;
    }
}

}  // namespace kest
