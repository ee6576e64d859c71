// Bicubic value of a grid at a fractional grid position: fields whose
// Catmull-Rom interpolation is exact (quadratics inside, linear fields up to
// and beyond the edge, where the missing neighbours are extrapolated), and
// the rows and points that make the value missing.
#include <gtest/gtest.h>

#include <vector>

#include "core/grid.h"
#include "maps/projections.h"

namespace kest {
namespace {

Grid field(int nx, int ny, float (*f)(float, float)) {
    Grid g(size_t(nx) * size_t(ny));
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) core::at(g, nx, i, j) = f(float(i), float(j));
    return g;
}

float bilin(const Grid& g, int nx, int ny, float x, float y) {
    float v = -1.0f;
    BILIN(g.data(), nx, ny, x, y, v);
    return v;
}

TEST(Bilin, QuadraticInsideAndExactAtGridPoints) {
    // Catmull-Rom reproduces quadratics: 2.5^2 + 3.25^2 = 16.8125.
    const Grid g = field(6, 6, [](float x, float y) { return x * x + y * y; });
    EXPECT_FLOAT_EQ(bilin(g, 6, 6, 2.5f, 3.25f), 16.8125f);
    EXPECT_FLOAT_EQ(bilin(g, 6, 6, 4.0f, 2.0f), 20.0f);
}

TEST(Bilin, LinearFieldExactUpToTheEdgeAndJustBeyond) {
    const int nx = 5, ny = 4;
    auto f = [](float x, float y) { return 3.0f * x - 2.0f * y + 7.0f; };
    const Grid g = field(nx, ny, f);
    for (float y = 1.0f; y <= float(ny); y += 0.25f)
        for (float x = 1.0f; x <= float(nx); x += 0.25f)
            EXPECT_NEAR(bilin(g, nx, ny, x, y), f(x, y), 2e-5f * 30.0f) << x << "," << y;
    // Half a grid length outside: extrapolated from columns 1 and 2.
    EXPECT_NEAR(bilin(g, nx, ny, 0.5f, 2.0f), f(0.5f, 2.0f), 1e-4f);
}

TEST(Bilin, MissingRowsAndPoints) {
    const int nx = 6, ny = 6;
    Grid g = field(nx, ny, [](float x, float y) { return x + y; });
    // Rows J and J+1 missing: no value.
    Grid rows = g;
    for (int i = 1; i <= nx; ++i) core::at(rows, nx, i, 3) = core::at(rows, nx, i, 4) = kMissing;
    EXPECT_EQ(bilin(rows, nx, ny, 3.5f, 3.5f), kMissing);
    // Outside the grid, between rows 1 and 2: with row 1 missing (and row 0
    // outside) the value is extrapolated from rows 2 and 3; with rows 1 and
    // 2 missing there is none.
    Grid low = g;
    for (int i = 1; i <= nx; ++i) core::at(low, nx, i, 1) = kMissing;
    EXPECT_NEAR(bilin(low, nx, ny, 0.5f, 1.5f), 2.0f, 1e-4f);
    for (int i = 1; i <= nx; ++i) core::at(low, nx, i, 2) = kMissing;
    EXPECT_EQ(bilin(low, nx, ny, 0.5f, 1.5f), kMissing);
    // The point of column I in row J exactly 9.9E31 makes row J missing;
    // row J is rebuilt from rows J+1 and J+2, which keeps a linear field.
    Grid hole = g;
    core::at(hole, nx, 3, 3) = kMissing;
    EXPECT_NEAR(bilin(hole, nx, ny, 3.5f, 3.5f), 7.0f, 1e-5f);
    // Rows J-1 and J+2 present, J+1 holding the hole: rebuilt from J and J-1.
    EXPECT_NEAR(bilin(hole, nx, ny, 3.5f, 2.5f), 6.0f, 1e-5f);
}

TEST(Bilin, SharesTheCubicWithBilinltln) {
    // Away from missing values and edges both are the same Catmull-Rom.
    const Grid g = field(7, 7, [](float x, float y) { return x * x * y - 3.0f * y * y + x; });
    for (float p : {2.25f, 3.75f, 4.5f}) {  // fractions exact also after adding 1000
        float a = 0, b = 0;
        BILIN(g.data(), 7, 7, p, 6.0f - p, a);
        BILINLTLN(g.data(), 7, 7, p, 6.0f - p, b);
        EXPECT_FLOAT_EQ(a, b) << p;
    }
}

}  // namespace
}  // namespace kest
