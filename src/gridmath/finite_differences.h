// Horizontal finite differences on the retrieved grid: the x and y
// derivatives of a field, the grids of doubled grid intervals, and the
// scalar product of a vector with the gradient of a scalar.
//
// Every derivative divides by the distance in metres between neighbouring
// points: the interval grid ("DMAP", thinning step included) in x, and in y
// the row interval of the retrieved grid (ConstantRowInterval of
// gridmathState().gridIntervals) when it is at least 1e-20, else the
// interval grid. Results are per metre.
//
// Missing data stay missing: where a point cannot be computed (a neighbour
// above 1e29, an interval below 1 metre) the output holds 9.9E31.
#pragma once
#include <cstdint>

namespace kest {

// out = d(field)/dx on the sub-rectangle: centred differences inside it,
// one-sided at its first and last column (a linear field is exact up to
// the edge). A sub-rectangle of one column gives 0. out must not be field.
void DDX(const float* field, float* out, const float* interval, int32_t nx, int32_t ny, int16_t i1,
         int16_t i2, int16_t j1, int16_t j2);

// out = d(field)/dy on the sub-rectangle, one-sided at its first and last
// row; the y distance is the row interval when set, else the interval grid.
// out must not be field.
void DDY(const float* field, float* out, const float* interval, int32_t nx, int32_t ny, int16_t i1,
         int16_t i2, int16_t j1, int16_t j2);

// Whole grid: xDoubled = 2 x interval; yDoubled = 2 x the row interval when
// set, else 2 x interval. Either output may be the interval grid itself.
void CALGRIDINT(float* interval, float* xDoubled, float* yDoubled, int32_t nx, int32_t ny);

// out = u * ds/dx + v * ds/dy on the sub-rectangle, one-sided at the edges of
// the whole grid. 9.9E31 wherever s at a point of the stencil, u, v or the
// interval at the point is missing (above 1e29) or the interval is below 1.
void VDDELS(const float* s, const float* u, const float* v, float* out, const float* interval, int32_t nx,
            int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2);

}  // namespace kest
