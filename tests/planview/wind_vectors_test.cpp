// Wind barbs and arrows: the symbols worked out by hand in grid units, the
// flags counted in knots, the reference speed, the limits, the speed
// statistics, the hemisphere mirror and the plotted window cut out of u and v.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphics/pen.h"
#include "graphics/state.h"
#include "graphics/wind_symbols.h"
#include "maps/projections.h"
#include "planview/display_entry.h"
#include "planview/external_words.h"
#include "planview/state.h"
#include "planview/wind_vectors.h"
#include "planview_support.h"
#include "wind_support.h"

namespace kest {
namespace {

using planview::SymbolLine;
using Pts = std::vector<std::pair<double, double>>;

constexpr double kKt = 1.9425;  // knots per m/s

// Compares a symbol with points given as offsets from (i, j).
void expectSymbol(const SymbolLine& s, double i, double j, const Pts& offsets, const std::string& what) {
    ASSERT_EQ(s.x.size(), offsets.size()) << what;
    for (size_t k = 0; k < offsets.size(); ++k) {
        EXPECT_NEAR(s.x[k], i + offsets[k].first, 1e-4) << what << " point " << k;
        EXPECT_NEAR(s.y[k], j + offsets[k].second, 1e-4) << what << " point " << k;
    }
}

Pts mirrored(Pts p) {
    for (auto& q : p) q.second = -q.second;
    return p;
}

TEST(WindBarb, FlagsCountedInKnotsForBothSymbolKinds) {
    struct Case {
        double knots;
        int pennants, feathers, halves;
    };
    const Case cases[] = {{0, 0, 0, 0},  {2, 0, 0, 0},    {2.5, 0, 0, 1},  {7, 0, 0, 1},  {12, 0, 1, 0},
                          {13, 0, 1, 1}, {47.4, 0, 4, 1}, {47.5, 1, 0, 0}, {65, 1, 1, 1}, {145, 2, 4, 1}};
    for (const auto& c : cases) {
        const auto f = graphics::barbFlags(c.knots);
        EXPECT_EQ(f.pennants, c.pennants) << c.knots;
        EXPECT_EQ(f.feathers, c.feathers) << c.knots;
        EXPECT_EQ(f.halves, c.halves) << c.knots;
    }
}

// The barbs of the westerlies at (10, 5): the staff points west into the
// wind, 0.6 long below 50 kt, 0.7 from 50 kt and 0.1 longer for each
// further 50; feathers of 0.2 slant outward one step of 0.1.
TEST(WindBarb, PolylinesInGridUnits) {
    const Pts w65 = {{0, 0},    {-0.7, 0}, {-0.7, 0.2},  {-0.6, 0}, {-0.5, 0}, {-0.6, 0.2},
                     {-0.5, 0}, {-0.4, 0}, {-0.45, 0.1}, {-0.4, 0}, {-0.35, 0}};
    const Pts w145 = {{0, 0},    {-0.8, 0},    {-0.8, 0.2}, {-0.7, 0}, {-0.7, 0.2}, {-0.6, 0},
                      {-0.5, 0}, {-0.6, 0.2},  {-0.5, 0},   {-0.4, 0}, {-0.5, 0.2}, {-0.4, 0},
                      {-0.3, 0}, {-0.4, 0.2},  {-0.3, 0},   {-0.2, 0}, {-0.3, 0.2}, {-0.2, 0},
                      {-0.1, 0}, {-0.15, 0.1}, {-0.1, 0},   {-0.05, 0}};
    struct Case {
        double knots;
        bool south;
        Pts expected;
        const char* what;
    };
    const Case cases[] = {
        {65, false, w65, "65 kt north"},
        {65, true, mirrored(w65), "65 kt south"},
        {12, false, {{0, 0}, {-0.6, 0}, {-0.7, 0.2}, {-0.6, 0}, {-0.5, 0}}, "12 kt"},
        {13,
         false,
         {{0, 0}, {-0.6, 0}, {-0.7, 0.2}, {-0.6, 0}, {-0.5, 0}, {-0.55, 0.1}, {-0.5, 0}, {-0.45, 0}},
         "13 kt"},
        {7, false, {{0, 0}, {-0.6, 0}, {-0.5, 0}, {-0.55, 0.1}, {-0.5, 0}, {-0.45, 0}}, "7 kt"},
        {2, false, {{0, 0}, {-0.6, 0}}, "2 kt"},
        {145, false, w145, "145 kt"},
    };
    for (const auto& c : cases)
        expectSymbol(planview::windBarb(10.0f, 5.0f, c.knots / kKt, 0.0, c.south), 10, 5, c.expected, c.what);
}

TEST(WindBarb, SouthWesterlyFeathersOnTheNorthWestSide) {
    const double s = 20.0 / kKt / std::sqrt(2.0);
    const SymbolLine b = planview::windBarb(10.0f, 5.0f, s, s, false);
    // Staff towards the south-west; two feathers, each a tip and its root.
    ASSERT_EQ(b.x.size(), 8u);
    EXPECT_NEAR(b.x[1] - 10.0, -0.6 / std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(b.y[1] - 5.0, -0.6 / std::sqrt(2.0), 1e-5);
    for (size_t tip : {2u, 5u}) {
        const double dx = b.x[tip] - b.x[tip + 1], dy = b.y[tip] - b.y[tip + 1];
        // North-west of the staff: a positive component along (-1, 1).
        EXPECT_NEAR((-dx + dy) / std::sqrt(2.0), 0.2, 1e-5) << tip;
    }
}

class WindDisplay : public test::PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        makeSurface(1000, 1000);
    }
    // Runs ARROWX over the whole grid (columns and rows from 0) and returns
    // the symbols in grid units.
    std::vector<test::Polyline> arrows(std::vector<float> u, std::vector<float> v, int nx, int ny,
                                       float cint = 0.0f) {
        test::plotWholeGrid(nx, ny);
        SETCOLR(1);
        ARROW(u.data(), v.data(), nx, ny, cint);
        return test::drawnInGrid(*surface, nx, ny);
    }
    static double length(const test::Polyline& a) { return std::hypot(a.x[1] - a.x[0], a.y[1] - a.y[0]); }
};

// A 20 m/s westerly with a reference speed of 20: centred on the point,
// one grid unit long, its head on the right of the shaft in the north and
// on the left in the south.
TEST_F(WindDisplay, ArrowOfAWesterlyInEachHemisphere) {
    const int nx = 4, ny = 3;
    for (bool south : {false, true}) {
        surface->clearRecorded();
        std::vector<float> u(nx * ny, 20.0f), v(nx * ny, 0.0f), lat(nx * ny, south ? -30.0f : 30.0f);
        HEMIFL(v.data(), lat.data(), nx, ny, 'P');
        const auto a = arrows(u, v, nx, ny);
        ASSERT_EQ(a.size(), size_t(nx * ny));
        for (const auto& s : a) {
            ASSERT_EQ(s.size(), 3u);
            const double i = std::round(s.x[0] + 0.5), j = std::round(s.y[0]);
            EXPECT_NEAR(s.x[0], i - 0.5, 1e-3);
            EXPECT_NEAR(s.y[0], j, 1e-3);
            EXPECT_NEAR(s.x[1], i + 0.5, 1e-3);
            EXPECT_NEAR(s.y[1], j, 1e-3);
            EXPECT_NEAR(s.x[2], i + 0.2778, 1e-3);
            EXPECT_NEAR(s.y[2], south ? j + 0.1111 : j - 0.1111, 1e-3);
        }
    }
}

// In a time section every point takes the hemisphere of the section's
// point, whatever the marks of its v value.
TEST_F(WindDisplay, TimeSectionTakesTheHemisphereOfItsPoint) {
    const int nx = 3, ny = 2;
    for (float lat : {30.0f, -30.0f}) {
        surface->clearRecorded();
        planview::timeSectionMode() = 2;
        mapsState().sectionAndDisplayState.TimeSectionPoint = {lat, 100.0f};
        const auto a = arrows(std::vector<float>(nx * ny, 20.0f), std::vector<float>(nx * ny, 0.0f), nx, ny);
        ASSERT_EQ(a.size(), size_t(nx * ny));
        for (const auto& s : a) EXPECT_NEAR(s.y[2] - s.y[1], lat < 0 ? 0.1111 : -0.1111, 1e-3) << lat;
    }
}

// Westerlies of 0, 5, ..., 40 m/s along the columns.
std::vector<float> rampOfSpeeds(int nx, int ny) {
    std::vector<float> u(size_t(nx * ny));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) u[size_t(j * nx + i)] = 5.0f * float(i);
    return u;
}

TEST_F(WindDisplay, ReferenceSpeedFromTheIntervalWhenAboveHalfTheLargest) {
    const int nx = 9, ny = 2;
    const auto a = arrows(rampOfSpeeds(nx, ny), std::vector<float>(nx * ny, 0.0f), nx, ny, 30.0f);
    double longest = 0;
    for (const auto& s : a) longest = std::max(longest, length(s));
    EXPECT_NEAR(longest, 40.0 / 30.0, 1e-3);
    // The fastest are drawn first: those of at least 0.8 times the
    // reference speed, in the first of the five passes.
    ASSERT_EQ(a.size(), 18u);
    for (size_t k = 0; k < 4 * 2; ++k) EXPECT_GE(length(a[k]), 0.8 - 1e-4) << k;
}

TEST_F(WindDisplay, BarbModeDrawsArrowsForSpeedsABarbCannotShow) {
    graphicsState().plotState.VectorDisplayMode = 1;
    const int nx = 3, ny = 2;
    std::vector<float> u = {0.0f, 1.0f, 2.9f, 2.9f, 1.0f, 0.0f};
    const auto a = arrows(u, std::vector<float>(nx * ny, 0.0f), nx, ny);
    ASSERT_EQ(a.size(), 6u);
    for (const auto& s : a) EXPECT_EQ(s.size(), 3u);
    EXPECT_NEAR(length(a.front()), 1.0, 1e-3);
}

TEST_F(WindDisplay, LowerLimitHidesSlowerVectorsWhateverItsSign) {
    const int nx = 9, ny = 2;
    for (float limit : {10.0f, -10.0f}) {
        surface->clearRecorded();
        graphicsState().plotScaleState.ContourLowerLimit = limit;
        const auto a = arrows(rampOfSpeeds(nx, ny), std::vector<float>(nx * ny, 0.0f), nx, ny);
        // Speeds 10 to 40 on both rows: 7 columns.
        EXPECT_EQ(a.size(), 14u) << limit;
        for (const auto& s : a) EXPECT_GE(length(s), 10.0 / 40.0 - 1e-4) << limit;
    }
}

// The statistics over the points whose components are both valid:
// (3, 4), (-3, 4) and (0, 0); one point missing.
TEST_F(WindDisplay, SpeedStatisticsSkipMissingPoints) {
    std::vector<float> u = {3.0f, -3.0f, 0.0f, 9.9E31f}, v = {4.0f, 4.0f, 0.0f, 1.0f};
    arrows(u, v, 2, 2);
    const auto& c = planviewState().contourControlBlock;
    EXPECT_NEAR(c.GridMaximum, 5.0f, 1e-5);
    EXPECT_NEAR(c.GridMinimum, 0.0f, 1e-5);
    EXPECT_NEAR(c.GridMean, 8.0f / 3.0f, 1e-5);                // |(0, 8)| / 3
    EXPECT_NEAR(c.GridStdDev, std::sqrt(50.0f / 3.0f), 1e-5);  // sqrt((25 + 25 + 0) / 3)
}

// Values that are not numbers are skipped like missing ones, in every mode.
TEST_F(WindDisplay, NonNumbersAreSkipped) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (int mode : {0, 1, 2}) {
        surface->clearRecorded();
        graphicsState().plotState.VectorDisplayMode = mode;
        std::vector<float> u = {10.0f, -inf, nan, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f};
        std::vector<float> v = {0.0f, 0.0f, 0.0f, inf, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        for (const auto& s : arrows(u, v, 3, 3))
            for (size_t k = 0; k < s.size(); ++k) ASSERT_TRUE(std::isfinite(s.x[k]) && std::isfinite(s.y[k]));
        EXPECT_NEAR(planviewState().contourControlBlock.GridMaximum, 10.0f, 1e-5) << mode;
    }
}

// The plotted window, columns 3 to 7 and rows 2 to 4 of a 10 x 6 grid, is
// cut out of u and v: the arrow drawn at window point (c, r) is that of
// grid point (3 + c, 2 + r), whose speed is its column plus ten times its row.
TEST_F(WindDisplay, VectorDrawsThePlottedWindowOfTheGrid) {
    const int nx = 10, ny = 6;
    std::vector<float> u(nx * ny), v(nx * ny, 0.0f), lat(nx * ny, 45.0f);
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) u[size_t((j - 1) * nx + i - 1)] = float(i + 10 * j);
    auto& ps = graphicsState().plotState;
    ps.IXWST = 3;
    ps.IXEST = 7;
    ps.IYSTH = 2;
    ps.IYNTH = 4;
    mapsState().planWindow = PlanWindow{3.0f, 2.0f, 7.0f, 4.0f};
    const std::vector<float> keepU = u;
    int status = -1;
    VECTOR(u.data(), v.data(), lat.data(), nx, ny, nx * ny, 'M', status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(u, keepU);  // the caller's grids are not marked
    // The arrows (the colour bar of the new picture aside).
    std::vector<test::Polyline> a;
    for (const auto& s : test::drawnInGrid(*surface, 5, 3))
        if (s.size() == 3) a.push_back(s);
    ASSERT_EQ(a.size(), 15u);
    const double reference = 7 + 10 * 4;
    for (const auto& s : a) {
        const double c = (s.x[0] + s.x[1]) / 2, r = (s.y[0] + s.y[1]) / 2;
        EXPECT_NEAR(c, std::round(c), 1e-3);
        EXPECT_NEAR(r, std::round(r), 1e-3);
        const double speed = (3 + std::round(c)) + 10 * (2 + std::round(r));
        EXPECT_NEAR(length(s), speed / reference, 1e-3) << c << " " << r;
    }
    EXPECT_NEAR(planviewState().contourControlBlock.GridMaximum, reference, 1e-4);
    EXPECT_EQ(ps.PlotCount, 1);
    EXPECT_EQ(map.mapBackgrounds, 1);
}

// An overlay adds to the picture: no new background.
TEST_F(WindDisplay, OverlayKeepsThePicture) {
    const int nx = 3, ny = 3;
    test::plotWholeGrid(nx, ny);
    auto& ps = graphicsState().plotState;
    ps.OverlayColourIndex = 1;
    ps.PlotCount = 1;
    std::vector<float> u(nx * ny, 10.0f), v(nx * ny, 0.0f), lat(nx * ny, 45.0f);
    int status = 0;
    VECTOR(u.data(), v.data(), lat.data(), nx, ny, nx * ny, 'M', status);
    EXPECT_EQ(ps.PlotCount, 2);
    EXPECT_EQ(map.mapBackgrounds, 0);
}

}  // namespace
}  // namespace kest
