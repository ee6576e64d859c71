// The plot subset window on a one-degree latitude/longitude grid of 360 x 181
// points: the retrieval window and thinning step keep the retrieved grid
// within the point limit, full resolution lifts the limit, sections get their
// own windows, and a limit of nothing still ends.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "command/state.h"
#include "core/log.h"
#include "graphics/state.h"
#include "griddata/field_reader.h"
#include "griddata/grid_open.h"
#include "griddata/state.h"
#include "griddata/subset.h"
#include "gridmath/state.h"
#include "maps/map_constants.h"
#include "maps/projections.h"
#include "maps/state.h"
#include "messages/state.h"
#include "planview/state.h"
#include "retrieval_fixtures.h"

namespace kest {
namespace {

class Subset : public ::testing::Test {
  protected:
    static constexpr int NXT = 360, NYT = 181;
    void SetUp() override {
        test::installShipped("GRIB/GRID.DAT");
        qav::QavFile f;
        f.version = 2;
        f.modelId = qav::modelWord("TST", 255);
        f.ixest = NXT;
        f.iynth = NYT;
        f.gds = test::latLonDescription(NXT, NYT, -90000, 0, 1000, 1000);
        qav::Field lat;
        lat.param = Word("ALAT");
        lat.level = Word(" SFC");
        lat.values.resize(size_t(NXT * NYT));
        for (int j = 1; j <= NYT; ++j)
            for (int i = 1; i <= NXT; ++i) lat.values[size_t((j - 1) * NXT + i - 1)] = float(j - 91);
        f.fields.push_back(lat);
        test::writeFixture(f, "SUB.QAV");
        ASSERT_EQ(test::openNew("SUB.QAV"), 0);
        setWindow(400, 300);
    }
    void setWindow(int w, int h) { graphicsState().windowGeometry = WindowGeometry{w, h}; }
    // Earth position of a grid point of the full grid.
    static void earth(float x, float y, float& lat, float& lon) {
        const auto& mp = mapsState().mapProjection;
        W3FB05(x - mp.workPoleI, y - mp.workPoleJ, mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat,
               mp.ProjectionCode, lat, lon);
    }
    void planArea(float x, float y, float northSouth) {
        float lat = 0, lon = 0;
        earth(x, y, lat, lon);
        mapsState().planArea = PlanArea{lat, lon, northSouth};
    }
    static const RetrievalWindow& rw() { return griddataState().retrievalWindow; }

    // What every subset must satisfy.
    void expectConsistent(int64_t limit) {
        const auto& w = rw();
        const int s = w.step;
        EXPECT_EQ(s & (s - 1), 0) << "step " << s << " is a power of two";
        EXPECT_EQ((w.i1 - 1) % s, 0);
        EXPECT_EQ((w.i2 - 1) % s, 0);
        EXPECT_EQ((w.j1 - 1) % s, 0);
        EXPECT_EQ((w.j2 - 1) % s, 0);
        EXPECT_GE(w.i1, 1);
        // The grid goes round the globe without repeating its first column:
        // the column after its last (NXT + 1) is its first once more.
        EXPECT_LE(w.i2, NXT + 1);
        EXPECT_GE(w.j1, 1);
        EXPECT_LE(w.j2, NYT);
        EXPECT_EQ(mapsState().gridGeometry.NX, (w.i2 - w.i1) / s + 1);
        EXPECT_EQ(mapsState().gridGeometry.NY, (w.j2 - w.j1) / s + 1);
        EXPECT_EQ(griddata::retrievedColumns(), mapsState().gridGeometry.NX);
        EXPECT_LE(int64_t(mapsState().gridGeometry.NX) * mapsState().gridGeometry.NY, limit);
        const auto& gg = mapsState().gridGeometry;
        EXPECT_EQ(gg.lastColumn - gg.firstColumn + 1, mapsState().gridGeometry.NX);
        EXPECT_EQ(gg.lastRow - gg.firstRow + 1, mapsState().gridGeometry.NY);
    }
};

TEST_F(Subset, ThePlanAreaIsThinnedUnderThePointLimitAndFullResolutionLiftsIt) {
    // Centre at row 91.3, 60 degrees north-south: rows 61.3 to 131.8 (30
    // degrees south, 40.5 north), about 94 columns: 6768 points, more than
    // 5000, so every second point.
    planArea(180.3f, 91.3f, 60.0f);
    SUBSET();
    expectConsistent(5000);
    EXPECT_EQ(griddataState().subsetControl.MaxGridPoints, 5000);
    EXPECT_EQ(rw().step, 2);
    EXPECT_EQ(rw().j1, 61);
    EXPECT_EQ(rw().j2, 133);
    EXPECT_NEAR(rw().i2 - rw().i1, 94, 2);
    EXPECT_EQ(messagesState().messageArea.rows.at(2), ">>>>- Forecast data will be THINNED by factor of   2");
    // The plot window in thinned indices, its edges in the full grid.
    const auto& ps = graphicsState().plotState;
    const auto& sub = mapsState().plotSubsetWindow;
    EXPECT_EQ(ps.IYSTH, (61 - 1) / 2 + 1);
    EXPECT_EQ(sub.IYSTH, 61);
    EXPECT_NEAR(sub.YLLFT, 61.3f, 0.01f);
    EXPECT_NEAR(sub.YURHT, 131.8f, 0.01f);
    EXPECT_NEAR(mapsState().planWindow.YLLFT, (61.3f - 1.0f) / 2.0f + 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(mapsState().mapProjection.XMESHL, 2.0f * mapsState().mapProjection.workXmeshl);

    // Fields come back on that window.
    std::vector<float> g(size_t(mapsState().gridGeometry.NX * mapsState().gridGeometry.NY));
    int32_t st = -1;
    GETLVL(Word("ALAT"), g, mapsState().gridGeometry.NX, mapsState().gridGeometry.NY, Word(" SFC"), 0, st);
    ASSERT_EQ(st, 0);
    for (int r = 0; r < mapsState().gridGeometry.NY; ++r)
        EXPECT_NEAR(g[size_t(r * mapsState().gridGeometry.NX)], float(rw().j1 + 2 * r - 91), 0.01f);

    // "FULG": the limit is the window's (200 x 150 points), step 1.
    griddataState().subsetControl.ThinFlag = -1;
    SUBSET();
    expectConsistent(30000);
    EXPECT_EQ(rw().step, 1);
    EXPECT_EQ(messagesState().messageArea.rows.at(2), " >>>>- Full resolution forecast data used");
    griddataState().subsetControl.ThinFlag = 0;
    SUBSET();
    EXPECT_EQ(rw().step, 2);
}

TEST_F(Subset, OpeningAFileSetsUpThePlanAreaAndItsSubset) {
    // A second file of the same grid opened in a window of 400 x 300 pixels
    // keeps the plan area the first open set up (the whole grid) and gets a
    // thinned subset of it.
    std::filesystem::copy_file(test::scratchDir() / "SUB.QAV", test::scratchDir() / "SUB2.QAV");
    griddataState().openFileChoice.SelectedFileName = "SUB2.QAV";
    int32_t nx = 0, ny = 0;
    ASSERT_EQ(GRDOPN(true, nx, ny), 0);
    expectConsistent(5000);
    EXPECT_EQ(nx, mapsState().gridGeometry.NX);
    EXPECT_EQ(ny, mapsState().gridGeometry.NY);
    EXPECT_LT(nx, NXT);
    EXPECT_GT(nx, 1);
}

// The y derivatives divide by the row interval of the retrieved grid: after
// an open that thins the grid it carries the thinning step, and the
// map-constant fetch keeps the same value.
TEST_F(Subset, TheRowIntervalCarriesTheThinningStep) {
    std::filesystem::copy_file(test::scratchDir() / "SUB.QAV", test::scratchDir() / "SUB2.QAV");
    griddataState().openFileChoice.SelectedFileName = "SUB2.QAV";
    int32_t nx = 0, ny = 0;
    ASSERT_EQ(GRDOPN(true, nx, ny), 0);
    const int s = rw().step;
    ASSERT_GT(s, 1);
    // One degree a row: 1000 thousandths x 0.1111111 km.
    const float expected = float(s) * 111.1111f * 1000.0f;
    EXPECT_NEAR(gridmathState().gridIntervals.ConstantRowInterval, expected, 0.5f);
    std::vector<float> dmap(size_t(nx) * size_t(ny), 0.0f);
    int32_t status = 0;
    MPFLTN(dmap, Word("DMAP"), status);
    EXPECT_NEAR(gridmathState().gridIntervals.ConstantRowInterval, expected, 0.5f);
}

// Opening a square grid shows all of it, thinned under the limit of 5000
// points. The point counts are areas, so the first step is the square root
// of their ratio, rounded down to a power of two, then doubled until the grid
// fits: 100 x 100 (ratio 2): 2, 50 x 50 points; 300 x 300 (ratio 18, root
// 4.2): 4 gives 75 x 75, too many, so 8, 38 x 38; 1000 x 1000 (ratio 200,
// root 14.1): 8 gives 125 x 125, so 16, 63 x 63; 2000 x 2000 (ratio 800,
// root 28.3): 16 gives 125 x 125, so 32, 63 x 63.
TEST_F(Subset, ThinningStepOfSquareGridsFitsThePointLimit) {
    struct Case {
        int n, step, points;
    };
    for (const Case c : {Case{100, 2, 50}, Case{300, 8, 38}, Case{1000, 16, 63}, Case{2000, 32, 63}}) {
        SCOPED_TRACE(std::to_string(c.n) + " x " + std::to_string(c.n));
        qav::QavFile f;
        f.version = 2;
        f.modelId = qav::modelWord("TST", 255);
        f.ixest = int16_t(c.n);
        f.iynth = int16_t(c.n);
        const int32_t inc = 100000 / c.n;  // millidegrees: the grid spans 100 degrees
        f.gds = test::latLonDescription(c.n, c.n, -50000, 0, inc, inc);
        qav::Field lat;  // every grid file holds its latitudes
        lat.param = Word("ALAT");
        lat.level = Word(" SFC");
        lat.values.resize(size_t(c.n) * size_t(c.n));
        for (int j = 1; j <= c.n; ++j)
            for (int i = 1; i <= c.n; ++i)
                lat.values[size_t(j - 1) * size_t(c.n) + size_t(i - 1)] = -50.0f + float(j - 1) * inc * 1e-3f;
        f.fields.push_back(std::move(lat));
        const std::string name = "SQ" + std::to_string(c.n) + ".QAV";
        test::writeFixture(f, name);
        ASSERT_EQ(test::openNew(name), 0);
        EXPECT_EQ(rw().step, c.step);
        EXPECT_EQ(mapsState().gridGeometry.NX, c.points);
        EXPECT_EQ(mapsState().gridGeometry.NY, c.points);
    }
}

TEST_F(Subset, ThinningStepsAskedForHoldForOneSubset) {
    planArea(180.0f, 91.0f, 60.0f);
    auto& ps = graphicsState().plotState;
    ps.ThinningStep = 1;  // fits the window's own limit of 30000
    SUBSET();
    EXPECT_EQ(rw().step, 1);
    EXPECT_EQ(ps.ThinningStep, 0);
    ps.ThinningStep = 300;  // beyond 255: 64
    SUBSET();
    EXPECT_EQ(rw().step, 64);
    ps.ThinningStep = 5;
    SUBSET();
    EXPECT_EQ(rw().step, 4);
    expectConsistent(30000);
}

// The east edge of this grid is column 361, the first once more: with a step
// of 2 it is itself an index of the step; with 16 the window ends at the last
// index of the step before it.
TEST_F(Subset, TheEastEdgeIsTheLastIndexOfTheStep) {
    for (auto [step, last] : {std::pair{2, 361}, std::pair{16, 353}}) {
        SCOPED_TRACE(step);
        planArea(355.0f, 91.0f, 60.0f);
        graphicsState().plotState.ThinningStep = step;
        SUBSET();
        expectConsistent(30000);
        EXPECT_EQ(rw().step, step);
        EXPECT_EQ(rw().i2, last);
    }
}

TEST_F(Subset, AWindowOfNoPointsStillEndsAndKeepsTheRetrievalWindow) {
    planArea(180.0f, 91.0f, 60.0f);
    for (auto [w, h] : {std::pair{0, 0}, std::pair{3, 3}, std::pair{-5, 200}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        setWindow(w, h);
        griddataState().retrievalWindow = RetrievalWindow{1, NXT, 1, NYT, 1};
        mapsState().gridGeometry.NX = NXT;
        mapsState().gridGeometry.NY = NYT;
        SUBSET();
        const auto& r = rw();
        EXPECT_EQ(r.i1, 1);
        EXPECT_EQ(r.i2, NXT);
        EXPECT_EQ(r.step, 1);
        EXPECT_EQ(mapsState().gridGeometry.NX, NXT);
        EXPECT_EQ(mapsState().gridGeometry.NY, NYT);
    }
}

TEST_F(Subset, SectionsGetTheirOwnWindows) {
    auto& sec = mapsState();
    // A time section: eight by eight points around its point.
    sec.sectionAndDisplayState.TimeSectionMode = 9;
    auto& sd = sec.sectionAndDisplayState;
    earth(20.5f, 15.5f, sd.TimeSectionPoint[0], sd.TimeSectionPoint[1]);
    SUBSET();
    EXPECT_EQ(rw().i1, 17);
    EXPECT_EQ(rw().i2, 24);
    EXPECT_EQ(rw().j1, 12);
    EXPECT_EQ(rw().j2, 19);
    EXPECT_EQ(rw().step, 1);
    EXPECT_GE(mapsState().planWindow.XLLFT, 1e29f);
    sec.sectionAndDisplayState.TimeSectionMode = 1;

    // A cross section of 20 levels: at most 51 points along either side,
    // whatever the point limit.
    sec.sectionAndDisplayState.CrossSectionMode = 20;
    earth(20.5f, 20.5f, sd.CrossSectionEndPoints[0], sd.CrossSectionEndPoints[1]);
    earth(300.5f, 150.5f, sd.CrossSectionEndPoints[2], sd.CrossSectionEndPoints[3]);
    griddataState().subsetControl.ThinFlag = -1;
    setWindow(2000, 2000);
    SUBSET();
    expectConsistent(1000000);
    EXPECT_EQ(rw().step, 8);
    EXPECT_LE(std::max(mapsState().gridGeometry.NX, mapsState().gridGeometry.NY), 51);
}

}  // namespace
}  // namespace kest
