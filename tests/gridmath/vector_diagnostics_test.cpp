// Deformation, trough and ridge vectors on the flat fixture (doubled
// intervals 200 km), against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "gridmath/neighbour_alignment.h"
#include "gridmath/vector_diagnostics.h"
#include "gridmath_fixtures.h"

namespace kest {
namespace {

using test::Block;
using test::Flat;

constexpr int kVdNx = Flat::nx, kVdNy = Flat::ny;
// Each point holds twice the mesh interval, the spacing across a centred difference.
Grid doubled() { return Flat::constant(2.0f * Flat::mesh); }

// Indices run from 1, and edge points lack a neighbour on one side.
bool border(int i, int j) { return i == 1 || j == 1 || i == kVdNx || j == kVdNy; }

// Every inner point holds expected, every border point is missing.
void expectInner(const Grid& g, float expected, float tolerance, const char* what) {
    // Only the first three failures are reported, to keep the output short.
    int wrong = 0;
    for (int j = 1; j <= kVdNy; ++j)
        for (int i = 1; i <= kVdNx; ++i) {
            const float v = g[Flat::k(i, j)];
            // Border points must exceed 1e30, the missing marker; inner points must lie within the
            // tolerance.
            const bool ok = border(i, j) ? v > 1.0e30f : std::fabs(v - expected) <= tolerance;
            if (!ok && ++wrong <= 3) ADD_FAILURE() << what << " at (" << i << ", " << j << "): " << v;
        }
}

TEST(Deformation, TotalDeformationAndAxisOfLinearFlows) {
    const Grid x2 = doubled(), y2 = doubled();
    struct Case {
        const char* what;
        float (*u)(float, float);
        float (*v)(float, float);
        float axisX, axisY;
    };
    // Stretching (ax, -ay): along x. Shearing (ay, ax): along the diagonal,
    // length 2a, so each component 2a / sqrt 2.
    const Case cases[] = {
        {"stretching", [](float x, float) { return Flat::a * x; },
         [](float, float y) { return -Flat::a * y; }, 2e-5f, 0.0f},
        {"shearing", [](float, float y) { return Flat::a * y; }, [](float x, float) { return Flat::a * x; },
         1.41421e-5f, 1.41421e-5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Grid u = Flat::ofXY(c.u), v = Flat::ofXY(c.v);
        // Outputs start at -7, so any point a kernel skips fails both tests.
        Grid total(Flat::points(), -7.0f), flag(Flat::points(), -7.0f);
        // G2G9 writes the total deformation into its last argument; its third argument is a second
        // output, checked here only in the MissingBlock test.
        G2G9(u.data(), v.data(), flag.data(), x2.data(), y2.data(), kVdNx, kVdNy, total.data());
        expectInner(total, 2.0e-5f, 2e-10f, "DFRM");
        Grid ax(Flat::points(), -7.0f), ay(Flat::points(), -7.0f);
        // G2G10 writes the x component of the axis into its last argument and the y component into
        // its third.
        G2G10(u.data(), v.data(), ay.data(), x2.data(), y2.data(), kVdNx, kVdNy, ax.data());
        expectInner(ax, c.axisX, 1e-10f, "axis x");
        expectInner(ay, c.axisY, 1e-10f, "axis y");
    }
    // A uniform wind has no deformation.
    const Grid u = Flat::constant(12.0f), v = Flat::constant(-3.0f);
    Grid total(Flat::points(), -7.0f), flag(Flat::points(), -7.0f);
    G2G9(u.data(), v.data(), flag.data(), x2.data(), y2.data(), kVdNx, kVdNy, total.data());
    expectInner(total, 0.0f, 0.0f, "uniform");
}

TEST(TroughRidge, AxisVectorsOfQuadraticFields) {
    const Grid x2 = doubled(), y2 = doubled();
    struct Case {
        const char* what;
        float (*z)(int, int);
        float x, y;
    };
    // A field depending only on i - j gives equal components along the diagonal; a constant field
    // gives a zero vector.
    const Case cases[] = {
        {"10 (i-11)^2", [](int i, int) { return 10.0f * float((i - 11) * (i - 11)); }, 0.0f, -15.0f},
        {"-10 (j-11)^2", [](int, int j) { return -10.0f * float((j - 11) * (j - 11)); }, 15.0f, 0.0f},
        {"10 (i-j)^2", [](int i, int j) { return 10.0f * float((i - j) * (i - j)); }, -20.596f, -20.596f},
        {"flat", [](int, int) { return 5500.0f; }, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Grid z = Flat::ofIJ(c.z);
        Grid ox(Flat::points(), -7.0f), oy(Flat::points(), -7.0f);
        TROFRIDGEVECTOR(ox.data(), oy.data(), x2.data(), y2.data(), kVdNx, kVdNy, z.data());
        expectInner(ox, c.x, 0.001f, "x");
        expectInner(oy, c.y, 0.001f, "y");
    }
}

TEST(MissingBlock, VectorDiagnostics) {
    const Block b;
    const Grid x2 = doubled(), y2 = doubled();
    Grid u = Flat::ofXY([](float, float y) { return Flat::a * y; }),
         v = Flat::ofXY([](float x, float) { return Flat::a * x; });
    // The same block is made missing in both components.
    b.put(u, kVdNx);
    b.put(v, kVdNx);
    auto sides = [](int i, int j) { return test::sides(i, j, kVdNx, kVdNy); };
    Grid o1(Flat::points(), 0.0f), o2(Flat::points(), 0.0f);
    // Both outputs are reused by every call below, each call writing them anew.
    G2G10(u.data(), v.data(), o2.data(), x2.data(), y2.data(), kVdNx, kVdNy, o1.data());
    // The deformation kernels' outputs are checked against test::sides, and TROFRIDGEVECTOR's
    // against test::nine.
    test::expectMissingExactlyWhere(o1, kVdNx, kVdNy, b, sides, "G2G10 x");
    test::expectMissingExactlyWhere(o2, kVdNx, kVdNy, b, sides, "G2G10 y");
    G2G9(u.data(), v.data(), o2.data(), x2.data(), y2.data(), kVdNx, kVdNy, o1.data());
    test::expectMissingExactlyWhere(o1, kVdNx, kVdNy, b, sides, "G2G9");
    test::expectMissingExactlyWhere(o2, kVdNx, kVdNy, b, sides, "G2G9 flag");

    Grid z = Flat::ofIJ([](int i, int j) { return 10.0f * float((i - j) * (i - j)); });
    b.put(z, kVdNx);
    TROFRIDGEVECTOR(o1.data(), o2.data(), x2.data(), y2.data(), kVdNx, kVdNy, z.data());
    auto nine = [](int i, int j) { return test::nine(i, j, kVdNx, kVdNy); };
    test::expectMissingExactlyWhere(o1, kVdNx, kVdNy, b, nine, "TROFRIDGEVECTOR x");
    test::expectMissingExactlyWhere(o2, kVdNx, kVdNy, b, nine, "TROFRIDGEVECTOR y");
}

// Solid rotation u = -ay, v = ax gives vx - uy = a + a = 2a, to which the added field f is summed.
TEST(AbsoluteVorticity, SolidRotationPlusTheAddedField) {
    const Grid d = Flat::interval(), f = Flat::constant(Flat::coriolis);
    const Grid u = Flat::ofXY([](float, float y) { return -Flat::a * y; });
    const Grid v = Flat::ofXY([](float x, float) { return Flat::a * x; });
    Grid out(Flat::points(), -7.0f);
    // Both spacing arguments take the single interval grid, not the doubled one.
    G2G1(u.data(), v.data(), f.data(), d.data(), d.data(), kVdNx, kVdNy, out.data());
    expectInner(out, 2.0f * Flat::a + Flat::coriolis, 1e-10f, "absolute vorticity");
}

TEST(NeighbourAlignment, LargestDotProductAndQuietLog) {
    // u = i, v = 0: the largest |u un| is i (i + 1), its root at each inner
    // point; the log holds the three row lines, no line per point.
    const Grid u = Flat::ofIJ([](int i, int) { return float(i); }), v = Flat::constant(0.0f);
    Grid out(Flat::points(), -7.0f);
    G2G17(u.data(), v.data(), kVdNx, kVdNy, out.data());
    // Only inner points are checked, rows and columns 2 to n - 1.
    for (int j = 2; j < kVdNy; ++j)
        for (int i = 2; i < kVdNx; ++i)
            EXPECT_FLOAT_EQ(out[Flat::k(i, j)], std::sqrt(float(i * (i + 1)))) << i << " " << j;
    EXPECT_GT(out[Flat::k(1, 1)], 1.0e30f);  // the border holds the missing value
    const std::string log = core::logContents();
    EXPECT_NE(log.find("G2G: UDX = "), std::string::npos);
    EXPECT_NE(log.find("G2G: SCALAR = "), std::string::npos);
    EXPECT_EQ(log.find("G2G: U/V = "), std::string::npos);
    // With the trace switch each point logs its values.
    core::setTraceFlag(1);
    G2G17(u.data(), v.data(), kVdNx, kVdNy, out.data());
    core::setTraceFlag(0);
    // The earlier check found no such line, so this one must come from the traced call.
    EXPECT_NE(core::logContents().find("G2G: U/V = "), std::string::npos);
}

}  // namespace
}  // namespace kest
