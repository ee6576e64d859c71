// The part of a straight step that lies inside an upright box, by the
// Liang-Barsky clipping (Liang and Barsky, "A new concept and method for line
// clipping", ACM Transactions on Graphics 3(1), 1984): what keeps contour
// lines off their labels and the sounding labels off the traces.
#pragma once
#include <algorithm>

namespace kest::core {

// The part t0..t1 (0 at a, 1 at p) of the step from (ax, ay) to (px, py)
// that lies inside the box x0..x1 by y0..y1; false when none does. A step of
// no length is inside when its point is.
inline bool clipSegmentToBox(double ax, double ay, double px, double py, double x0, double y0, double x1,
                             double y1, double& t0, double& t1) {
    t0 = 0.0;
    t1 = 1.0;
    const double dx = px - ax, dy = py - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace kest::core
