// The plan area: set from arguments, from "INITMAP.CRD" and from a prompt,
// and the plotted window that follows from it. The grid is standard grid
// 104 (polar stereographic, 90.755 km, pole at (75.5, 109.5)); expected
// windows are worked out with PROJ.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "command/state.h"
#include "common/test_support.h"
#include "graphics/state.h"
#include "griddata/subset.h"
#include "maps/grid_to_plot.h"
#include "maps/map_fixtures.h"
#include "maps/plan_area.h"
#include "maps/state.h"
#include "messages/state.h"
#include "planview/state.h"

namespace kest {
namespace {
namespace fs = std::filesystem;

class PlanAreaTest : public ::testing::Test {
  protected:
    void SetUp() override { test::useStandardGrid(104); }

    // The prompt answered as the test says; the sub-grid chosen as the
    // program does.
    class Answers final : public PlanAreaServices {
      public:
        std::function<std::optional<std::string>(const std::string&)> answer;
        void chooseSubGrid() override { SUBSET(); }
        std::optional<std::string> askArea(const std::string& prompt) override { return answer(prompt); }
    } answers;
    void answerWith(std::function<std::optional<std::string>(const std::string&)> answer) {
        answers.answer = std::move(answer);
        maps::bindPlanAreaServices(answers);
    }

    // Grid 104 in PROJ: grid coordinates of an earth point and back.
    test::Proj pj{"+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-105 +R=6371200 +units=m +no_defs"};
    void grid(double lat, double lonWest, double& i, double& j) const {
        if (lat > 90.0) {  // past the pole along the meridian: the opposite meridian
            lat = 180.0 - lat;
            lonWest += 180.0;
        }
        double x = 0, y = 0;
        pj.forward(lat, -lonWest, x, y);
        i = 75.5 + x / 90755.0;
        j = 109.5 + y / 90755.0;
    }
    void earth(double i, double j, double& lat, double& lonWest) const {
        double lonEast = 0;
        pj.inverse((i - 75.5) * 90755.0, (j - 109.5) * 90755.0, lat, lonEast);
        lonWest = -lonEast;
    }
    // The window the area (flat, flon, blowup) should give.
    GridWindow expectedWindow(double flat, double flon, double blowup) const {
        double xi, yj, dummy, yc, yn, ys;
        grid(flat, flon, xi, yj);
        grid(flat, 105.0, dummy, yc);
        grid(flat + 1.35 * blowup / 2, 105.0, dummy, yn);
        grid(flat - blowup / 2, 105.0, dummy, ys);
        double d = 0.665 * (yn - ys);
        return GridWindow{float(xi - d), float(yj - (yc - ys)), float(xi + d), float(yj + (yn - yc))};
    }
    // The grid's middle point and the distance chosen from the grid: the
    // latitudes along the column of the orientation meridian, which passes
    // the pole at row 109.5.
    void middle(double& lat, double& lon) const { earth(74.0, 55.5, lat, lon); }
    double defaultDistance() const {
        double lat0, lat1, lon;
        earth(75.5, 0.5, lat0, lon);
        earth(75.5, 110.5, lat1, lon);
        return (90.0 - lat0) + (90.0 - lat1);
    }
    static void expectWindow(const GridWindow& w, const GridWindow& e) {
        EXPECT_NEAR(w.XLLFT, e.XLLFT, 2e-3);
        EXPECT_NEAR(w.YLLFT, e.YLLFT, 2e-3);
        EXPECT_NEAR(w.XURHT, e.XURHT, 2e-3);
        EXPECT_NEAR(w.YURHT, e.YURHT, 2e-3);
    }
    static bool readInitMap(float v[3]) {
        std::ifstream in(test::scratchDir() / "INITMAP.CRD");
        return bool(in >> v[0] >> v[1] >> v[2]);
    }
};

TEST_F(PlanAreaTest, FromArgumentsSetsAreaWindowBoundsAndInitMap) {
    graphicsState().plotScaleState.ContourLowerLimit = 5.0f;
    graphicsState().plotState.OverlayColourIndex = 3;
    int status = 0;
    SETQCN(40.0f, 100.0f, 30.0f, status);
    const PlanArea& a = mapsState().planArea;
    EXPECT_FLOAT_EQ(a.FLAT, 40.0f);
    EXPECT_FLOAT_EQ(a.FLON, 100.0f);
    EXPECT_FLOAT_EQ(a.BLOWUP, 30.0f);
    const GridWindow e = expectedWindow(40, 100, 30);
    expectWindow(mapsState().planWindow, e);
    const PlotState& ps = graphicsState().plotState;
    EXPECT_EQ(ps.IXWST, std::max(1, int(e.XLLFT)));
    EXPECT_EQ(ps.IXEST, std::min(147, int(e.XURHT + 0.99999f)));
    EXPECT_EQ(ps.IYSTH, std::max(1, int(e.YLLFT)));
    EXPECT_EQ(ps.IYNTH, std::min(110, int(e.YURHT + 0.99999f)));
    EXPECT_EQ(ps.PlotCount, 1);
    EXPECT_EQ(ps.OverlayColourIndex, 0);
    EXPECT_EQ(graphicsState().plotScaleState.ContourLowerLimit, -9.0e31f);
    float v[3];
    ASSERT_TRUE(readInitMap(v));
    EXPECT_NEAR(v[0], 40.0f, 1e-4);
    EXPECT_NEAR(v[1], 100.0f, 1e-4);
    EXPECT_NEAR(v[2], 30.0f, 1e-4);

    // The plotted window follows: the centre lands in the middle of the
    // width, and the window's corners on the corners of the drawing area.
    double xi, yj;
    grid(40, 100, xi, yj);
    float x[2] = {float(xi) - ps.IXWST, e.XURHT - ps.IXWST},
          y[2] = {float(yj) - ps.IYSTH, e.YURHT - ps.IYSTH};
    CTRANS(x, y, 2, ps.IXEST - ps.IXWST + 1, ps.IYNTH - ps.IYSTH + 1);
    EXPECT_NEAR(x[0], 0.5f, 1e-4);
    EXPECT_NEAR(x[1], 1.0f, 1e-4);
    EXPECT_NEAR(y[1], 1.0f, 1e-4);
}

TEST_F(PlanAreaTest, KeepCodeRestoresThePreviousArea) {
    int calls = 0;
    answerWith([&](const std::string&) -> std::optional<std::string> {
        ++calls;
        return std::nullopt;
    });
    int status = 0;
    SETQCN(40.0f, 100.0f, 30.0f, status);
    fs::remove(test::scratchDir() / "INITMAP.CRD");
    mapsState().planArea = PlanArea{10.0f, 20.0f, 5.0f};
    mapsState().planWindow = GridWindow{};
    SETQCN(990.0f, 990.0f, 990.0f, status);
    const PlanArea& a = mapsState().planArea;
    EXPECT_FLOAT_EQ(a.FLAT, 40.0f);
    EXPECT_FLOAT_EQ(a.FLON, 100.0f);
    EXPECT_FLOAT_EQ(a.BLOWUP, 30.0f);
    expectWindow(mapsState().planWindow, expectedWindow(40, 100, 30));
    EXPECT_FALSE(fs::exists(test::scratchDir() / "INITMAP.CRD"));
    EXPECT_EQ(calls, 0);
}

TEST_F(PlanAreaTest, FromInitMap) {
    test::writeText("INITMAP.CRD", "   45.00000       95.00000       20.00000\n");
    int status = 0;
    SETQCN(999.0f, 999.0f, 999.0f, status);
    const PlanArea& a = mapsState().planArea;
    EXPECT_FLOAT_EQ(a.FLAT, 45.0f);
    EXPECT_FLOAT_EQ(a.FLON, 95.0f);
    EXPECT_FLOAT_EQ(a.BLOWUP, 20.0f);
    expectWindow(mapsState().planWindow, expectedWindow(45, 95, 20));
}

// A centre off the grid, a missing file and a centre at row -5 (off a grid
// whose first row is 1) all give the grid's middle with the distance chosen
// from the grid.
TEST_F(PlanAreaTest, OffTheGridGivesTheMiddleAndTheDefaultDistance) {
    double clat, clon;
    middle(clat, clon);
    const double dist = defaultDistance();
    double rowLat, rowLon;
    earth(70.0, -5.0, rowLat, rowLon);
    struct Case {
        const char* name;
        const char* initMap;  // nullptr: no file
        float flat, flon, blowup;
    };
    const Case cases[] = {
        {"file point off the grid", "-40.0 100.0 20.0\n", 999, 999, 999},
        {"no file", nullptr, 999, 999, 999},
        {"row -5", nullptr, float(rowLat), float(rowLon), 10.0f},
        {"distance 0", nullptr, 45.0f, 95.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(test::scratchDir() / "INITMAP.CRD");
        if (c.initMap) test::writeText("INITMAP.CRD", c.initMap);
        int status = 0;
        SETQCN(c.flat, c.flon, c.blowup, status);
        const PlanArea& a = mapsState().planArea;
        EXPECT_NEAR(a.FLAT, clat, 1e-3);
        EXPECT_NEAR(test::lonDiff(a.FLON, clon), 0.0, 1e-3);
        EXPECT_NEAR(a.BLOWUP, dist, 1e-2);
        expectWindow(mapsState().planWindow, expectedWindow(clat, clon, dist));
    }
}

// A grid twice as wide as tall widens the chosen distance by 2 x 0.63829786.
TEST_F(PlanAreaTest, WideGridWidensTheDefaultDistance) {
    MapProjection& mp = mapsState().mapProjection;
    mp = MapProjection{};
    mp.ProjectionCode = mp.projectionCodeCopy = Word("LTLN");
    mp.ORIENT = mp.workOrient = -89.0f;  // column 1 at 0 E
    mp.poleI = mp.poleJ = mp.workPoleI = mp.workPoleJ = 1.0f;
    mp.XMESHL = mp.workXmeshl = 111.1111f;
    mp.TRULAT = mp.workTrulat = -50.0f;
    mp.IXS = 1;
    mp.IXE = 201;
    mp.IYS = 1;
    mp.IYE = 101;
    int status = 0;
    SETQCN(20.0f, 30.0f, 0.0f, status);
    const double d = 0.009 * 111.1111;  // degrees per row
    EXPECT_NEAR(mapsState().planArea.BLOWUP, 101 * d * 2 * 0.63829786, 1e-2);
    EXPECT_NEAR(mapsState().planArea.FLAT, -50.0 + 50 * d, 1e-3);
}

TEST_F(PlanAreaTest, PromptSetsTheTypedArea) {
    int status = 0;
    SETQCN(45.0f, 100.0f, 20.0f, status);
    std::string asked;
    answerWith([&](const std::string& prompt) -> std::optional<std::string> {
        asked = prompt;
        return std::string("40N 95W 15");
    });
    SETQCN(99.0f, 99.0f, 99.0f, status);
    double clat, clon;
    middle(clat, clon);
    std::string lat = std::to_string(int(std::lround(clat)));
    std::string lon = std::to_string(int(std::lround(clon)));
    lon = std::string(3 - lon.size(), ' ') + lon;
    EXPECT_EQ(asked, "MAP= 45N 100W  20 (GRID CTR= " + lat + "N " + lon + "W)--CTR LT/LN/N-S DIST: ");
    const PlanArea& a = mapsState().planArea;
    EXPECT_FLOAT_EQ(a.FLAT, 40.0f);
    EXPECT_FLOAT_EQ(a.FLON, 95.0f);
    EXPECT_FLOAT_EQ(a.BLOWUP, 15.0f);
    expectWindow(mapsState().planWindow, expectedWindow(40, 95, 15));
    // The prompt was shown on the message line.
    EXPECT_EQ(messagesState().messageArea.rows.at(0).substr(0, 18), "MAP= 45N 100W  20 ");

    // A typed latitude beyond 90 starts from "INITMAP.CRD".
    test::writeText("INITMAP.CRD", "50.0 110.0 25.0\n");
    answerWith([](const std::string&) -> std::optional<std::string> { return std::string("95N 100W 10"); });
    SETQCN(99.0f, 99.0f, 99.0f, status);
    EXPECT_FLOAT_EQ(mapsState().planArea.FLAT, 50.0f);
    EXPECT_FLOAT_EQ(mapsState().planArea.FLON, 110.0f);
}

TEST_F(PlanAreaTest, UnansweredPromptLeavesTheArea) {
    int status = 0;
    SETQCN(45.0f, 100.0f, 20.0f, status);
    const GridWindow before = mapsState().planWindow;
    // Nobody can answer: the platform's prompt gives an empty line.
    SETQCN(99.0f, 99.0f, 99.0f, status);
    EXPECT_FLOAT_EQ(mapsState().planArea.FLAT, 45.0f);
    EXPECT_FLOAT_EQ(mapsState().planArea.BLOWUP, 20.0f);
    EXPECT_EQ(mapsState().planWindow.XLLFT, before.XLLFT);
    // An answer without a distance changes nothing either.
    answerWith([](const std::string&) -> std::optional<std::string> { return std::string("40N 95W"); });
    SETQCN(99.0f, 99.0f, 99.0f, status);
    EXPECT_FLOAT_EQ(mapsState().planArea.FLAT, 45.0f);
}

TEST_F(PlanAreaTest, SectionSetUpLeavesTheWindowUnsetAndTheFileAlone) {
    mapsState().sectionAndDisplayState.CrossSectionMode = 2;
    int status = 0;
    SETQCN(40.0f, 100.0f, 30.0f, status);
    const GridWindow& w = mapsState().planWindow;
    EXPECT_GE(w.XLLFT, 1e29f);
    EXPECT_GE(w.YLLFT, 1e29f);
    EXPECT_GE(w.XURHT, 1e29f);
    EXPECT_GE(w.YURHT, 1e29f);
    EXPECT_FALSE(fs::exists(test::scratchDir() / "INITMAP.CRD"));
    EXPECT_FLOAT_EQ(mapsState().planArea.FLAT, 40.0f);
}

}  // namespace
}  // namespace kest

namespace kest {
namespace {
// Before any grid is open the projection is all zeros: setting an area must
// still return, with bounds that are plain numbers.
TEST(PlanAreaNoGrid, ReturnsWithoutAGrid) {
    int status = 0;
    SETQCN(40.0f, 100.0f, 30.0f, status);
    SETQCN(999.0f, 999.0f, 999.0f, status);
    SETQCN(990.0f, 990.0f, 990.0f, status);
    SUCCEED();  // returned, and the sanitizer build saw no undefined conversion
}
}  // namespace
}  // namespace kest
