// The five- and nine-point smoothers and the row filter, on fields whose
// smoothed values are worked out by hand, and the missing-value rule: a
// missing point stays missing and never leaks into its neighbours.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/grid.h"
#include "gridmath/smoothing.h"

namespace kest {
namespace {

// nx x ny grid of zeros with value v core::at (i, j).
Grid spike(int nx, int ny, int i, int j, float v) {
    Grid g(size_t(nx) * size_t(ny), 0.0f);
    core::at(g, nx, i, j) = v;
    return g;
}

void smoothPasses(Grid& g, int nx, int ny, int passes, float weight = 0.25f) {
    Grid work(g.size(), -1.0f);
    for (int p = 0; p < passes; ++p)
        SMOOTH(g.data(), work.data(), nx, ny, 1, int16_t(nx), 1, int16_t(ny), weight);
}

TEST(Smooth, SpikeSpreadsToItsFourNeighbours) {
    // Weight 0.25: d = 2; the spike keeps 5 / 2, each side neighbour gets
    // 0.25 * 5 / 2, corners nothing.
    Grid g = spike(7, 7, 4, 4, 5.0f);
    smoothPasses(g, 7, 7, 1);
    EXPECT_FLOAT_EQ(core::at(g, 7, 4, 4), 2.5f);
    for (auto [i, j] : {std::pair{3, 4}, {5, 4}, {4, 3}, {4, 5}})
        EXPECT_FLOAT_EQ(core::at(g, 7, i, j), 0.625f);
    EXPECT_EQ(core::at(g, 7, 3, 3), 0.0f);
}

TEST(Smooth, ThreePassesOfAUnitSpikeKeepTheSum) {
    // Kernel: centre 1/2, sides 1/8. Paths of three steps back to the
    // centre: stay-stay-stay (1/8) and one step out and back with one stay
    // (3 orders x 4 directions x 1/2 x 1/64 = 3/32): 0.21875.
    Grid g = spike(11, 11, 6, 6, 1.0f);
    smoothPasses(g, 11, 11, 3);
    EXPECT_FLOAT_EQ(core::at(g, 11, 6, 6), 0.21875f);
    EXPECT_NEAR(std::accumulate(g.begin(), g.end(), 0.0), 1.0, 1e-6);
}

TEST(Smooth, ConstantFieldStaysAndEdgePointStandsInForItsNeighbour) {
    Grid c(20, 3.0f);
    smoothPasses(c, 5, 4, 2, 0.1f);
    for (float v : c) EXPECT_FLOAT_EQ(v, 3.0f);

    // Corner spike of 4 on 3 x 3: left and lower neighbours are the point
    // itself: (4 + 0.25 (4 + 0 + 4 + 0)) / 2 = 3.
    Grid g = spike(3, 3, 1, 1, 4.0f);
    smoothPasses(g, 3, 3, 1);
    EXPECT_FLOAT_EQ(core::at(g, 3, 1, 1), 3.0f);
    EXPECT_FLOAT_EQ(core::at(g, 3, 2, 1), 0.5f);
}

TEST(Smooth, OnlyTheWindowChangesAndItsEdgeIsAnEdge) {
    // Window columns 2..4, rows 2..4 of 5 x 5; spike core::at (2, 3) on the
    // window's left edge: column 1 is outside, so the point stands in.
    Grid g = spike(5, 5, 2, 3, 4.0f);
    core::at(g, 5, 1, 3) = 100.0f;  // outside the window: neither read nor changed
    Grid work(g.size(), 0.0f);
    SMOOTH(g.data(), work.data(), 5, 5, 2, 4, 2, 4, 0.25f);
    EXPECT_FLOAT_EQ(core::at(g, 5, 2, 3), (4.0f + 0.25f * (4.0f + 0 + 0 + 0)) / 2.0f);
    EXPECT_EQ(core::at(g, 5, 1, 3), 100.0f);
    EXPECT_FLOAT_EQ(core::at(g, 5, 3, 3), 0.5f);
}

TEST(Smooth, MissingBlockStaysMissingAndNothingHugeAppearsAroundIt) {
    // A field of i + 2j on 9 x 9 with a 2 x 2 block of 9.9E31 and one point
    // of 1E30 (the kernels' missing result): after three passes the block
    // and the point are unchanged, every other value lies within the
    // field's own range (a smoother only averages), none between 1E25 and
    // 1E30.
    const int n = 9;
    Grid g(size_t(n * n));
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) core::at(g, n, i, j) = float(i + 2 * j);
    for (auto [i, j] : {std::pair{4, 4}, {5, 4}, {4, 5}, {5, 5}}) core::at(g, n, i, j) = kMissing;
    core::at(g, n, 8, 2) = 1.0e30f;
    smoothPasses(g, n, n, 3);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            const float v = core::at(g, n, i, j);
            const bool block = i >= 4 && i <= 5 && j >= 4 && j <= 5;
            if (block)
                EXPECT_EQ(v, kMissing);
            else if (i == 8 && j == 2)
                EXPECT_EQ(v, 1.0e30f);
            else {
                EXPECT_GE(v, 3.0f) << i << "," << j;
                EXPECT_LE(v, 27.0f) << i << "," << j;
            }
            EXPECT_FALSE(v > 1.0e25f && v < 1.0e30f) << i << "," << j;
        }
}

TEST(Smooth1, InnerPointsFromTheOldValuesThenTheBorderAlongItself) {
    // s = 0.5: centre 1/4, sides 1/8, corners 1/16. Row 1 holds 0 4 0 8.
    const int nx = 4, ny = 3;
    Grid g(size_t(nx * ny), 0.0f);
    core::at(g, nx, 2, 1) = 4.0f;
    core::at(g, nx, 4, 1) = 8.0f;
    SMOOTH1(g.data(), nx, ny, 0.5f);
    EXPECT_FLOAT_EQ(core::at(g, nx, 2, 2), 0.125f * 4.0f);                        // side (2,1)
    EXPECT_FLOAT_EQ(core::at(g, nx, 3, 2), 0.0625f * (4.0f + 8.0f));              // corners (2,1), (4,1)
    EXPECT_FLOAT_EQ(core::at(g, nx, 2, 1), (0.0f + 0.0f) * 0.25f + 0.5f * 4.0f);  // = 2
    EXPECT_FLOAT_EQ(core::at(g, nx, 3, 1), (2.0f + 8.0f) * 0.25f);                // previous already smoothed
    EXPECT_FLOAT_EQ(core::at(g, nx, 4, 2), 8.0f * 0.25f);                         // column 4: (8 + 0) / 4
    EXPECT_EQ(core::at(g, nx, 4, 1), 8.0f);                                       // corners stay
    EXPECT_EQ(core::at(g, nx, 1, 1), 0.0f);
}

TEST(Smooth1, MissingPointStaysAndIsNotAveragedIn) {
    Grid g(25, 2.0f);
    core::at(g, 5, 3, 3) = kMissing;
    SMOOTH1(g.data(), 5, 5, 0.5f);
    EXPECT_EQ(core::at(g, 5, 3, 3), kMissing);
    for (int j = 1; j <= 5; ++j)
        for (int i = 1; i <= 5; ++i)
            if (!(i == 3 && j == 3)) {
                EXPECT_FLOAT_EQ(core::at(g, 5, i, j), 2.0f);
            }
}

TEST(Quad, BiquadIsTheMidpointOfTheCubic) {
    float out = 0;
    BIQUAD(1, 2, 3, 4, out);
    EXPECT_FLOAT_EQ(out, 2.5f);  // (25 - 5) / 8
}

TEST(Quad, SquareOfTheRowLosesOneInTheInnerRows) {
    // Row j + 3 from rows j, j+2, j+4, j+6 of j^2: with c = j + 3,
    // (5 ((c-1)^2 + (c+1)^2) - (c-3)^2 - (c+3)^2) / 8 = c^2 - 1.
    const int nx = 3, ny = 10;
    std::vector<float> stack(size_t(nx * ny * 2), -5.0f);
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) stack[size_t((j - 1) * nx + i - 1)] = float(j * j);
    QUAD(stack, nx, ny, 1);
    for (int j = 1; j <= ny; ++j) {
        const float want = (j >= 4 && j <= ny - 3) ? float(j * j - 1) : float(j * j);
        for (int i = 1; i <= nx; ++i) EXPECT_FLOAT_EQ(stack[size_t((j - 1) * nx + i - 1)], want) << j;
    }
}

TEST(Quad, FiltersBothComponentsOfAVectorAndLeavesShortGrids) {
    const int nx = 2, ny = 8, n = nx * ny;
    std::vector<float> stack(size_t(n * 4), 0.0f);
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < n; ++k) stack[size_t(s * n + k)] = float((k / nx + 1) * (k / nx + 1));
    QUAD(stack, nx, ny, 3);                                 // slots 2 and 3 are the top vector
    EXPECT_FLOAT_EQ(stack[size_t(3 * nx)], 16.0f);          // slot 1 untouched: row 4 still 16
    EXPECT_FLOAT_EQ(stack[size_t(n + 3 * nx)], 15.0f);      // slot 2, row 4
    EXPECT_FLOAT_EQ(stack[size_t(2 * n + 4 * nx)], 24.0f);  // slot 3, row 5

    // Six rows: nothing changes; no room for the work slot: nothing changes.
    std::vector<float> six(12 * 2);
    std::iota(six.begin(), six.end(), 1.0f);
    const auto before = six;
    QUAD(six, 2, 6, 1);
    EXPECT_EQ(six, before);
    std::vector<float> full(size_t(n), 0.0f);
    for (int k = 0; k < n; ++k) full[size_t(k)] = float((k / nx + 1) * (k / nx + 1));
    const auto fullBefore = full;
    QUAD(full, nx, ny, 1);
    EXPECT_EQ(full, fullBefore);
}

TEST(Quad, MissingPointStaysAndItsNeighboursUseThemselves) {
    // Column of 10 values of 7 with 9.9E31 in row 6: row 6 stays missing,
    // rows 4 and 7 to 8, whose filters reach row 6, take themselves there
    // and stay 7.
    const int ny = 10;
    std::vector<float> stack(size_t(ny * 2), 7.0f);
    stack[5] = kMissing;
    QUAD(stack, 1, ny, 1);
    for (int j = 1; j <= ny; ++j) {
        if (j == 6)
            EXPECT_EQ(stack[5], kMissing);
        else
            EXPECT_FLOAT_EQ(stack[size_t(j - 1)], 7.0f) << j;
    }
}

}  // namespace
}  // namespace kest
