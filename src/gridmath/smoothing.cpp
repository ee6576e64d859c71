/*
 * Smooths grids while holding missing points fixed. The five-point pass writes a window into a
 * work grid and copies it back. The nine-point pass reads inner points from a snapshot, then walks
 * the border in place. The row filter copies each grid into the slot above the stack top and
 * rebuilds rows from that copy with BIQUAD. Inner points always read pre-pass values, so the
 * visiting order matters only along SMOOTH1's border.
 */
#include "gridmath/smoothing.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/log.h"

namespace kest {
namespace {

// Values above this are missing to the smoothers.
constexpr float kAbsent = 1.0e25f;

bool absent(float v) { return v > kAbsent; }

// The neighbour's value, or the point's own where the neighbour is missing.
float orSelf(float neighbour, float self) { return absent(neighbour) ? self : neighbour; }

size_t index(int32_t nx, int32_t i, int32_t j) { return size_t(j - 1) * size_t(nx) + size_t(i - 1); }

}  // namespace

void SMOOTH(float* grid, float* work, int32_t nx, int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2,
            float weight) {
    if (nx <= 0 || ny <= 0) return;
    // The window is clamped to the grid. A window lying wholly outside returns with both grids
    // unchanged.
    const int32_t ia = std::max<int32_t>(i1, 1), ib = std::min<int32_t>(i2, nx);
    const int32_t ja = std::max<int32_t>(j1, 1), jb = std::min<int32_t>(j2, ny);
    if (ib < ia || jb < ja) return;
    // The weights sum to d, so a flat field stays flat. Example: w = 0.5, c = 10 and four
    // neighbours of 16 give (10 + 0.5 x 64) / 3 = 14.
    const float d = 1.0f + 4.0f * weight;
    auto smoothed = [&](float c, float l, float r, float b, float t) {
        if (absent(c)) return c;
        return (c + weight * (orSelf(l, c) + orSelf(r, c) + orSelf(b, c) + orSelf(t, c))) / d;
    };
    for (int32_t j = ja; j <= jb; ++j) {
        const float* row = grid + index(nx, 1, j);
        // Rows outside the window are replaced by the current row, so the first and last rows use
        // themselves as the outer neighbour.
        const float* below = grid + index(nx, 1, std::max(ja, j - 1));
        const float* above = grid + index(nx, 1, std::min(jb, j + 1));
        float* out = work + index(nx, 1, j);
        // Columns are 0-based from here; the window's first and last columns
        // have the point itself as their outer neighbour.
        const int32_t a = ia - 1, b = ib - 1;
        auto edge = [&](int32_t i) {
            out[i] = smoothed(row[i], row[std::max(a, i - 1)], row[std::min(b, i + 1)], below[i], above[i]);
        };
        edge(a);
        for (int32_t i = a + 1; i < b; ++i)
            out[i] = smoothed(row[i], row[i - 1], row[i + 1], below[i], above[i]);
        // In a one-column window edge(a) has already written the only point.
        if (b > a) edge(b);
    }
    // Only the window is copied back; work outside it is neither read nor copied.
    for (int32_t j = ja; j <= jb; ++j)
        std::copy(work + index(nx, ia, j), work + index(nx, ib, j) + 1, grid + index(nx, ia, j));
}

void SMOOTH1(float* grid, int32_t nx, int32_t ny, float s) {
    if (nx < 3 || ny < 3) return;
    // The nine weights sum to 1: (1-s)^2 + 4 x s(1-s)/2 + 4 x s^2/4. With s = 0.5 they are 0.25,
    // 0.125 and 0.0625.
    const float centre = (1.0f - s) * (1.0f - s), side = s * (1.0f - s) * 0.5f, corner = s * s * 0.25f;
    // The snapshot makes every inner point read unsmoothed neighbours.
    const std::vector<float> before(grid, grid + size_t(nx) * size_t(ny));
    auto at = [&](int32_t i, int32_t j) { return before[index(nx, i, j)]; };
    for (int32_t j = 2; j <= ny - 1; ++j)
        for (int32_t i = 2; i <= nx - 1; ++i) {
            const float c = at(i, j);
            if (absent(c)) continue;
            const float sides = orSelf(at(i - 1, j), c) + orSelf(at(i + 1, j), c) + orSelf(at(i, j - 1), c) +
                                orSelf(at(i, j + 1), c);
            const float corners = orSelf(at(i - 1, j - 1), c) + orSelf(at(i + 1, j - 1), c) +
                                  orSelf(at(i - 1, j + 1), c) + orSelf(at(i + 1, j + 1), c);
            grid[index(nx, i, j)] = centre * c + side * sides + corner * corners;
        }
    // Along the border, in place: the previous point already holds its
    // smoothed value.
    auto along = [&](size_t prev, size_t self, size_t next) {
        // Example: s = 0.5, v = 6, neighbours 4 and 8 give 12 x 0.25 + 3 = 6.
        const float v = grid[self];
        if (absent(v)) return;
        grid[self] = (orSelf(grid[prev], v) + orSelf(grid[next], v)) * s * 0.5f + (1.0f - s) * v;
    };
    // The rows run before the columns, and a corner is never the point being set, so each column's
    // end neighbours are the unchanged corners.
    for (int32_t j : {int32_t(1), ny})
        for (int32_t i = 2; i <= nx - 1; ++i)
            along(index(nx, i - 1, j), index(nx, i, j), index(nx, i + 1, j));
    for (int32_t i : {int32_t(1), nx})
        for (int32_t j = 2; j <= ny - 1; ++j)
            along(index(nx, i, j - 1), index(nx, i, j), index(nx, i, j + 1));
}

// Weights 5/8 on the inner pair and -1/8 on the outer pair sum to 1. Example: 1, 2, 3, 4 gives (25
// - 5) / 8 = 2.5.
void BIQUAD(float p1, float p2, float p3, float p4, float& out) { out = (5.0f * (p2 + p3) - p1 - p4) / 8.0f; }

void QUAD(std::span<float> stack, int32_t nx, int32_t ny, int32_t count) {
    if (nx <= 0 || ny <= 0 || count < 1) return;
    const size_t n = size_t(nx) * size_t(ny);
    // The work grid is slot count + 1, so it must fit inside the stack.
    if ((size_t(count) + 1) * n > stack.size()) {
        core::logLine("QUAD: no room above the top of the stack for the work grid");
        return;
    }
    // With fewer than seven rows no row has the three-row reach on both sides. This is tested
    // after the room check, so only missing room is logged.
    if (ny < 7) return;
    float* w = stack.data() + size_t(count) * n;
    // With count 1 only slot 1 is filtered; otherwise the two top slots are.
    const int32_t first = count >= 2 ? count - 1 : count;
    for (int32_t slot = first; slot <= count; ++slot) {
        float* g = stack.data() + size_t(slot - 1) * n;
        // The filter reads this copy, so rows already rewritten in g never feed later rows. Rows 1
        // to 3 and the last three keep their values. With ny = 7 only row 4 changes, from rows 1,
        // 3, 5 and 7.
        std::copy(g, g + n, w);
        for (int32_t j = 1; j <= ny - 6; ++j)
            for (int32_t i = 1; i <= nx; ++i) {
                const float c = w[index(nx, i, j + 3)];
                if (absent(c)) continue;
                BIQUAD(orSelf(w[index(nx, i, j)], c), orSelf(w[index(nx, i, j + 2)], c),
                       orSelf(w[index(nx, i, j + 4)], c), orSelf(w[index(nx, i, j + 6)], c),
                       g[index(nx, i, j + 3)]);
            }
    }
}

}  // namespace kest
