// Grid smoothers and the row filter of the "QUAD" word.
//
// Missing points (above 1e25, the arithmetic kernels' limit, so that their
// own 1e30 counts too) stay as they are, and a missing neighbour is replaced
// by the point itself, as at the edge of the window: a missing value never
// spreads into the field around it.
#pragma once
#include <cstdint>
#include <span>

namespace kest {

// One pass of the five-point smoother over columns I1..min(I2, NX) and rows
// J1..min(J2, NY): each point becomes (c + w (l + r + b + t)) / (1 + 4w) of
// the values before the pass. At the window's edge the point stands in for
// the neighbour outside it. work (NX*NY) receives the pass and the window is
// copied back into grid.
void SMOOTH(float* grid, float* work, int32_t nx, int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2,
            float weight);

// One pass of the nine-point smoother with parameter s over the whole grid:
// inner points from (1-s)^2, s(1-s)/2 and s^2/4 of the centre, side and
// corner neighbours; then the border rows and columns along the border,
// each point from its already smoothed predecessor and its successor. The
// corners stay.
void SMOOTH1(float* grid, int32_t nx, int32_t ny, float s);

// out = (5 (p2 + p3) - p1 - p4) / 8: the value midway between p2 and p3 of
// the cubic through four equally spaced values.
void BIQUAD(float p1, float p2, float p3, float p4, float& out);

// Row filter of the top grid of the stack (count >= 1), or of both
// components of the top vector when count >= 2: row j + 3 becomes BIQUAD of
// rows j, j + 2, j + 4 and j + 6 of the grid before the filter, for j = 1
// .. NY - 6. The slot above the top is the work grid. Nothing happens when
// the count is below 1 or the work slot lies beyond the stack.
void QUAD(std::span<float> stack, int32_t nx, int32_t ny, int32_t count);

}  // namespace kest
