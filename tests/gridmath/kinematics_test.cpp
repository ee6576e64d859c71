// Gradient, advection, vorticity, divergence, deformation and geostrophic
// wind on the stack, on the flat fixture where every flow linear in x and y
// has exact derivatives up to the edges.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/grid.h"
#include "core/word.h"
#include "gridmath/kinematics.h"
#include "gridmath_fixtures.h"

namespace kest {
namespace {

using test::Block;
using test::Flat;

constexpr int kKinNx = Flat::nx, kKinNy = Flat::ny;
// A grid stack of a few slots with its labels.
struct KinematicsStack {
    std::vector<float> grids = std::vector<float>(Flat::points() * 8, -7.0f);
    std::array<Word, 20> labels{};
    float* slot(int k) { return grids.data() + size_t(k - 1) * Flat::points(); }
    void put(int k, const Grid& g) { std::copy(g.begin(), g.end(), slot(k)); }
    Grid get(int k) { return Grid(slot(k), slot(k) + Flat::points()); }
};

void expectEverywhere(const Grid& g, float expected, const char* what) {
    int wrong = 0;
    for (size_t k = 0; k < g.size(); ++k)
        if (!(std::fabs(g[k] - expected) <= 1e-4f * std::fabs(expected) + 1e-12f) && ++wrong <= 3)
            ADD_FAILURE() << what << " at point " << k << ": " << g[k] << " not " << expected;
}

TEST(Kinematics, GradientAndAdvectionOfAPlane) {
    Flat::useHeader();
    const Grid dmap = Flat::interval();
    KinematicsStack st;
    st.put(1, Flat::constant(10.0f));
    st.put(2, Flat::constant(5.0f));
    st.put(3, Flat::ofXY([](float x, float y) { return Flat::a * x + 2.0f * Flat::a * y; }));
    int32_t count = 3, status = -1;
    GRAD(st.grids, kKinNx, kKinNy, count, dmap.data(), 1, kKinNx, 1, kKinNy, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 4);
    expectEverywhere(st.get(3), 1e-5f, "d/dx");
    expectEverywhere(st.get(4), 2e-5f, "d/dy");

    // Advection of the plane by (10, 5): -(10 x 1e-5 + 5 x 2e-5).
    st.put(3, Flat::ofXY([](float x, float y) { return Flat::a * x + 2.0f * Flat::a * y; }));
    count = 3;
    ADVECT(st.grids, st.labels, kKinNx, kKinNy, dmap.data(), count, 1, kKinNx, 1, kKinNy, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(st.labels[0], Word("ADVT"));
    expectEverywhere(st.get(1), -2.0e-4f, "advection");
}

TEST(Kinematics, TooFewGridsChangeNothing) {
    const Grid dmap = Flat::interval();
    KinematicsStack st;
    const std::vector<float> before = st.grids;
    // GRAD on an empty stack, ADVECT with two grids, KNMTCS with one,
    // WGEOSX with none (its own status).
    int32_t count = 0, status = 0;
    GRAD(st.grids, kKinNx, kKinNy, count, dmap.data(), 1, kKinNx, 1, kKinNy, status);
    EXPECT_EQ(status, 11);
    EXPECT_EQ(count, 0);
    count = 2;
    ADVECT(st.grids, st.labels, kKinNx, kKinNy, dmap.data(), count, 1, kKinNx, 1, kKinNy, status);
    EXPECT_EQ(status, 11);
    EXPECT_EQ(count, 2);
    count = 1;
    KNMTCS(st.grids, kKinNx, kKinNy, dmap.data(), count, 1, kKinNx, 1, kKinNy, Word("RVRT"), status);
    EXPECT_EQ(status, 11);
    EXPECT_EQ(count, 1);
    count = 2;
    KNMTCS(st.grids, kKinNx, kKinNy, dmap.data(), count, 1, kKinNx, 1, kKinNy, Word("ABCD"), status);
    EXPECT_EQ(status, 11);
    EXPECT_EQ(count, 2);
    const Grid f = Flat::constant(1e-4f);
    count = 0;
    WGEOSX(st.grids, st.labels, kKinNx, kKinNy, count, dmap.data(), f.data(), 1, kKinNx, 1, kKinNy, status);
    EXPECT_EQ(status, 99);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(st.grids, before);
    // A stack without room for the work slot.
    std::vector<float> small(Flat::points() * 2, 1.0f);
    count = 1;
    GRAD(small, kKinNx, kKinNy, count, dmap.data(), 1, kKinNx, 1, kKinNy, status);
    EXPECT_EQ(status, 11);
    EXPECT_EQ(count, 1);
}

TEST(Kinematics, QuantitiesOfLinearFlows) {
    Flat::useHeader();
    const Grid dmap = Flat::interval();
    struct Case {
        const char* word;
        float (*u)(float, float);
        float (*v)(float, float);
        float expected;
    };
    // Solid rotation (-cy, cx), divergent (ax, ay), stretching (ax, -ay),
    // shearing (ay, ax): each 2e-5; the others of each flow 0.
    const Case cases[] = {
        {"RVRT", [](float, float y) { return -Flat::a * y; }, [](float x, float) { return Flat::a * x; },
         2e-5f},
        {"DVRG", [](float, float y) { return -Flat::a * y; }, [](float x, float) { return Flat::a * x; },
         0.0f},
        {"DVRG", [](float x, float) { return Flat::a * x; }, [](float, float y) { return Flat::a * y; },
         2e-5f},
        {"RVRT", [](float x, float) { return Flat::a * x; }, [](float, float y) { return Flat::a * y; },
         0.0f},
        {"STDF", [](float x, float) { return Flat::a * x; }, [](float, float y) { return -Flat::a * y; },
         2e-5f},
        {"SHDF", [](float x, float) { return Flat::a * x; }, [](float, float y) { return -Flat::a * y; },
         0.0f},
        {"SHDF", [](float, float y) { return Flat::a * y; }, [](float x, float) { return Flat::a * x; },
         2e-5f},
        {"STDF", [](float, float y) { return Flat::a * y; }, [](float x, float) { return Flat::a * x; },
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        KinematicsStack st;
        st.put(1, Flat::constant(42.0f));
        st.put(2, Flat::ofXY(c.u));
        st.put(3, Flat::ofXY(c.v));
        int32_t count = 3, status = -1;
        KNMTCS(st.grids, kKinNx, kKinNy, dmap.data(), count, 1, kKinNx, 1, kKinNy, Word(c.word), status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(count, 2);
        expectEverywhere(st.get(2), c.expected, c.word);
        expectEverywhere(st.get(1), 42.0f, "the slot below");
    }
}

TEST(Kinematics, GeostrophicWindOfTheFlatFixture) {
    // Z = 5500 - (f a / g) x y gives u_g = a x, v_g = -a y.
    Flat::useHeader();
    const Grid dmap = Flat::interval(), f = Flat::constant(Flat::coriolis);
    KinematicsStack st;
    st.put(1, Flat::ofXY([](float x, float y) {
               return 5500.0f - Flat::coriolis * Flat::a / Flat::gravity * x * y;
           }));
    int32_t count = 1, status = -1;
    WGEOSX(st.grids, st.labels, kKinNx, kKinNy, count, dmap.data(), f.data(), 1, kKinNx, 1, kKinNy, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(st.labels[0], Word("UGEO"));
    EXPECT_EQ(st.labels[1], Word("VGEO"));
    const Grid u = st.get(1), v = st.get(2);
    for (int j = 1; j <= kKinNy; ++j)
        for (int i = 1; i <= kKinNx; ++i) {
            EXPECT_NEAR(u[Flat::k(i, j)], Flat::a * Flat::x(i), 1e-3f) << i << " " << j;
            EXPECT_NEAR(v[Flat::k(i, j)], -Flat::a * Flat::y(j), 1e-3f) << i << " " << j;
        }
}

TEST(Kinematics, CoriolisNearZeroGivesNoGeostrophicWind) {
    // Row 4 holds the residue a packed "FFFF" keeps at the equator; row 5 a
    // value just past the limit.
    Flat::useHeader();
    const Grid dmap = Flat::interval();
    Grid f = Flat::constant(Flat::coriolis);
    for (int i = 1; i <= kKinNx; ++i) {
        f[Flat::k(i, 4)] = 7.3e-9f;
        f[Flat::k(i, 5)] = -2.0e-7f;
    }
    KinematicsStack st;
    st.put(1, Flat::ofXY([](float x, float) { return 5500.0f + 1e-4f * x; }));
    int32_t count = 1, status = -1;
    WGEOSX(st.grids, st.labels, kKinNx, kKinNy, count, dmap.data(), f.data(), 1, kKinNx, 1, kKinNy, status);
    ASSERT_EQ(status, 0);
    for (int i = 1; i <= kKinNx; ++i) {
        EXPECT_EQ(st.get(1)[Flat::k(i, 4)], kMissing);
        EXPECT_EQ(st.get(2)[Flat::k(i, 4)], kMissing);
        EXPECT_NEAR(st.get(2)[Flat::k(i, 5)], Flat::gravity / -2.0e-7f * 1e-4f, 1.0f);
        EXPECT_NEAR(st.get(2)[Flat::k(i, 6)], Flat::gravity / 1e-4f * 1e-4f, 1e-4f);
    }
}

TEST(MissingBlock, Kinematics) {
    Flat::useHeader();
    const Block b;
    const Grid dmap = Flat::interval(), f = Flat::constant(Flat::coriolis);
    auto xy = [](int i, int j) {
        return test::both(test::xNeighbours(i, j, kKinNx), test::yNeighbours(i, j, kKinNy));
    };

    // Gradient of a scalar with the block: d/dx reads x neighbours, d/dy y.
    KinematicsStack st;
    Grid s = Flat::ofXY([](float x, float y) { return Flat::a * (x + y); });
    b.put(s, kKinNx);
    st.put(1, s);
    int32_t count = 1, status = -1;
    GRAD(st.grids, kKinNx, kKinNy, count, dmap.data(), 1, kKinNx, 1, kKinNy, status);
    test::expectMissingExactlyWhere(
        st.get(1), kKinNx, kKinNy, b, [](int i, int j) { return test::xNeighbours(i, j, kKinNx); }, "GRAD x");
    test::expectMissingExactlyWhere(
        st.get(2), kKinNx, kKinNy, b, [](int i, int j) { return test::yNeighbours(i, j, kKinNy); }, "GRAD y");

    // Advection of it: missing stays missing, never negated.
    st.put(1, Flat::constant(10.0f));
    st.put(2, Flat::constant(5.0f));
    st.put(3, s);
    count = 3;
    ADVECT(st.grids, st.labels, kKinNx, kKinNy, dmap.data(), count, 1, kKinNx, 1, kKinNy, status);
    test::expectMissingExactlyWhere(st.get(1), kKinNx, kKinNy, b, xy, "ADVECT");

    // Vorticity of a rotation whose u and v hold the block.
    for (const char* w : {"RVRT", "DVRG", "SHDF", "STDF"}) {
        Grid u = Flat::ofXY([](float, float y) { return -Flat::a * y; });
        Grid v = Flat::ofXY([](float x, float) { return Flat::a * x; });
        b.put(u, kKinNx);
        b.put(v, kKinNx);
        st.put(1, u);
        st.put(2, v);
        count = 2;
        KNMTCS(st.grids, kKinNx, kKinNy, dmap.data(), count, 1, kKinNx, 1, kKinNy, Word(w), status);
        test::expectMissingExactlyWhere(st.get(1), kKinNx, kKinNy, b, xy, w);
    }

    // Geostrophic wind of a height field with the block.
    Grid z = Flat::ofXY([](float x, float y) { return 5500.0f + 1e-4f * (x - y); });
    b.put(z, kKinNx);
    st.put(1, z);
    count = 1;
    WGEOSX(st.grids, st.labels, kKinNx, kKinNy, count, dmap.data(), f.data(), 1, kKinNx, 1, kKinNy, status);
    test::expectMissingExactlyWhere(st.get(1), kKinNx, kKinNy, b, xy, "WGEOSX u");
    test::expectMissingExactlyWhere(st.get(2), kKinNx, kKinNy, b, xy, "WGEOSX v");
}

TEST(Kinematics, ScaleFieldMultipliesUFirst) {
    // u = a x scaled by 2 before the divergence of (2 a x, a y): 3a, and u
    // itself holds the scaled wind afterwards.
    Flat::useHeader();
    const Grid dmap = Flat::interval(), two = Flat::constant(2.0f);
    Grid u = Flat::ofXY([](float x, float) { return Flat::a * x; });
    const Grid v = Flat::ofXY([](float, float y) { return Flat::a * y; });
    Grid out(Flat::points(), -7.0f);
    KNMTC(two.data(), u.data(), v.data(), out.data(), dmap.data(), kKinNx, kKinNy, 1, kKinNx, 1, kKinNy, 1, Word("DVRG"));
    expectEverywhere(out, 3.0f * Flat::a, "scaled divergence");
    EXPECT_NEAR(u[Flat::k(21, 11)], 2.0f * Flat::a * Flat::x(21), 1e-5f);
    // Any other word leaves the output alone.
    Grid untouched(Flat::points(), -7.0f);
    KNMTC(nullptr, u.data(), v.data(), untouched.data(), dmap.data(), kKinNx, kKinNy, 1, kKinNx, 1, kKinNy, 0, Word("ABCD"));
    expectEverywhere(untouched, -7.0f, "unknown word");
}

}  // namespace
}  // namespace kest
