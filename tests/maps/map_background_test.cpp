// The map background: map points projected into the segment cache where
// they belong on a latitude/longitude and a polar stereographic grid, the
// line rules (thinning, the wrap break, unseen segments, the last line of a
// file), the map list, the net, the section marks, the cache writer and its
// replay, the degree labels, and the cache's life from one area to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/state.h"
#include "core/log.h"
#include "map_background_support.h"
#include "maps/plan_area.h"
#include "maps/projections.h"
#include "maps/world_map_file.h"
#include "planview/external_words.h"
#include "platform/draw_surface.h"

namespace kest {
namespace {

using test::LatLon;
constexpr double kD = 0.009 * 5000.0 * 0.1111111;  // degrees per column of the sample grid
// Moves and dots carry their pen in x (x + 1000, x + 4000) in 32-bit reals:
// their x is good to half a unit in the last place at 1000 or 4000.
constexpr double kMoveTol = 4e-5, kDotTol = 1.3e-4;

// Plot units of an earth point on the sample grid seen through the window
// columns ixw..ixe, rows iys..iyn (the edges on those columns and rows).
std::pair<double, double> samplePlot(double lat, double lonEast, int ixw, int ixe, int iys, int iyn) {
    const double col = 1.0 + std::fmod(lonEast + 360.0, 360.0) / kD;
    const double row = 1.0 + (lat + 90.0) / kD;
    return {(col - ixw) / double(ixe - ixw), (row - iys) / double(iyn - iys)};
}

class MapBackground : public ::testing::Test {
  protected:
    void SetUp() override {
        test::useSampleGrid();
        test::useWorldMap();
    }
    test::CountingPictures pictures;
    // The lines of the outline cache after projecting the window.
    std::vector<std::vector<test::CacheRecord>> outline() {
        test::projectWindow();
        auto d = test::decodeCache("QCONTEMP.OUT");
        EXPECT_TRUE(d.ended);
        EXPECT_TRUE(d.dots.empty());
        return d.lines;
    }
};

TEST_F(MapBackground, LatLonGridLinesLieWhereTheirPointsProject) {
    // 10N 20E -> 30N 40E, and 45S 170W -> 50S 175E (west-positive 170, -175).
    test::writeWorldMap("DATA/WORLD.MAP", {{{10, -20}, {30, -40}}, {{-45, 170}, {-50, -175}}});
    test::useWindow(1, 72, 1, 37);
    const auto lines = outline();
    ASSERT_EQ(lines.size(), 2u);
    const LatLon want[2][2] = {{{10, 20}, {30, 40}}, {{-45, 190}, {-50, 175}}};  // east longitudes
    for (int l = 0; l < 2; ++l) {
        ASSERT_EQ(lines[size_t(l)].size(), 2u);
        for (int k = 0; k < 2; ++k) {
            const auto [x, y] = samplePlot(want[l][k].lat, want[l][k].lon, 1, 72, 1, 37);
            EXPECT_NEAR(lines[size_t(l)][size_t(k)].x, x, k == 0 ? kMoveTol : 1e-5) << l << k;
            EXPECT_NEAR(lines[size_t(l)][size_t(k)].y, y, 1e-5) << l << k;
        }
    }
    EXPECT_EQ(mapsState().plotOriginOffset.IXEST, 72);
    EXPECT_EQ(mapsState().plotOriginOffset.IYNTH, 37);

    // Replayed on a 710 x 360 panel: pixel = plot units x size - 0.5.
    DrawSurface s(710, 360);
    s.setUnits(0, 0, 1, 1);
    s.setRecording(true);
    platform::setCurrentSurface(&s);
    DMPMAP(1, 0x0000ff);
    platform::setCurrentSurface(nullptr);
    const auto& prims = s.recorded();
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].colour, Colour(0x0000ff));
    EXPECT_NEAR(prims[0].x[0], 4.0 / 71.0 * 710 - 0.5, 710 * kMoveTol);  // 20E: column 5
    EXPECT_NEAR(prims[0].y[0], 20.0 / 36.0 * 360 - 0.5, 1e-3);           // 10N: row 21
    EXPECT_NEAR(prims[0].x[1], 8.0 / 71.0 * 710 - 0.5, 1e-3);
    EXPECT_NEAR(prims[0].y[1], 24.0 / 36.0 * 360 - 0.5, 1e-3);
}

TEST_F(MapBackground, PolarStereographicLinesLieWhereTheirPointsProject) {
    // Standard grid 27: 65 x 65, 381 km at 60N, pole at (33, 33), 80W down.
    test::useStandardGrid(27);
    test::writeWorldMap("DATA/WORLD.MAP", {{{45, 80}, {60, 80}}, {{60, 80}, {60, 170}}});
    test::useWindow(1, 65, 1, 65, 80.0f);
    const auto lines = outline();
    ASSERT_EQ(lines.size(), 2u);
    test::Proj pj("+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-80 +R=6371200 +units=m +no_defs");
    const LatLon pts[2][2] = {{{45, 80}, {60, 80}}, {{60, 80}, {60, 170}}};
    for (int l = 0; l < 2; ++l)
        for (int k = 0; k < 2; ++k) {
            double x = 0, y = 0;
            pj.forward(pts[l][k].lat, -pts[l][k].lon, x, y);
            const double i = 33.0 + x / 381000.0, j = 33.0 + y / 381000.0;
            EXPECT_NEAR(lines[size_t(l)][size_t(k)].x, (i - 1.0) / 64.0, k == 0 ? kMoveTol : 2e-5) << l << k;
            EXPECT_NEAR(lines[size_t(l)][size_t(k)].y, (j - 1.0) / 64.0, 2e-5) << l << k;
        }
    // By hand: 45N on the 80W meridian lies R (1 + sin 60) cos 45 / (1 + sin 45)
    // = 4924.6 km = 12.925 grid lengths below the pole.
    EXPECT_NEAR(lines[0][0].x, 0.5, kMoveTol);
    EXPECT_NEAR(lines[0][0].y, (33.0 - 12.9255 - 1.0) / 64.0, 1e-4);
    // 170W, 90 degrees west of the 80W meridian, lies left of the pole.
    EXPECT_NEAR(lines[1][1].y, 0.5, 1e-5);
    EXPECT_LT(lines[1][1].x, 0.5);
}

TEST_F(MapBackground, WideAreasKeepOnePointInThinAndTheLineEnds) {
    // The whole globe spans 180 degrees of latitude: THIN = 3. A line of ten
    // points along 20E keeps points 1, 4, 7 and 10 of its record.
    std::vector<LatLon> line;
    for (int k = 0; k < 10; ++k) line.push_back({double(k), -20.0});
    test::writeWorldMap("DATA/WORLD.MAP", {line});
    test::useWindow(1, 72, 1, 37);
    const auto lines = outline();
    ASSERT_EQ(lines.size(), 1u);
    std::vector<double> lats;
    for (const auto& c : lines[0]) lats.push_back(std::round((c.y * 36.0) * kD - 90.0));
    EXPECT_EQ(lats, (std::vector<double>{0, 3, 6, 9}));
}

TEST_F(MapBackground, LinesBreakAtTheSeamAndWhereTheyCannotBeSeen) {
    // Rows 10..28 (45S..45N: THIN 1), all columns (0E..355E).
    test::useWindow(1, 72, 10, 28);
    // 10E -> 350E jumps across the picture: not joined; 350E -> 340E is drawn.
    test::writeWorldMap("DATA/WORLD.MAP", {{{0, -10}, {0, 10}, {0, 20}}});
    auto lines = outline();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_NEAR(lines[0][0].x, samplePlot(0, 350, 1, 72, 10, 28).first, kMoveTol);
    EXPECT_NEAR(lines[0][1].x, samplePlot(0, 340, 1, 72, 10, 28).first, 1e-5);

    // A smaller window: columns 20..40, rows 15..25.
    test::useWindow(20, 40, 15, 25);
    const double lon30 = (30 - 1) * kD;  // east longitude of column 30
    test::writeWorldMap("DATA/WORLD.MAP", {
                                              {{-60, -lon30}, {60, -lon30}},     // below to above: not drawn
                                              {{70, -lon30}, {80, -lon30 - 5}},  // both above: not drawn
                                              {{0, -lon30}, {0, -lon30 - 55}},  // one end inside: drawn whole
                                              {{-10, -lon30 - 10}, {10, -lon30 - 10}}  // inside: drawn
                                          });
    lines = outline();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0][0].x, 0.5, kMoveTol);
    EXPECT_NEAR(lines[0][1].x, 1.05, 1e-5);  // column 41, beyond the right edge
    EXPECT_NEAR(lines[1][0].x, 0.6, kMoveTol);
}

TEST_F(MapBackground, TheLastLineOfAFileIsDrawn) {
    test::useWindow(1, 72, 10, 28);
    // Ending with a pen-up mark before the end mark.
    test::writeWorldMap("DATA/WORLD.MAP", {{{0, -10}, {10, -20}}});
    EXPECT_EQ(outline().size(), 1u);
    // One full record of 250 points along the equator and no mark at all:
    // lines of at most 249 points, the second going on from the first's last
    // point, and drawn although the file ends under it.
    std::vector<test::RawPair> pairs;
    for (int k = 0; k < 250; ++k) pairs.push_back({0, -100 - k});
    test::writeMapPairs("DATA/WORLD.MAP", pairs);
    const auto lines = outline();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 249u);
    ASSERT_EQ(lines[1].size(), 2u);
    EXPECT_NEAR(lines[1][0].x, lines[0][248].x, kMoveTol);
    EXPECT_NEAR(lines[1][1].x, samplePlot(0, 34.9, 1, 72, 10, 28).first, 1e-5);
}

TEST_F(MapBackground, EmptyMissingAndBadMapFilesDrawNoOutlineButTheNet) {
    test::useWindow(1, 72, 10, 28);
    // Only the end mark: an outline cache with only its end record.
    test::writeMapPairs("DATA/WORLD.MAP", {{6666, 0}});
    test::projectWindow();
    auto rec = test::readCache("QCONTEMP.OUT");
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_TRUE(test::isEnd(rec[0]));

    // A missing file: log line, message box (answered at once), net drawn.
    test::useWorldMap("DATA\\NOSUCH.MAP");
    test::projectWindow();
    EXPECT_NE(core::logContents().find("ERROR - MAPFILE DATA\\NOSUCH.MAP NOT FOUND"), std::string::npos);
    EXPECT_NE(core::logContents().find("ERROR - MAPFILE NOT FOUND"), std::string::npos);  // the message box
    rec = test::readCache("QCONTEMP.OUT");
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_FALSE(test::decodeCache("QCONLTLN.OUT").dots.empty());

    // Garbage after a good line: the good line is drawn, the rest is not.
    test::useWorldMap();
    std::vector<test::RawPair> pairs;
    test::appendLine(pairs, {{0, -10}, {10, -20}});
    pairs.push_back({31000, 7});
    pairs.push_back({-20000, 12});
    test::writeMapPairs("DATA/WORLD.MAP", pairs);
    EXPECT_EQ(outline().size(), 1u);
    EXPECT_NE(core::logContents().find("IS NOT A MAP POINT"), std::string::npos);
}

TEST_F(MapBackground, TheMapListGivesTheHighResolutionFiles) {
    test::useWindow(1, 72, 10, 28);
    auto& flags = settingsState().settingsStore.mapSourceFlags;
    auto& sel = settingsState().settingsStore.mapFileSelection;
    auto writeList = [](const std::string& name, const std::vector<LatLon>& line) {
        std::vector<test::RawPair> pairs;
        test::appendLine(pairs, line, true);
        test::endMap(pairs, true);
        test::writeMapPairs(name, pairs, true);
    };
    writeList("DATA/HIRES/A.MAP", {{1.23, -4.56}, {2.34, -5.67}});
    writeList("DATA/B.MAP", {{-1.5, -10.25}, {-2.5, -11.25}});
    test::writeText("USER/MAPFILE.DAT", "  HIRES\\A.MAP\nB.MAP\n");

    // The high-resolution bit: both files in the list form.
    flags.WorldMapFlag = false;
    flags.HighResolutionMapFlag = true;
    auto lines = outline();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0][0].x, samplePlot(1.23, 4.56, 1, 72, 10, 28).first, kMoveTol);
    EXPECT_NEAR(lines[0][0].y, samplePlot(1.23, 4.56, 1, 72, 10, 28).second, 1e-5);
    EXPECT_NEAR(lines[1][1].y, samplePlot(-2.5, 11.25, 1, 72, 10, 28).second, 1e-5);
    EXPECT_EQ(core::trimRight(sel.MapFileName), "DATA\\B.MAP");  // the last file opened

    // Neither bit: the files are opened, nothing is read.
    flags.HighResolutionMapFlag = false;
    EXPECT_TRUE(outline().empty());

    // The one-shot override reads USER\<name>.DAT once.
    test::writeText("USER/ALT.DAT", "B.MAP\n");
    flags.HighResolutionMapFlag = true;
    flags.ListOverrideFlag = true;
    flags.ListOverrideName = "ALT ";
    EXPECT_EQ(outline().size(), 1u);
    EXPECT_FALSE(flags.ListOverrideFlag);
    EXPECT_EQ(flags.ListOverrideName, "    ");
    EXPECT_EQ(outline().size(), 2u);

    // No list: the world map from now on.
    std::filesystem::remove(test::scratchDir() / "USER/MAPFILE.DAT");
    test::writeWorldMap("DATA/WORLD.MAP",
                        {{{0, -10}, {10, -20}}, {{0, -30}, {10, -40}}, {{0, -50}, {10, -60}}});
    EXPECT_EQ(outline().size(), 3u);
    EXPECT_NE(core::logContents().find(" ****ERROR OPENING MAPFILE"), std::string::npos);
    EXPECT_TRUE(flags.WorldMapFlag);
    EXPECT_EQ(sel.MapFileName, core::fmtA("DATA\\WORLD.MAP", 80));
}

TEST(MapFileList, LinesAreLeftAdjustedBelowTheDataFolder) {
    test::writeText("USER/MAPFILE.DAT", "   COAST.MAP\n\nRIVERS.MAP  \n");
    std::vector<std::string> list;
    int count = -1, status = -1;
    MAPFILEREAD(list, 80, count, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(list[0], core::fmtA("DATA\\COAST.MAP", 80));
    EXPECT_EQ(list[1], core::fmtA("DATA\\", 80));  // a blank line is taken as it comes
    EXPECT_EQ(list[2], core::fmtA("DATA\\RIVERS.MAP", 80));
    std::filesystem::remove(test::scratchDir() / "USER/MAPFILE.DAT");
    MAPFILEREAD(list, 80, count, status);
    EXPECT_EQ(status, 1);
}

// The net: every dot lies on a parallel or a meridian of the net spacing.
TEST_F(MapBackground, NetDotsLieOnTheGraticule) {
    struct Case {
        const char* name;
        int grid;  // 0: the sample grid
        int ixw, ixe, iys, iyn;
        float flon;
        int net;
    };
    const Case cases[] = {
        {"lat/lon, 60 degrees", 0, 30, 50, 19, 31, 165.0f, 10},
        {"lat/lon, 30 degrees", 0, 30, 40, 25, 31, 170.0f, 5},
        {"polar stereographic", 27, 10, 56, 10, 56, 80.0f, 20},
    };
    test::writeMapPairs("DATA/WORLD.MAP", {{6666, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.grid == 0)
            test::useSampleGrid();
        else
            test::useStandardGrid(c.grid);
        test::useWindow(c.ixw, c.ixe, c.iys, c.iyn, c.flon);
        test::projectWindow();
        const auto d = test::decodeCache("QCONLTLN.OUT");
        ASSERT_TRUE(d.ended);
        ASSERT_GT(d.dots.size(), 50u);
        std::set<long> parallels, meridians;
        for (const auto& dot : d.dots) {
            const float gi = float(c.ixw) + dot.x * float(c.ixe - c.ixw);
            const float gj = float(c.iys) + dot.y * float(c.iyn - c.iys);
            float lat = 0, lon = 0;
            test::gridToEarth(gi, gj, lat, lon);
            if (lat > 89.9f) continue;  // at the pole no longitude can be told
            // Distance in grid lengths from the nearest parallel and meridian
            // of the net: a dot's x is good to 1.3E-4 of the width.
            const float p = float(std::round(lat / c.net) * c.net),
                        m = float(std::round(lon / c.net) * c.net);
            float pi = 0, pj = 0, mi = 0, mj = 0;
            test::earthToGrid(p, lon, pi, pj);
            test::earthToGrid(lat, m, mi, mj);
            const bool onParallel = std::hypot(pi - gi, pj - gj) < 0.01f;
            const bool onMeridian = std::hypot(mi - gi, mj - gj) < 0.01f;
            EXPECT_TRUE(onParallel || onMeridian) << lat << " " << lon;
            if (onParallel && !onMeridian) parallels.insert(std::lround(lat));
            if (onMeridian) meridians.insert(std::lround(test::lonDiff(lon, 0.0)));
        }
        EXPECT_GE(parallels.size(), 2u);
        EXPECT_GE(meridians.size(), 2u);
        EXPECT_FALSE(d.lines.empty());  // the degree labels
    }
}

TEST(MapNetFor, SpacingThinningAndLabelRules) {
    struct Case {
        float minLat, maxLat, minLon, maxLon;
        MapNet want;
    };
    const Case cases[] = {
        // 60 degrees: 10-degree net, labels on latitudes ending in 5.
        {20, 80, -30, 30, {10, 1, 1, 10, 5, 10, -40, 90, 40}},
        // 30 degrees: 5-degree net, label modulus 10, phase 3.
        {30, 60, 90, 120, {5, 1, 1, 10, 3, 25, 85, 65, 125}},
        // 100 degrees: 20-degree net, THIN 2, dots every 2 degrees.
        {-10, 90.01f, -180.01f, 180.01f, {20, 2, 2, 20, 10, -20, -180, 90, 180}},
        // The globe: 30-degree net, THIN 3.
        {-90.01f, 90.01f, -180.01f, 180.01f, {30, 3, 3, 30, 15, -90, -180, 90, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLat - c.minLat);
        const MapNet n = maps::mapNetFor(c.minLat, c.maxLat, c.minLon, c.maxLon);
        EXPECT_EQ(n.NET, c.want.NET);
        EXPECT_EQ(n.THIN, c.want.THIN);
        EXPECT_EQ(n.STEP, c.want.STEP);
        EXPECT_EQ(n.LABMOD, c.want.LABMOD);
        EXPECT_EQ(n.LABPHASE, c.want.LABPHASE);
        EXPECT_EQ(n.south, c.want.south);
        EXPECT_EQ(n.west, c.want.west);
        EXPECT_EQ(n.north, c.want.north);
        EXPECT_EQ(n.east, c.want.east);
    }
    // Whatever the spacing, the net reaches past the window on every side.
    for (float span : {30.0f, 60.0f, 100.0f, 125.0f}) {
        for (float lo = -89.0f; lo + span <= 90.0f; lo += 0.7f) {
            const MapNet n = maps::mapNetFor(lo, lo + span, lo, lo + span);
            EXPECT_LE(float(n.south), lo) << span << " " << lo;
            EXPECT_LE(float(n.west), lo) << span << " " << lo;
            EXPECT_GE(float(n.north), std::fmin(lo + span, 90.0f)) << span << " " << lo;
            EXPECT_GE(float(n.east), std::fmin(lo + span, 180.0f)) << span << " " << lo;
        }
    }
}

TEST_F(MapBackground, SectionMarksAndTheBackgroundPicture) {
    mapsState().MapBackgroundRefreshFlag = 0;  // the first background has been stored
    test::writeMapPairs("DATA/WORLD.MAP", {{6666, 0}});
    test::useWindow(1, 72, 10, 28);
    // A stale mark cache of an earlier run is not replayed for this area.
    test::writeText("QCONTEMP.XST", std::string(16, '\1'));
    test::projectWindow();
    auto rec = test::readCache("QCONTEMP.XST");
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_TRUE(test::isEnd(rec[0]));
    EXPECT_EQ(pictures.transfers, 0);

    auto& sec = mapsState().sectionAndDisplayState;
    sec.CrossSectionEndPoints = {10.0f, -20.0f, 30.0f, -40.0f};
    sec.TimeSectionPoint = {0.0f, -50.0f};
    sec.SectionChangeSwitch = 1;
    planview::displayModeChar() = 'X';
    test::projectWindow();
    rec = test::readCache("QCONTEMP.XST");
    ASSERT_EQ(rec.size(), 11u);
    const auto a = samplePlot(10, 20, 1, 72, 10, 28), b = samplePlot(30, 40, 1, 72, 10, 28),
               c = samplePlot(0, 50, 1, 72, 10, 28);
    EXPECT_NEAR(rec[0].x, a.first + 1000.0, kMoveTol);  // move
    EXPECT_NEAR(rec[0].y, a.second, 1e-5);
    EXPECT_NEAR(rec[1].x, b.first, 1e-5);  // draw
    EXPECT_NEAR(rec[1].y, b.second, 1e-5);
    const double tips[4][2] = {{0, -0.012}, {0, 0.012}, {-0.008, 0}, {0.008, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(rec[size_t(2 + 2 * k)].x, c.first + tips[k][0] + 1000.0, kMoveTol) << k;
        EXPECT_NEAR(rec[size_t(2 + 2 * k)].y, c.second + tips[k][1], 1e-5) << k;
        EXPECT_NEAR(rec[size_t(3 + 2 * k)].x, c.first, 1e-5) << k;
        EXPECT_NEAR(rec[size_t(3 + 2 * k)].y, c.second, 1e-5) << k;
    }
    EXPECT_TRUE(test::isEnd(rec[10]));
    // The section change asked for the background picture once.
    EXPECT_EQ(pictures.transfers, 1);
    EXPECT_EQ(sec.SectionChangeSwitch, 0);
    EXPECT_EQ(planview::displayModeChar(), 'M');
    test::projectWindow();
    EXPECT_EQ(pictures.transfers, 1);
    // A changed map or grid asks for it every time until it is cleared.
    mapsState().MapBackgroundRefreshFlag = -1;
    test::projectWindow();
    QCNMP1(0, 0, 0, 0);  // no window: only the picture
    EXPECT_EQ(pictures.transfers, 3);
}

TEST(MapCache, WriterAndReplay) {
    // Pen 0 first in mode 2 opens the net cache and writes a dot.
    planview::mapPlotMode() = 2;
    PLOTMP(0.5f, 0.6f, 3);  // not pen 0: nothing is open, the call is dropped
    PLOTMP(0.5f, 0.6f, 0);
    PLOTMP(0.1f, 0.2f, -3);
    PLOTMP(0.3f, 0.4f, 2);
    PLOTMP(0.7f, 0.8f, 0);  // pen 0 after the first record draws
    PLOTMP(0.0f, 0.0f, 999);
    auto rec = test::readCache("QCONLTLN.OUT");
    ASSERT_EQ(rec.size(), 5u);
    EXPECT_FLOAT_EQ(rec[0].x, 4000.5f);
    EXPECT_FLOAT_EQ(rec[1].x, 1000.1f);
    EXPECT_FLOAT_EQ(rec[2].x, 0.3f);
    EXPECT_FLOAT_EQ(rec[3].x, 0.7f);
    EXPECT_TRUE(test::isEnd(rec[4]));
    EXPECT_EQ(mapsState().mapCacheWriter.count, -1);

    // Mode 1 opens with a pen of 1 or more, mode 3 with a negative pen.
    planview::mapPlotMode() = 1;
    PLOTMP(0.2f, 0.2f, 0);
    EXPECT_EQ(mapsState().mapCacheWriter.count, -1);
    planview::mapPlotMode() = 3;
    PLOTMP(0.2f, 0.2f, 3);
    EXPECT_EQ(mapsState().mapCacheWriter.count, -1);
    PLOTMP(0.2f, 0.2f, -3);
    PLOTMP(0.3f, 0.3f, 2);
    PLOTMP(0.0f, 0.0f, 999);
    EXPECT_EQ(test::readCache("QCONTEMP.XST").size(), 3u);

    // Replay: draws, moves, dots; records below -190 skipped; the end record
    // ends it.
    ByteWriter w;
    for (float v :
         {1000.1f, 0.2f, 0.3f, 0.4f, -200.0f, 0.5f, 4000.5f, 0.6f, 0.7f, 0.8f, 9.9e20f, 9.9e20f, 0.9f, 0.9f})
        w.f32(v);
    test::writeText("QCONTEMP.OUT", std::string(w.bytes.begin(), w.bytes.end()));
    DrawSurface s(100, 100);
    s.setUnits(0, 0, 1, 1);
    s.setRecording(true);
    platform::setCurrentSurface(&s);
    DMPMAP(1, 0x123456);
    DMPMAP(3, 0x123456);   // no cache file: nothing
    DMPMAP(17, 0x123456);  // no such cache: nothing
    const auto prims = s.recorded();
    platform::setCurrentSurface(nullptr);
    ASSERT_EQ(prims.size(), 2u);
    ASSERT_EQ(prims[0].x.size(), 2u);
    EXPECT_NEAR(prims[0].x[0], 9.5, 100 * kMoveTol);
    EXPECT_NEAR(prims[0].y[0], 19.5, 1e-4);
    EXPECT_NEAR(prims[0].x[1], 29.5, 1e-4);
    EXPECT_NEAR(prims[0].y[1], 39.5, 1e-4);
    EXPECT_NEAR(prims[1].x.front(), 49.5, 100 * kDotTol);  // the dot, then the line from it
    EXPECT_NEAR(prims[1].y.front(), 59.5, 1e-4);
    EXPECT_NEAR(prims[1].x.back(), 69.5, 1e-4);
    EXPECT_NEAR(prims[1].y.back(), 79.5, 1e-4);
    for (const auto& p : prims) EXPECT_EQ(p.colour, Colour(0x123456));

    // A cache whose first record is the end record draws nothing.
    w.bytes.clear();
    w.f32(9.9e20f);
    w.f32(9.9e20f);
    w.f32(0.5f);
    w.f32(0.5f);
    test::writeText("QCONTEMP.OUT", std::string(w.bytes.begin(), w.bytes.end()));
    s.clearRecorded();
    platform::setCurrentSurface(&s);
    DMPMAP(1, 0);
    EXPECT_TRUE(s.recorded().empty());
    platform::setCurrentSurface(nullptr);
}

TEST(MapCache, AReaderGetsWhatTheFileHoldsNow) {
    const auto writeNet = [] {
        planview::mapPlotMode() = 2;
        PLOTMP(0.5f, 0.6f, 0);
        PLOTMP(0.7f, 0.8f, 2);
        PLOTMP(0.0f, 0.0f, 999);
    };
    const std::filesystem::path file = core::mapPath("QCONLTLN.OUT");

    // The first reader after the writer, and every later one, get the file.
    writeNet();
    std::vector<uint8_t> written, read;
    ASSERT_TRUE(core::readWholeFile(file, written));
    ASSERT_EQ(written.size(), 3u * 8u);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(maps::readMapCache(0, read));
        EXPECT_EQ(read, written);
    }

    // Written again, then changed in place straight away, to the same size
    // (as a copy over it would): the reader gets the new bytes.
    writeNet();
    std::string changed(written.begin(), written.end());
    changed[9] = char(changed[9] ^ 0x40);
    test::writeText("QCONLTLN.OUT", changed);
    ASSERT_TRUE(maps::readMapCache(0, read));
    EXPECT_EQ(std::string(read.begin(), read.end()), changed);

    // Written again and then removed: there is no cache.
    writeNet();
    std::filesystem::remove(file);
    EXPECT_FALSE(maps::readMapCache(0, read));
    EXPECT_TRUE(read.empty());
}

TEST(DegreeLabels, Texts) {
    struct Case {
        float value;
        int kind;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, 2, "        0"},     {180.0f, 2, "      180"}, {-180.0f, 1, "      180"},
        {-100.4f, 2, "     100E"},  {100.0f, 2, "     100W"}, {45.5f, 1, "      46N"},
        {-45.0f, 1, "      45S"},   {190.0f, 2, "     170E"}, {359.6f, 2, "        0"},
        {-3700.0f, 1, "     100S"}, {5.0f, 1, "       5N"},
    };
    for (const Case& c : cases) EXPECT_EQ(maps::degreeLabelText(c.value, c.kind), c.text) << c.value;
}

TEST(DegreeLabels, StrokesOfTheNetFont) {
    planview::mapPlotMode() = 2;
    PLOTMP(0.0f, 0.0f, 0);
    PLDGMP(0.5f, 0.5f, 0.0f, 0.01f, 2, 1);    // "0"
    PLDGMP(0.2f, 0.3f, 45.5f, 0.002f, 1, 1);  // "46N", advance raised to 0.005
    PLOTMP(0.0f, 0.0f, 999);
    const auto d = test::decodeCache("QCONLTLN.OUT");
    // After the opening dot: "0" (five points), "4" (five), "6" (five), "N"
    // (four), each a line that starts with a move.
    ASSERT_EQ(d.lines.size(), 4u);
    const double c = 0.01, x0 = 0.5 - c / 2, base = 0.5 - 0.165 * c;
    const double zero[5][2] = {{0, 8}, {4, 8}, {4, 0}, {0, 0}, {0, 8}};
    ASSERT_EQ(d.lines[0].size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(d.lines[0][size_t(k)].x, x0 + zero[k][0] * 0.15 * c, k == 0 ? kMoveTol : 1e-6) << k;
        EXPECT_NEAR(d.lines[0][size_t(k)].y, base + zero[k][1] * 0.165 * c, 1e-6) << k;
    }
    // "46N": three characters from 0.2 - 1.5 C, the N moved on by 0.0225 C.
    const double c2 = 0.005, start = 0.2 - 1.5 * c2;
    EXPECT_NEAR(d.lines[1][0].x, start + 0 * 0.15 * c2, kMoveTol);                         // 4: M(0,8)
    EXPECT_NEAR(d.lines[2][0].x, start + c2 + 0 * 0.15 * c2, kMoveTol);                    // 6: M(0,8)
    EXPECT_NEAR(d.lines[3][0].x, start + 2 * c2 + 0.0225 * c2 + 6 * 0.15 * c2, kMoveTol);  // N: M(6,8)
    EXPECT_NEAR(d.lines[3][1].x, start + 2 * c2 + 0.0225 * c2 + 6 * 0.15 * c2, 1e-6);      // N: D(6,0)
    EXPECT_NEAR(d.lines[3][0].y, 0.3 - 0.165 * c2 + 8 * 0.165 * c2, 1e-6);
    EXPECT_EQ(d.lines[3].size(), 4u);
}

// The cache belongs to the plan area: it is rebuilt when the area changes,
// left alone by the plots in between, and the same area gives the same cache.
TEST_F(MapBackground, TheCacheFollowsThePlanArea) {
    test::installShipped("DATA/WORLD.MAP");
    int st = 0;
    SETQCN(50.0f, 10.0f, 40.0f, st);
    const auto read = [] {
        return test::readText(test::scratchDir() / "QCONTEMP.OUT") +
               test::readText(test::scratchDir() / "QCONLTLN.OUT");
    };
    const std::string first = read();
    ASSERT_GT(first.size(), 8000u);
    DrawSurface s(200, 150);
    s.setUnits(0, 0, 1, 1);
    platform::setCurrentSurface(&s);
    DUMPMP();
    DMPMAP(1, 0);
    DMPMAP(0, 0);
    platform::setCurrentSurface(nullptr);
    EXPECT_EQ(pictures.reloads, 1);
    EXPECT_EQ(read(), first);
    SETQCN(-30.0f, -150.0f, 40.0f, st);
    const std::string second = read();
    EXPECT_NE(second, first);
    SETQCN(50.0f, 10.0f, 40.0f, st);
    EXPECT_EQ(read(), first);
}

// The shipped world map on each of the four projections: every point drawn
// to in the outline cache is a point of the map file, where the grid puts it.
TEST_F(MapBackground, TheWorldMapOnEachProjection) {
    test::installShipped("DATA/WORLD.MAP");
    std::set<std::pair<int, int>> filePoints;
    {
        MapFileReader r;
        ASSERT_TRUE(r.open("DATA\\WORLD.MAP", MapFileForm::World));
        std::vector<MapFilePoint> pts;
        while (r.nextRecord(pts))
            for (const auto& p : pts) {
                const int ilon = int(std::lround(p.lon * 10));
                filePoints.insert({int(std::lround(p.lat * 10)), ilon == -1800 ? 1800 : ilon});
            }
    }
    for (int grid : {0, 27, 211, 204}) {
        SCOPED_TRACE(grid);
        if (grid == 0)
            test::useSampleGrid();
        else
            test::useStandardGrid(grid);
        int st = 0;
        SETQCN(0.0f, 0.0f, 0.0f, st);  // the grid's middle, the distance from the grid
        const auto d = test::decodeCache("QCONTEMP.OUT");
        ASSERT_TRUE(d.ended);
        size_t points = 0, inside = 0, matched = 0;
        const GridWindow& w = mapsState().planWindow;
        for (const auto& line : d.lines) {
            EXPECT_GE(line.size(), 2u);
            EXPECT_LE(line.size(), 249u);
            for (size_t k = 1; k < line.size(); ++k) {  // the draws (moves are coarser)
                const auto& c = line[k];
                ++points;
                if (c.x >= 0 && c.x <= 1 && c.y >= 0 && c.y <= 1) ++inside;
                float lat = 0, lon = 0;
                test::gridToEarth(w.XLLFT + c.x * (w.XURHT - w.XLLFT), w.YLLFT + c.y * (w.YURHT - w.YLLFT),
                                  lat, lon);
                const double l = test::lonDiff(lon, 0.0);
                const int ilat = int(std::lround(lat * 10)), ilon = int(std::lround(l * 10));
                if (std::fabs(lat * 10 - ilat) < 0.05 && std::fabs(l * 10 - ilon) < 0.05 &&
                    filePoints.count({ilat, ilon == -1800 ? 1800 : ilon}))
                    ++matched;
            }
        }
        EXPECT_GT(inside, 1000u);
        EXPECT_EQ(matched, points);
        EXPECT_GT(test::decodeCache("QCONLTLN.OUT").dots.size(), 100u);
    }
}

}  // namespace
}  // namespace kest
