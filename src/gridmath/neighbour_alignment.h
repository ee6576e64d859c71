// How closely each wind vector lines up with its neighbours.
#pragma once
#include <cstdint>

namespace kest {

// At each inner point the square root of the largest |u*un + v*vn| over the
// eight neighbours n whose components are present (at most 1e29, so that
// the grids' 9.9E31 counts as missing). The border, and an inner point
// whose own wind, or every neighbour's, is missing, get 1e37. Logs the first ten values of row 11 of
// u, v and out ("G2G: UDX = ", "G2G: VDY = ", "G2G: SCALAR = "); the lines
// of every point and neighbour only with bit 0 of the trace switch.
void G2G17(const float* u, const float* v, int32_t nx, int32_t ny, float* out);

}  // namespace kest
