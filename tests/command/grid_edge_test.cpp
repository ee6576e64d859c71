// Points on the first or last row or column of a grid, typed as a forecaster
// types them: they lie on the grid. The bundled sample runs from 90 S (row 1)
// to 90 N (row 37) and from 0 E (column 1) eastward in 5-degree steps, so the
// poles lie on its first and last rows; its reference latitude is held in
// single precision, which puts a pole a few millionths of a grid length
// beyond the edge.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "command/sample_fixture.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "griddata/fixtures.h"
#include "maps/state.h"
#include "platform/draw_surface.h"
#include "qavwrite.h"
#include "soundings/state.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

const char* const kOffGrid = "GRID POINT NOT FOUND - GRID LOCATION OFF GRID";

class GridEdge : public SampleOnPanel {
  protected:
    void SetUp() override {
        SampleOnPanel::SetUp();
        installShipped("DATA/STNID.DAT");
        fs::create_directories(scratchDir() / "BUFKIT");
        // The profile and wind windows' point limit comes from the drawing
        // window.
        graphicsState().windowGeometry = WindowGeometry{surface->width(), surface->height()};
        // A chart for the trajectories to be drawn over.
        ASSERT_EQ(run("HGHT  500"), 0);
        mark = core::logContents().size();
    }
    std::string logSince() {
        const std::string text = core::logContents().substr(mark);
        mark = core::logContents().size();
        return text;
    }
    // The start marker a typed trajectory drew; false when none was drawn.
    bool trajectoryStarted(const std::string& typed) {
        surface->clearRecorded();
        run(typed);
        for (const auto& p : surface->recorded())
            if (p.kind == DrawnPrimitive::Marker) return true;
        return false;
    }
    size_t mark = 0;
};

// A sounding at either pole and at a point of the first column: the grid
// point shown is the row and column the place lies on.
TEST_F(GridEdge, ASoundingOnTheFirstOrLastRowIsDrawn) {
    struct Case {
        const char* typed;
        const char* column;
        const char* row;
        float latitude;
    } cases[] = {
        {"SKEW LAT 90.00N LON 0.00W", "    1", "   37", 90.0f},
        {"SKEW LAT 90.00S LON 0.00W", "    1", "    1", -90.0f},
        {"SKEW LAT 90.00N LON 100.00W", "   53", "   37", 90.0f},  // 260 E: column 1 + 52
        {"SKEW LAT 0.00N LON 0.00E", "    1", "   19", 0.0f},
        {"SKEW X 1Y37", "    1", "   37", 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(run(c.typed), 0);
        EXPECT_EQ(logSince().find(kOffGrid), std::string::npos);
        const SoundingPointRequest& pt = soundingsState().skewt.point;
        EXPECT_EQ(pt.GRDX, c.column);
        EXPECT_EQ(pt.GRDY, c.row);
        EXPECT_NEAR(pt.latitude, c.latitude, 1e-3f);
        EXPECT_GE(soundingsState().skewt.profile.N, 2);
    }
}

// A profile file for the North Pole is written, with the pole's place.
TEST_F(GridEdge, AProfileFileAtThePoleIsWritten) {
    EXPECT_EQ(run("BUFK LAT90.00N LON0.00E"), 0);
    const std::string log = logSince();
    EXPECT_EQ(log.find(kOffGrid), std::string::npos) << log;
    const fs::path file = scratchDir() / "BUFKIT" / "GLB_90.00N 0.00E.buf";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(readText(file).find("SLAT = 90.00 SLON = 0.00"), std::string::npos);
}

// A trajectory from the pole starts there; one from a point off the grid
// says why nothing is drawn.
TEST_F(GridEdge, ATrajectoryFromThePoleStartsAndOneOffTheGridSaysWhy) {
    EXPECT_TRUE(trajectoryStarted("TRAJ LAT90.00N LON100.00W"));
    EXPECT_EQ(logSince().find(kOffGrid), std::string::npos);
    EXPECT_TRUE(trajectoryStarted("TRAJ X1Y37 FWD"));
    EXPECT_EQ(logSince().find(kOffGrid), std::string::npos);
    // Row 38 lies beyond the north pole.
    EXPECT_FALSE(trajectoryStarted("TRAJ X1Y38 FWD"));
    EXPECT_NE(logSince().find(std::string("MSG 2:  ---- ") + kOffGrid), std::string::npos);
}

// The direction word may follow the grid point as it may follow a latitude
// and longitude: either order draws the same trajectory, and the backward
// one differs from the forward one.
TEST_F(GridEdge, ATrajectoryDirectionWordMayComeBeforeOrAfterTheGridPoint) {
    // Where the trajectory starts (its marker) and the first hour the reader
    // turns to (it logs the hour's place in the list, 1 for hour 0 to 5 for
    // hour 96): a backward trajectory starts with hour 96, a forward one
    // with hour 0, which is at hand, and turns next to hour 24.
    auto drawn = [&](const char* typed) {
        surface->clearRecorded();
        run(typed);
        const std::string log = logSince();
        EXPECT_EQ(log.find("MISSING PROPER"), std::string::npos) << typed;
        std::string out;
        for (const auto& p : surface->recorded())
            if (p.kind == DrawnPrimitive::Marker)
                out = "marker " + std::to_string(p.x[0]) + " " + std::to_string(p.y[0]);
        EXPECT_FALSE(out.empty()) << typed;
        const size_t fetch = log.find("F-IFH/ILV/IPRFL/IER=", log.find("PLOTTRAJECTORY: FHR = 96"));
        EXPECT_NE(fetch, std::string::npos) << typed;
        if (fetch != std::string::npos) out += " first hour " + core::trim(log.substr(fetch + 20, 7));
        return out;
    };
    const auto before = drawn("TRAJ BKW X61Y18");
    EXPECT_NE(before.find("first hour 5"), std::string::npos) << before;
    EXPECT_EQ(drawn("TRAJ X61Y18 BKW"), before);
    EXPECT_EQ(drawn("TRAJ X61Y18  BKW"), before);
    const auto forward = drawn("TRAJ X61Y18 FWD");
    EXPECT_NE(forward.find("first hour 2"), std::string::npos) << forward;
    EXPECT_EQ(drawn("TRAJ X61Y18"), forward);
}

// A plan area centred on the North Pole is centred there, not moved to the
// grid's middle as an area centred off the grid is.
TEST_F(GridEdge, APlanAreaCentredOnThePoleStaysThere) {
    ASSERT_EQ(run("AREA 90.0 0.0 30.0"), 0);
    const GridWindow& w = mapsState().planWindow;
    // Within a grid length of row 37 (the window keeps room for its title);
    // the grid's middle is row 19.
    EXPECT_NEAR(0.5f * (w.YLLFT + w.YURHT), 37.0f, 1.0f);
}

// A Lambert conformal and a polar stereographic grid of 20 x 15 points of
// 100 km, with the winds of a westerly of 10 m/s on the grid's axes for hours
// 0, 6 and 12. A trajectory from the grid's first point (column 1, row 1, the
// place its description gives, which comes out a few millionths of a grid
// length outside) starts; one from a degree farther south says
// it lies off the grid.
TEST_F(GridEdge, ATrajectoryFromTheFirstPointOfAProjectedGridStarts) {
    struct Case {
        const char* name;
        int32_t type;
        int latitude, westLongitude;  // the first point
        const char* onTheEdge;
        const char* offTheGrid;
    } cases[] = {
        {"LAMBERT.QAV", 3, 30, 120, "TRAJ LAT30.00N LON120.00W FWD", "TRAJ LAT29.00N LON120.00W FWD"},
        {"POLAR.QAV", 5, 40, 130, "TRAJ LAT40.00N LON130.00W FWD", "TRAJ LAT39.00N LON130.00W FWD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nx = 20, ny = 15;
        qav::QavFile f;
        f.version = 2;
        f.modelId = qav::modelWord("TST", 255);
        f.ixest = int16_t(nx);
        f.iynth = int16_t(ny);
        f.gds[0] = c.type;
        f.gds[1] = nx;
        f.gds[2] = ny;
        f.gds[3] = c.latitude * 1000;               // first latitude
        f.gds[4] = (360 - c.westLongitude) * 1000;  // first longitude, east
        f.gds[5] = 8;
        f.gds[6] = 265000;  // the vertical meridian, 95 W
        f.gds[7] = 100000;  // 100 km
        f.gds[8] = 100000;
        f.gds[10] = 64;
        f.gds[11] = 25000;  // the tangent latitude (Lambert)
        f.gds[12] = 25000;
        for (int16_t h : {0, 6, 12}) {
            for (const char* p : {"ALAT", "UGRD", "VGRD"}) {
                if (p[0] == 'A' && h != 0) continue;
                qav::Field fl;
                fl.param = Word(p);
                fl.level = Word(p[0] == 'A' ? " SFC" : " 500");
                fl.hour = h;
                fl.values.assign(size_t(nx * ny), p[0] == 'U' ? 10.0f : p[0] == 'V' ? 0.0f : 40.0f);
                f.fields.push_back(std::move(fl));
            }
        }
        writeFixture(f, c.name);
        run(std::string("OPEN ") + c.name);
        ASSERT_EQ(griddataState().currentGridFile.IXEST, nx);
        platform::setCurrentSurface(surface.get());
        EXPECT_TRUE(trajectoryStarted(c.onTheEdge));
        EXPECT_EQ(logSince().find(kOffGrid), std::string::npos);
        EXPECT_FALSE(trajectoryStarted(c.offTheGrid));
        EXPECT_NE(logSince().find(kOffGrid), std::string::npos);
    }
}

// On a chart whose area lies across 0 E the grid is read turned; a grid point
// typed there shows its longitude as everywhere else: column 2 is 5 E.
TEST_F(GridEdge, AGridPointOfATurnedGridShowsItsLongitudeWithinTheUsualRange) {
    ASSERT_EQ(run("AREA 50.0 0.0 30.0"), 0);
    platform::setCurrentSurface(surface.get());
    ASSERT_NE(mapsState().mapProjection.seamTurn, 0);
    ASSERT_EQ(run("TEMP 500"), 0);
    ASSERT_EQ(run("SKEW X 2Y29"), 0);
    const SoundingPointRequest& pt = soundingsState().skewt.point;
    EXPECT_EQ(pt.GRDX, "    2");
    EXPECT_NEAR(pt.latitude, 50.0f, 1e-3f);
    EXPECT_NEAR(-pt.longitude, 5.0f, 1e-3f);  // held west positive
}

}  // namespace
}  // namespace kest::test
