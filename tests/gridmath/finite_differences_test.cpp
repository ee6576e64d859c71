// x and y derivatives, doubled intervals and the product of a vector with a
// gradient, against fields whose derivatives are known exactly.
#include <gtest/gtest.h>

#include <vector>

#include "core/grid.h"
#include "gridmath/finite_differences.h"
#include "gridmath/state.h"
#include "gridmath_fixtures.h"

namespace kest {
namespace {

using test::Block;
using test::Flat;

constexpr float kM = kMissing;

TEST(Ddx, LinearFieldIsExactUpToTheEdgeColumns) {
    // 10 i with 1000 m between points: 0.01 everywhere.
    const int nx = 5, ny = 3;
    Grid f(nx * ny), out(nx * ny, -7.0f), dmap(nx * ny, 1000.0f);
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) core::at(f, nx, i, j) = 10.0f * float(i);
    DDX(f.data(), out.data(), dmap.data(), nx, ny, 1, nx, 1, ny);
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.01f);
}

// Single points of a one-row grid: each case names the field, intervals and
// sub-rectangle and the result expected at every column.
TEST(Ddx, CasesOfOneRow) {
    struct Case {
        const char* what;
        std::vector<float> field, interval;
        int16_t i1, i2;
        std::vector<float> expected;  // -7 marks a point outside the sub-rectangle, left alone
    };
    const Case cases[] = {
        {"one column: the point itself on both sides", {1, 5, 9}, {10, 10, 10}, 2, 2, {-7, 0, -7}},
        {"edges of the sub-rectangle are one-sided", {1, 5, 13, 0}, {2, 2, 2, 2}, 1, 3, {2, 3, 4, -7}},
        {"missing right neighbour", {1, 5, kM}, {1, 1, 1}, 1, 3, {4, kM, kM}},
        {"interval below 1 metre", {1, 5, 9}, {1, 0.5f, 1}, 1, 3, {4, kM, 4}},
        {"missing interval", {1, 5, 9}, {kM, 1, 1}, 1, 3, {kM, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int nx = int(c.field.size());
        Grid out(c.field.size(), -7.0f);
        DDX(c.field.data(), out.data(), c.interval.data(), nx, 1, c.i1, c.i2, 1, 1);
        for (int i = 0; i < nx; ++i) EXPECT_FLOAT_EQ(out[size_t(i)], c.expected[size_t(i)]) << i + 1;
    }
}

TEST(Ddy, RowIntervalServesEveryRowWhenSet) {
    // One column, 4 rows of 3 j; interval field 1000 but row interval 1500.
    Grid f{3, 6, 9, 12}, out(4, -7.0f), dmap(4, 1000.0f);
    gridmathState().gridIntervals.ConstantRowInterval = 1500.0f;
    DDY(f.data(), out.data(), dmap.data(), 1, 4, 1, 1, 1, 4);
    for (float v : out) EXPECT_FLOAT_EQ(v, 3.0f / 1500.0f);
    // Without it, the interval field.
    gridmathState().gridIntervals.ConstantRowInterval = 0.0f;
    DDY(f.data(), out.data(), dmap.data(), 1, 4, 1, 1, 1, 4);
    for (float v : out) EXPECT_FLOAT_EQ(v, 3.0f / 1000.0f);
    // A missing upper neighbour: the rows that read it are missing.
    f[3] = kM;
    DDY(f.data(), out.data(), dmap.data(), 1, 4, 1, 1, 1, 4);
    EXPECT_FLOAT_EQ(out[0], 0.003f);
    EXPECT_FLOAT_EQ(out[1], 0.003f);
    EXPECT_EQ(out[2], kM);
    EXPECT_EQ(out[3], kM);
}

TEST(Calgridint, DoublesOnceEvenInPlace) {
    Grid dmap{1000, 2000, 3000, 4000}, y2(4, 0.0f);
    CALGRIDINT(dmap.data(), dmap.data(), y2.data(), 2, 2);
    EXPECT_EQ(dmap, (Grid{2000, 4000, 6000, 8000}));
    EXPECT_EQ(y2, (Grid{2000, 4000, 6000, 8000}));
    // With a row interval, y takes it everywhere.
    gridmathState().gridIntervals.ConstantRowInterval = 277777.8f;
    Grid x2(4, 0.0f);
    CALGRIDINT(y2.data(), x2.data(), y2.data(), 2, 2);
    EXPECT_EQ(x2, (Grid{4000, 8000, 12000, 16000}));
    for (float v : y2) EXPECT_FLOAT_EQ(v, 555555.6f);
}

TEST(Vddels, FlatFixtureIsExactAtEveryPoint) {
    Flat::useHeader();
    const Grid s = Flat::ofXY([](float x, float y) { return Flat::a * x + 2.0f * Flat::a * y; });
    const Grid u = Flat::constant(10.0f), v = Flat::constant(5.0f), dmap = Flat::interval();
    Grid out(Flat::points(), -7.0f);
    VDDELS(s.data(), u.data(), v.data(), out.data(), dmap.data(), Flat::nx, Flat::ny, 1, Flat::nx, 1,
           Flat::ny);
    for (float o : out) EXPECT_NEAR(o, 2.0e-4f, 1e-9f);
}

// A block of 9.9E31 in each input in turn: exactly the outputs whose
// stencil reads it are missing.
TEST(MissingBlock, DerivativesAndVectorProduct) {
    Flat::useHeader();
    const int nx = Flat::nx, ny = Flat::ny;
    const Block b;
    const Grid dmap = Flat::interval();
    Grid s = Flat::ofXY([](float x, float y) { return Flat::a * (x + y); });
    b.put(s, nx);
    Grid out(Flat::points(), 0.0f);
    DDX(s.data(), out.data(), dmap.data(), nx, ny, 1, nx, 1, ny);
    test::expectMissingExactlyWhere(
        out, nx, ny, b, [&](int i, int j) { return test::xNeighbours(i, j, nx); }, "DDX");
    DDY(s.data(), out.data(), dmap.data(), nx, ny, 1, nx, 1, ny);
    test::expectMissingExactlyWhere(
        out, nx, ny, b, [&](int i, int j) { return test::yNeighbours(i, j, ny); }, "DDY");
    const Grid clean = Flat::constant(3.0f);
    Grid u = Flat::constant(10.0f);
    VDDELS(s.data(), u.data(), clean.data(), out.data(), dmap.data(), nx, ny, 1, nx, 1, ny);
    test::expectMissingExactlyWhere(
        out, nx, ny, b,
        [&](int i, int j) { return test::both(test::xNeighbours(i, j, nx), test::yNeighbours(i, j, ny)); },
        "VDDELS of a scalar with a block");
    b.put(u, nx);
    const Grid plain = Flat::ofXY([](float x, float y) { return Flat::a * (x + y); });
    VDDELS(plain.data(), u.data(), clean.data(), out.data(), dmap.data(), nx, ny, 1, nx, 1, ny);
    test::expectMissingExactlyWhere(
        out, nx, ny, b,
        [](int i, int j) {
            return std::vector<std::pair<int, int>>{{i, j}};
        },
        "VDDELS of a wind with a block");
}

}  // namespace
}  // namespace kest
