// Shared pieces of the wind display tests: the drawn polylines of the test
// panel turned back into grid coordinates of the plotted window, and the
// arrowheads of streamlines told apart from the lines.
#pragma once
#include <cmath>
#include <vector>

#include "planview_support.h"

namespace kest::test {

struct Polyline {
    std::vector<double> x, y;
    size_t size() const { return x.size(); }
};

// The polylines drawn in plot colour 1 on the test panel, in grid
// coordinates counted from 0 at the window's first column and row, for a
// plan window of nc x nr points spread over the whole panel (plotWholeGrid).
inline std::vector<Polyline> drawnInGrid(DrawSurface& s, int nc, int nr) {
    std::vector<Polyline> out;
    const Colour want =
        platform::rgbColour(testPlotColour(1).red, testPlotColour(1).green, testPlotColour(1).blue);
    for (const auto& p : s.recorded()) {
        if (p.kind != DrawnPrimitive::Polyline || p.colour != want) continue;
        Polyline l;
        for (size_t k = 0; k < p.x.size(); ++k) {
            l.x.push_back((p.x[k] + 0.5) / s.width() * (nc - 1));
            l.y.push_back((p.y[k] + 0.5) / s.height() * (nr - 1));
        }
        out.push_back(l);
    }
    return out;
}

}  // namespace kest::test
