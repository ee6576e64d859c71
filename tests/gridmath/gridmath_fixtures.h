// Grids for the finite-difference and vector-diagnostic tests: the flat
// fixture (a polar grid treated as flat: 100 km between points everywhere,
// Coriolis parameter 1e-4, no rotation), on which every field linear in x
// and y has exact derivatives up to the edges, and a helper that tells which
// outputs a block of missing values must reach.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/grid.h"
#include "gridmath/state.h"

namespace kest::test {

struct Flat {
    static constexpr int nx = 21, ny = 21;
    static constexpr float mesh = 100000.0f;  // metres between points
    static constexpr float a = 1.0e-5f;       // the flows' gradient (s-1)
    static constexpr float coriolis = 1.0e-4f;
    static constexpr float gravity = 9.80616f;  // m s-2, of the geostrophic wind
    // Position in metres of column i and row j, 0 at the centre (11, 11).
    static float x(int i) { return float(i - 11) * mesh; }
    static float y(int j) { return float(j - 11) * mesh; }
    static size_t k(int i, int j) { return size_t(j - 1) * nx + size_t(i - 1); }
    static size_t points() { return size_t(nx) * ny; }

    // A field of f(x, y) or f(i, j).
    static Grid ofXY(const std::function<float(float, float)>& f) {
        Grid g(points());
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) g[k(i, j)] = f(x(i), y(j));
        return g;
    }
    static Grid ofIJ(const std::function<float(int, int)>& f) {
        Grid g(points());
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) g[k(i, j)] = f(i, j);
        return g;
    }
    static Grid constant(float v) { return Grid(points(), v); }
    static Grid interval() { return constant(mesh); }
    // Polar header: no constant row interval.
    static void useHeader() { gridmathState().gridIntervals.ConstantRowInterval = 0.0f; }
};

// The block of missing values the missing-data checks put into a fixture:
// columns 8..9, rows 6..7.
struct Block {
    int i1 = 8, i2 = 9, j1 = 6, j2 = 7;
    bool has(int i, int j) const { return i >= i1 && i <= i2 && j >= j1 && j <= j2; }
    void put(Grid& g, int nx) const {
        for (int j = j1; j <= j2; ++j)
            for (int i = i1; i <= i2; ++i) g[size_t(j - 1) * size_t(nx) + size_t(i - 1)] = kMissing;
    }
};

// The points a stencil of (i, j) reads; a point (-1, -1) marks an output
// that is missing whatever the data (the border of a nine-point stencil).
using Stencil = std::function<std::vector<std::pair<int, int>>(int, int)>;

// Checks that exactly the outputs whose stencil touches the block are
// missing (above 1e30) and that no other output lies anywhere near the
// missing range.
inline void expectMissingExactlyWhere(const Grid& out, int nx, int ny, const Block& b, const Stencil& stencil,
                                      const std::string& what) {
    int wrong = 0;
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            bool touches = false;
            for (auto [pi, pj] : stencil(i, j)) touches = touches || pi < 0 || b.has(pi, pj);
            const float v = out[size_t(j - 1) * size_t(nx) + size_t(i - 1)];
            const bool missing = v > 1.0e30f;
            if (missing != touches || (!missing && std::fabs(v) > 1.0e20f)) {
                if (++wrong <= 5)
                    ADD_FAILURE() << what << " at (" << i << ", " << j << "): " << v
                                  << (touches ? " should be missing" : " should be present");
            }
        }
    EXPECT_EQ(wrong, 0) << what;
}

// Stencils of centred differences with one-sided edges at the grid's edge.
inline std::vector<std::pair<int, int>> xNeighbours(int i, int j, int nx) {
    return {{std::max(i - 1, 1), j}, {std::min(i + 1, nx), j}};
}
inline std::vector<std::pair<int, int>> yNeighbours(int i, int j, int ny) {
    return {{i, std::max(j - 1, 1)}, {i, std::min(j + 1, ny)}};
}
// The four side neighbours, or the border mark.
inline std::vector<std::pair<int, int>> sides(int i, int j, int nx, int ny) {
    if (i == 1 || j == 1 || i == nx || j == ny) return {{-1, -1}};
    return {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
}
// The nine points around (i, j), or the border mark.
inline std::vector<std::pair<int, int>> nine(int i, int j, int nx, int ny) {
    if (i == 1 || j == 1 || i == nx || j == ny) return {{-1, -1}};
    std::vector<std::pair<int, int>> p;
    for (int dj = -1; dj <= 1; ++dj)
        for (int di = -1; di <= 1; ++di) p.push_back({i + di, j + dj});
    return p;
}
inline std::vector<std::pair<int, int>> both(std::vector<std::pair<int, int>> a,
                                             const std::vector<std::pair<int, int>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace kest::test
