// Wind arrows and wind barbs of a plan view or vector section: VECTOR (in
// display_entry.h) opens or overlays the picture and cuts the plotted window
// out of u and v; ARROW and ARROWX compute the speed statistics and draw one
// symbol per grid point, fastest first, or hand the pair to the streamlines.
#pragma once
#include <vector>

namespace kest {

// Calls ARROWX with two point buffers of 100 entries. cint: the reference
// interval (ContourInterval).
void ARROW(float* u, float* v, int nx, int ny, float cint);

// Speed statistics into ContourControlBlock (GridMaximum, GridMinimum, the
// length of the mean vector as GridMean, the root mean square speed as
// GridStdDev) and one arrow or barb per point, or streamlines. Writes
// 9.9E31 into u at every point it has handled.
void ARROWX(float* u, float* v, float* xb, float* yb, int nx, int ny, float cint);

namespace planview {

// A symbol's polyline in grid units, from the point (i, j).
struct SymbolLine {
    std::vector<float> x, y;
};

// Knots per metre per second on displays.
inline constexpr double kKnotsPerMetrePerSecond = 1.9425;

// The wind barb of (u, v) (grid units per second, m/s) at (i, j): a staff
// into the wind with pennants, feathers and a half feather counted in knots
// on the north side in the northern hemisphere (south true: mirrored).
SymbolLine windBarb(float i, float j, double u, double v, bool south);

// The wind arrow of (u, v) at (i, j): centred on the point, speed / reference
// long (scale = 1 / (2 x reference)), with a one-sided head sized by the
// largest square speed.
SymbolLine windArrow(float i, float j, double u, double v, double scale, double largestSquare, bool south);

}  // namespace planview
}  // namespace kest
