// What the files of gridmath/ share among themselves (no other folder
// includes it).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kest::gridmath {

// Calls f(index) for every point of the sub-rectangle i1..i2, j1..j2
// (1-based, inclusive) clipped to the grid, rows in the outer loop; index is
// the 0-based offset into the grid. Nothing for an empty grid.
template <class F>
void forRect(int32_t nx, int32_t ny, int32_t i1, int32_t i2, int32_t j1, int32_t j2, F f) {
    if (nx <= 0 || ny <= 0) return;
    const int32_t ia = std::max<int32_t>(i1, 1), ib = std::min<int32_t>(i2, nx);
    const int32_t ja = std::max<int32_t>(j1, 1), jb = std::min<int32_t>(j2, ny);
    for (int32_t j = ja; j <= jb; ++j) {
        const size_t row = size_t(j - 1) * size_t(nx);
        for (int32_t i = ia; i <= ib; ++i) f(row + size_t(i - 1));
    }
}

}  // namespace kest::gridmath
