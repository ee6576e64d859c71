// Frontogenesis and Q-vectors on the flat fixture, with the fields fetched
// from a fake of the grid field source: observed and geostrophic winds, the
// surface wind fallback and its log, and missing data.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "core/word.h"
#include "gridmath/field_source.h"
#include "gridmath/kinematics.h"
#include "gridmath/q_vectors.h"
#include "gridmath_fixtures.h"

namespace kest {
namespace {

using test::Block;
using test::Flat;

constexpr int kQNx = Flat::nx, kQNy = Flat::ny;
// Fields by level and code; map-constant fields by code. Every fetch is
// recorded as "<level>:<code>".
class FakeFields : public GridFieldSource {
  public:
    // Keyed by the current level word and the code: level " 500" and code "THTA" give " 500:THTA".
    // A field stored under another level is found only after the level is switched to it.
    std::map<std::string, Grid> fields;  // "<level>:<code>"
    std::map<std::string, Grid> mapFields;
    // Every key looked up, found or not, in call order.
    std::vector<std::string> fetched;
    Word level{" 500"};

    // Copies the stored grid into the front of the span and reports 0. An absent key reports 301,
    // which the "no wind aloft" case expects back unchanged from QFVECTOR.
    void fetch(Word code, std::span<float> grids, int32_t n1, int32_t n2, int32_t& status) override {
        const std::string key = level.str() + ":" + code.str();
        fetched.push_back(key);
        auto it = fields.find(key);
        if (it == fields.end()) {
            status = 301;
            return;
        }
        // A field request may use the slots after its own as work space.
        const size_t n = size_t(n1) * size_t(n2);
        std::copy(it->second.begin(), it->second.end(), grids.begin());
        // The slots past the first n values get -1234 rather than keeping what an earlier call
        // left there, so a result read from unwritten work space shows up as that value.
        std::fill(grids.begin() + long(n), grids.end(), -1234.0f);
        status = 0;
    }
    // An absent code gives status 1. ModeWithoutAWindAndMissingMapFields clears these to reach
    // that path.
    void mapField(Word code, std::span<float> grid, int32_t& status) override {
        auto it = mapFields.find(code.str());
        if (it == mapFields.end()) {
            status = 1;
            return;
        }
        std::copy(it->second.begin(), it->second.end(), grid.begin());
        status = 0;
    }
    // Read and set by the code under test when it moves between levels. The tests check afterwards
    // that it is back where it started.
    Word currentLevel() override { return level; }
    void setCurrentLevel(Word l) override { level = l; }
};

// Each test swaps the fake in as the program's grid field source and puts the previous source back
// afterwards, so the fake's fields, map fields and level are what QFVECTOR sees.
class QVectors : public ::testing::Test {
  protected:
    FakeFields fake;
    GridFieldSource* program = nullptr;
    // Sixteen slots of the 21 x 21 grid, all zero: room for the grids a test puts first, the
    // results and the work slots after them.
    std::vector<float> stack = std::vector<float>(Flat::points() * 16, 0.0f);

    void SetUp() override {
        Flat::useHeader();
        // Taken before binding the fake, so TearDown can restore the source that was bound before
        // this test. Binding first would lose it.
        program = &gridmath::gridFieldSource();
        gridmath::bindGridFieldSource(fake);
        // 100 km between points everywhere and a constant Coriolis parameter, the map fields
        // QFVECTOR asks for.
        fake.mapFields["DMAP"] = Flat::interval();
        fake.mapFields["FFFF"] = Flat::constant(Flat::coriolis);
    }
    void TearDown() override { gridmath::bindGridFieldSource(*program); }

    // Copies out slot k, counted from 1. Slot 3, for example, holds points 882 to 1322.
    Grid slot(int k) const {
        return Grid(stack.begin() + long(size_t(k - 1) * Flat::points()),
                    stack.begin() + long(size_t(k) * Flat::points()));
    }
    void put(const std::string& key, Grid g) { fake.fields[key] = std::move(g); }
    // A gradient of 1e-5 K per metre along y and none along x.
    static Grid theta() {
        return Flat::ofXY([](float, float y) { return 300.0f + 1e-5f * y; });
    }
};

// Unlike expectEverywhere, the tolerance is absolute, so a zero expectation can be checked. Only
// the first three misses are reported.
void expectQEverywhere(const Grid& g, float expected, float tolerance, const char* what) {
    int wrong = 0;
    for (size_t k = 0; k < g.size(); ++k)
        if (!(std::fabs(g[k] - expected) <= tolerance) && ++wrong <= 3)
            ADD_FAILURE() << what << " at point " << k << ": " << g[k] << " not " << expected;
}

// The height field's geostrophic wind is the observed wind (ax, -ay), so modes 1 and 2 must give
// the same vector: a x 1e-5 = 1e-10.
TEST_F(QVectors, ObservedAndGeostrophicStretchingFlow) {
    // theta = 1e-5 y in the flow (ax, -ay): (0, a x 1e-5) at every point.
    put(" 500:THTA", theta());
    put(" 500:UGRD", Flat::ofXY([](float x, float) { return Flat::a * x; }));
    put(" 500:VGRD", Flat::ofXY([](float, float y) { return -Flat::a * y; }));
    put(" 500:HGHT", Flat::ofXY([](float x, float y) {
            return 5500.0f - Flat::coriolis * Flat::a / Flat::gravity * x * y;
        }));
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        int32_t status = -1;
        QFVECTOR(stack, kQNx, kQNy, mode, 2, 0, 0, status);
        EXPECT_EQ(status, 0);
        // Two grids already on the stack: the vector is in slots 3 and 4.
        // The geostrophic wind comes from differences of heights near 5500
        // m held in 32-bit reals (steps of 0.0005 m): 0.1% there.
        const float tolerance = mode == 1 ? 1e-14f : 1e-13f;
        expectQEverywhere(slot(3), 0.0f, tolerance, "first component");
        expectQEverywhere(slot(4), 1.0e-10f, tolerance, "second component");
    }
    EXPECT_EQ(fake.level, Word(" 500"));
}

// A constant theta has no gradient, so both components are exactly zero whatever the wind, hence
// the tolerance of 0.
TEST_F(QVectors, NoThetaGradientGivesZero) {
    put(" 500:THTA", Flat::constant(290.0f));
    put(" 500:UGRD", Flat::ofXY([](float x, float y) { return Flat::a * (x + 3.0f * y); }));
    put(" 500:VGRD", Flat::ofXY([](float x, float) { return Flat::a * x; }));
    int32_t status = -1;
    // With no grids already on the stack, the two components land in slots 1 and 2.
    QFVECTOR(stack, kQNx, kQNy, 1, 0, 0, 0, status);
    EXPECT_EQ(status, 0);
    expectQEverywhere(slot(1), 0.0f, 0.0f, "first");
    expectQEverywhere(slot(2), 0.0f, 0.0f, "second");
}

TEST_F(QVectors, SurfaceWindFallbackAndFailures) {
    struct Case {
        const char* what;
        const char* level;
        // The levels that get both UGRD and VGRD for the case.
        std::vector<std::string> windLevels;  // levels holding both components
        int32_t status;
        std::vector<std::string> logLines;  // in order
    };
    const Case cases[] = {
        {"10 m winds only",
         " SFC",
         {" 10M"},
         0,
         {"QFVECTOR: SFC WIND ERROR!!!!!!!!!!!!!!!!!", "QFVECTOR: 2M WIND ERROR!!!!!!!!!!!!!!!!!!!"}},
        {"no surface wind",
         " SFC",
         {},
         1,
         {"QFVECTOR: SFC WIND ERROR!!!!!!!!!!!!!!!!!", "QFVECTOR: 2M WIND ERROR!!!!!!!!!!!!!!!!!!!",
          "QFVECTOR: 10M WIND ERROR!!!!!!!!!!!!!!!!!!", "NO SURFACE WINDS FOUND...UNABLE TO CALCULATE "}},
        {"no wind aloft", " 500", {}, 301, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::openLog();
        // Cleared so one case's winds cannot be found by the next. The stack itself is not cleared
        // between cases.
        fake.fields.clear();
        fake.level = Word(c.level);
        put(std::string(c.level) + ":THTA", theta());
        for (const std::string& l : c.windLevels) {
            put(l + ":UGRD", Flat::ofXY([](float x, float) { return Flat::a * x; }));
            put(l + ":VGRD", Flat::ofXY([](float, float y) { return -Flat::a * y; }));
        }
        // Only one component at the surface: the pair is not found there.
        put(" SFC:VGRD", Flat::constant(1.0f));
        int32_t status = -1;
        QFVECTOR(stack, kQNx, kQNy, 1, 0, 0, 0, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(fake.level, Word(c.level));
        // Each search starts past the previous match, so the lines must appear in the listed
        // order. A line not found leaves the start where it was.
        size_t from = 0;
        const std::string log = core::logContents();
        for (const std::string& line : c.logLines) {
            const size_t p = log.find(line, from);
            EXPECT_NE(p, std::string::npos) << line;
            if (p != std::string::npos) from = p + line.size();
        }
        // Only the 10 m case yields a vector. Its wind (ax, -ay) across theta gives 1e-10 in slot
        // 2.
        if (c.status == 0) expectQEverywhere(slot(2), 1.0e-10f, 1e-14f, "the 10 m wind's vector");
    }
}

TEST_F(QVectors, MissingDataAndTheEquator) {
    const Block b;
    Grid th = theta();
    // The missing block sits in theta only, so an output is missing exactly where its x or y
    // difference reads a block point.
    b.put(th, kQNx);
    put(" 500:THTA", th);
    put(" 500:UGRD", Flat::ofXY([](float x, float) { return Flat::a * x; }));
    put(" 500:VGRD", Flat::ofXY([](float, float y) { return -Flat::a * y; }));
    int32_t status = -1;
    QFVECTOR(stack, kQNx, kQNy, 1, 0, 0, 0, status);
    ASSERT_EQ(status, 0);
    auto xy = [](int i, int j) {
        return test::both(test::xNeighbours(i, j, kQNx), test::yNeighbours(i, j, kQNy));
    };
    test::expectMissingExactlyWhere(slot(1), kQNx, kQNy, b, xy, "first component");
    test::expectMissingExactlyWhere(slot(2), kQNx, kQNy, b, xy, "second component");

    // Geostrophic wind with f at the packed equator residue on row 11:
    // rows 10 to 12 (their y stencil reads it) and nothing else missing.
    put(" 500:THTA", theta());
    put(" 500:HGHT", Flat::ofXY([](float x, float y) {
            return 5500.0f - Flat::coriolis * Flat::a / Flat::gravity * x * y;
        }));
    Grid f = Flat::constant(Flat::coriolis);
    // Row 11 gets the residue that counts as no Coriolis parameter. The geostrophic wind there
    // becomes missing, and the y differences of rows 10 and 12 read it.
    for (int i = 1; i <= kQNx; ++i) f[Flat::k(i, 11)] = 7.3e-9f;
    fake.mapFields["FFFF"] = f;
    QFVECTOR(stack, kQNx, kQNy, 2, 0, 0, 0, status);
    ASSERT_EQ(status, 0);
    for (int j = 1; j <= kQNy; ++j)
        for (int i = 1; i <= kQNx; ++i) {
            const bool near = j >= 10 && j <= 12;
            EXPECT_EQ(slot(2)[Flat::k(i, j)] > 1.0e30f, near) << i << " " << j;
        }
}

TEST_F(QVectors, ModeWithoutAWindAndMissingMapFields) {
    put(" 500:THTA", theta());
    int32_t status = -1;
    // Mode 0 asks for no wind, and the call returns 11.
    QFVECTOR(stack, kQNx, kQNy, 0, 0, 0, 0, status);
    EXPECT_EQ(status, 11);
    // With DMAP and FFFF gone, only a nonzero status is required, not a particular code.
    fake.mapFields.clear();
    QFVECTOR(stack, kQNx, kQNy, 1, 0, 0, 0, status);
    EXPECT_NE(status, 0);
}

}  // namespace
}  // namespace kest
