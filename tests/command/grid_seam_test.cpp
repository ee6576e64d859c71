// A plan area across the seam of a latitude/longitude grid that goes round
// the globe, asked for as a forecaster does ("AREA", then a field): the
// retrieved grid holds the columns of both sides in order, the projection
// puts every held point where its values belong, and the chart is drawn on
// both sides of the seam. A grid that does not go round keeps its window cut
// at its edge.
//
// The fixtures' winds are an analytic field from which each point's place can
// be read back: u = (200 + lat) sin(lon), v = (200 + lat) cos(lon), lon the
// east longitude. atan2(u, v) is the longitude and hypot(u, v) - 200 the
// latitude, whatever column of the file a value came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "command/sample_fixture.h"
#include "common/test_support.h"
#include "graphics/state.h"
#include "griddata/fixtures.h"
#include "griddata/state.h"
#include "maps/projections.h"
#include "maps/state.h"
#include "settings/state.h"
#include "soundings/state.h"

namespace kest {
namespace {

constexpr double kDeg = M_PI / 180.0;

// East longitude in [0, 360).
double east(double lon) {
    double e = std::fmod(lon, 360.0);
    return e < 0.0 ? e + 360.0 : e;
}
// The difference a - b of two east longitudes, in (-180, 180].
double eastDifference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

class GridSeam : public test::SampleOnPanel {
  protected:
    void SetUp() override {
        test::SampleOnPanel::SetUp();
        // The plotted window's point limit comes from the drawing window.
        graphicsState().windowGeometry = WindowGeometry{surface->width(), surface->height()};
    }

    // A latitude/longitude grid of nx x ny points from 90 S and 0 E in steps
    // of `step` degrees, holding the analytic winds at 500 hPa and a height
    // h = 100 sin(lon + 2.5 deg) that depends on the longitude alone.
    void openWindGrid(const std::string& name, int nx, int ny, int step) {
        qav::QavFile f;
        f.version = 2;
        f.modelId = qav::modelWord("TST", 255);
        f.ixest = int16_t(nx);
        f.iynth = int16_t(ny);
        f.gds = test::latLonDescription(nx, ny, -90000, 0, step * 1000, step * 1000);
        for (const char* p : {"ALAT", "UGRD", "VGRD", "HGHT"}) {
            qav::Field fl;
            fl.param = Word(p);
            fl.level = Word(p[0] == 'A' ? " SFC" : " 500");
            fl.values.resize(size_t(nx) * size_t(ny));
            for (int j = 1; j <= ny; ++j)
                for (int i = 1; i <= nx; ++i) {
                    const double lat = -90.0 + step * (j - 1), lon = step * (i - 1) * kDeg;
                    const double value = p[0] == 'A'   ? lat
                                         : p[0] == 'U' ? (200.0 + lat) * std::sin(lon)
                                         : p[0] == 'V' ? (200.0 + lat) * std::cos(lon)
                                                       : 100.0 * std::sin(lon + 2.5 * kDeg);
                    fl.values[size_t(j - 1) * size_t(nx) + size_t(i - 1)] = float(value);
                }
            f.fields.push_back(std::move(fl));
        }
        test::writeFixture(f, name);
        ASSERT_LE(test::openNew(name), 0);
        griddataState().fieldSelection.CurrentLevelCode = Word(" 500");
        // Room for the stack's grids of up to 5000 points, the most a plan
        // view retrieves.
        stack.assign(size_t(20 * 5000), 0.0f);
    }

    // A plan area typed as a line of its own; the area set-up chose the
    // program's own panel, of which a test without a window has none.
    int area(const char* typed) {
        const int status = run(typed);
        platform::setCurrentSurface(surface.get());
        return status;
    }

    // The held field of a word at 500 hPa.
    std::vector<float> held(const char* word) {
        const int nx = mapsState().gridGeometry.NX, ny = mapsState().gridGeometry.NY;
        EXPECT_EQ(run(std::string(word) + "  500"), 0) << word;
        return std::vector<float>(stack.begin(), stack.begin() + nx * ny);
    }

    // Where the values of the held points say they lie, checked against the
    // place the projection gives each held point; the east longitudes of the
    // first and last held column (along the row nearest the equator). The
    // tolerances are those of the packing: the values keep about 1/178 of
    // the spread of their neighbour differences, 0.03 on the one-degree grid
    // and 0.14 on the five-degree one, a tenth of a grid length or less in
    // latitude or longitude.
    void expectHeldPointsInPlace(double stepDegrees, double& westmost, double& eastmost) {
        const auto u = held("UGRD"), v = held("VGRD");
        const auto& gg = mapsState().gridGeometry;
        const auto& mp = mapsState().mapProjection;
        const int nx = gg.NX, ny = gg.NY, s = gg.step;
        ASSERT_GT(nx, 2);
        ASSERT_GT(ny, 2);
        int worst = 0;
        for (int j = 1; j <= ny; ++j) {
            for (int i = 1; i <= nx; ++i) {
                const size_t k = size_t(j - 1) * size_t(nx) + size_t(i - 1);
                const double lonData = east(std::atan2(u[k], v[k]) / kDeg);
                const double latData = std::hypot(u[k], v[k]) - 200.0;
                float lat = 0.0f, lon = 0.0f;
                W3FB05(float(gg.firstColumn + i - 1) - mp.poleI, float(gg.firstRow + j - 1) - mp.poleJ,
                       mp.XMESHL, mp.ORIENT, mp.LAT1, mp.LON1, mp.TRULAT, mp.ProjectionCode, lat, lon);
                if (std::fabs(latData - lat) > 0.2 * stepDegrees ||
                    std::fabs(eastDifference(lonData, -lon)) > 0.1 * stepDegrees) {
                    if (++worst <= 5)
                        ADD_FAILURE() << "held point " << i << "," << j << " holds " << latData << " N "
                                      << lonData << " E, the projection puts it at " << lat << " N "
                                      << east(-lon) << " E";
                }
                // Along a row the columns follow one another eastward, one
                // thinned grid length apart.
                if (i > 1) {
                    const size_t w = k - 1;
                    const double lonWest = east(std::atan2(u[w], v[w]) / kDeg);
                    EXPECT_NEAR(eastDifference(lonData, lonWest), s * stepDegrees, 0.1 * stepDegrees)
                        << i << "," << j;
                }
            }
        }
        EXPECT_EQ(worst, 0);
        const size_t mid = size_t(ny / 2) * size_t(nx);
        westmost = east(std::atan2(u[mid], v[mid]) / kDeg);
        eastmost = east(std::atan2(u[mid + size_t(nx) - 1], v[mid + size_t(nx) - 1]) / kDeg);
    }

    // On a grid that goes round the globe the held window reaches across the
    // seam on either side, thinned or not, and the plan window is centred on
    // the area; an area away from the seam reads the file as it is.
    void expectAreasAcrossTheSeam(int nx, int ny, int step) {
        openWindGrid("SEAM.QAV", nx, ny, step);
        if (HasFatalFailure()) return;
        struct Area {
            const char* typed;
            double centre, extent;  // east longitude; degrees of latitude
        };
        for (const Area& a : {Area{"AREA 40N 10E 20", 10.0, 20.0}, Area{"AREA 40N 5W 20", 355.0, 20.0},
                              Area{"AREA 0N 0E 170", 0.0, 170.0}, Area{"AREA 40N 120W 20", 240.0, 20.0}}) {
            SCOPED_TRACE(a.typed);
            ASSERT_EQ(area(a.typed), 0);
            double westmost = 0.0, eastmost = 0.0;
            expectHeldPointsInPlace(step, westmost, eastmost);
            // The plan window reaches 0.665 of its height (2.35 half-extents)
            // either side: the held columns cover at least 0.4 of the extent
            // either side of the centre.
            const double reach = 0.4 * a.extent;
            EXPECT_LE(eastDifference(westmost, a.centre), -reach);
            EXPECT_GE(eastDifference(eastmost, a.centre), reach);
            // The middle of the plotted window is the centre of the area.
            const GridWindow& w = mapsState().planWindow;
            const auto& mp = mapsState().mapProjection;
            float lat = 0.0f, lon = 0.0f;
            W3FB05(0.5f * (w.XLLFT + w.XURHT) - mp.poleI, 0.5f * (w.YLLFT + w.YURHT) - mp.poleJ, mp.XMESHL,
                   mp.ORIENT, mp.LAT1, mp.LON1, mp.TRULAT, mp.ProjectionCode, lat, lon);
            EXPECT_NEAR(eastDifference(east(-lon), a.centre), 0.0, 0.01);
            // 120 W lies well inside the file's columns: nothing is turned.
            if (a.centre == 240.0) {
                EXPECT_EQ(mp.seamTurn, 0);
            }
        }
    }
};

TEST_F(GridSeam, AnAreaAcrossTheSeamOfAOneDegreeGrid) { expectAreasAcrossTheSeam(360, 181, 1); }

// The last column (360 E) repeats the first, as on the bundled sample.
TEST_F(GridSeam, AnAreaAcrossTheSeamOfAFiveDegreeGridWithTheFirstColumnRepeated) {
    expectAreasAcrossTheSeam(73, 37, 5);
}

// A grid that does not go round the globe is cut at its edge as before: the
// held window starts at its first column.
TEST_F(GridSeam, ARegionalGridKeepsItsEdge) {
    openWindGrid("REGION.QAV", 100, 181, 1);  // 0 E to 99 E
    ASSERT_EQ(area("AREA 40N 10E 20"), 0);
    EXPECT_EQ(mapsState().mapProjection.seamTurn, 0);
    EXPECT_EQ(griddataState().retrievalWindow.i1, 1);
    double westmost = 0.0, eastmost = 0.0;
    expectHeldPointsInPlace(1.0, westmost, eastmost);
    EXPECT_NEAR(westmost, 0.0, 0.01);
    EXPECT_GT(eastmost, 20.0);
}

// On the bundled sample (0 E to 360 E in 5 degree steps) the chart of an area
// across 0 E has its contours and its map on the western side too: before,
// everything west of 0 E stayed blank.
TEST_F(GridSeam, TheChartAcrossTheSeamIsDrawnOnBothSides) {
    const Colour bg = Colour(uint32_t(settingsState().colourTable.MapBackgroundColour) & 0xFFFFFFu);
    auto inkedLeft = [&] {
        // The left eighth of the panel below the title lines and above the
        // colour bar.
        long n = 0;
        for (int y = 80; y < surface->height() - 40; ++y)
            for (int x = 0; x < surface->width() / 8; ++x) n += surface->pixel(x, y) != bg;
        return n;
    };
    ASSERT_EQ(area("AREA 40N 10E 20"), 0);
    surface->clear(bg);
    ASSERT_EQ(run("HGHT  500"), 0);
    const long left = inkedLeft();
    // The same chart of an area whose window lies inside the grid, for the
    // ink a chart of this kind leaves there.
    ASSERT_EQ(area("AREA 40N 30E 20"), 0);
    surface->clear(bg);
    ASSERT_EQ(run("HGHT  500"), 0);
    const long inside = inkedLeft();
    EXPECT_GT(inside, 500);
    EXPECT_GT(left, inside / 3) << "the western side of the chart is blank";
}

// A global grid that does not repeat its first column (72 columns of 5
// degrees, the last at 355 E): the whole globe holds the first column once
// more after the last, so that the strip from 355 E to 360 E is drawn from
// the columns on both sides. Before, the held grid ended at 355 E and the
// strip stayed blank.
TEST_F(GridSeam, TheWholeGlobeOfAGridWithoutARepeatedColumnDrawsTheClosingStrip) {
    openWindGrid("GLOBE.QAV", 72, 37, 5);
    if (HasFatalFailure()) return;
    ASSERT_EQ(area("AREA 0 0 0"), 0);
    EXPECT_EQ(mapsState().mapProjection.seamTurn, 0);
    double westmost = 0.0, eastmost = 0.0;
    expectHeldPointsInPlace(5.0, westmost, eastmost);
    EXPECT_NEAR(eastDifference(westmost, 0.0), 0.0, 0.5);
    // The last held column is 360 E, the first column once more.
    EXPECT_NEAR(eastDifference(eastmost, 0.0), 0.0, 0.5);
    EXPECT_EQ(mapsState().gridGeometry.NX, 73);

    // The chart: h = 100 sin(lon + 2.5 deg), the same on every row, drawn
    // with an interval of 50. Its zero contours are the meridians 177.5 E
    // and 357.5 E (on the held points too: 355 E and 360 E hold -4.36 and
    // +4.36); the next contours lie 30 degrees away.
    ASSERT_EQ(area("AREA 0 0 0"), 0);
    const Colour bg = Colour(uint32_t(settingsState().colourTable.MapBackgroundColour) & 0xFFFFFFu);
    surface->clear(bg);
    ASSERT_EQ(run("HGHT  500 C050"), 0);
    // The share of the rows of the chart's middle half whose pixels within
    // 3 pixels of a meridian hold ink that is neither the background nor a
    // map line (magenta).
    auto contourRows = [&](double lonEast) {
        const GridWindow& w = mapsState().planWindow;
        const double x = (lonEast / 5.0 + 1.0 - w.XLLFT) / (w.XURHT - w.XLLFT) * surface->width() - 0.5;
        int rows = 0, inked = 0;
        for (int y = surface->height() / 4; y < 3 * surface->height() / 4; ++y, ++rows) {
            bool found = false;
            for (int dx = -3; dx <= 3 && !found; ++dx) {
                const int px = int(std::lround(x)) + dx;
                if (px < 0 || px >= surface->width()) continue;
                const Colour p = surface->pixel(px, y) & 0xFFFFFFu;
                const bool mapLine =
                    std::min(platform::colourRed(p), platform::colourBlue(p)) - platform::colourGreen(p) >= 100;
                found = p != bg && !mapLine;
            }
            inked += found;
        }
        return double(inked) / double(rows);
    };
    EXPECT_GT(contourRows(177.5), 0.9);
    EXPECT_GT(contourRows(357.5), 0.9) << "the strip from 355 E to 360 E is blank";
    // Between the zero contours and the next no contour passes.
    EXPECT_LT(contourRows(340.0), 0.2);
}

// Grid points are typed and shown as the file numbers them, also while the
// grid is read turned: column 72 of the sample is 355 E.
TEST_F(GridSeam, GridPointsTypedAndShownAreTheFilesOwn) {
    ASSERT_EQ(area("AREA 40N 120W 20"), 0);
    ASSERT_EQ(mapsState().mapProjection.seamTurn, 0);
    ASSERT_EQ(run("SKEW X 72 Y 27"), 0);
    const SoundingCommandStore unturned = soundingsState().skewt;
    ASSERT_GE(unturned.profile.N, 2);

    ASSERT_EQ(area("AREA 40N 10E 20"), 0);
    ASSERT_NE(mapsState().mapProjection.seamTurn, 0);
    for (const char* typed : {"SKEW X 72 Y 27", "SKEW LAT40.00N LON5.00W"}) {
        SCOPED_TRACE(typed);
        ASSERT_EQ(run(typed), 0);
        const SoundingCommandStore& turned = soundingsState().skewt;
        EXPECT_EQ(turned.point.GRDX, "   72");
        EXPECT_EQ(turned.point.GRDY, "   27");
        EXPECT_NEAR(turned.point.latitude, 40.0f, 1e-4f);
        EXPECT_NEAR(east(-turned.point.longitude), 355.0, 1e-3);
        ASSERT_EQ(turned.profile.N, unturned.profile.N);
        for (int k = 0; k < turned.profile.N; ++k) {
            const size_t l = size_t(k);
            EXPECT_EQ(turned.profile.P[l], unturned.profile.P[l]);
            EXPECT_NEAR(turned.profile.T[l], unturned.profile.T[l], 1e-4f) << turned.profile.P[l];
            EXPECT_NEAR(turned.profile.SPD[l], unturned.profile.SPD[l], 1e-3f) << turned.profile.P[l];
        }
    }
}

}  // namespace
}  // namespace kest
