// The view of the map selection panels: the net's spacing, the zoom and pan
// steps, the view box on the sample's 5-degree grid, and the outline file.
#include <gtest/gtest.h>

#include "command/history.h"
#include "command/sample_fixture.h"
#include "core/binio.h"
#include "maps/map_background.h"
#include "maps/map_select_view.h"
#include "maps/state.h"
#include "platform/draw_surface.h"

namespace kest::test {
namespace {

using maps::SelectView;
using maps::ViewButton;

TEST(MapSelectView, NetSpacingFollowsTheLatitudeRange) {
    struct Case {
        float range;
        int SP, TH, DS, LM, LP;
    };
    for (const Case c : {Case{39.9f, 5, 1, 1, 10, 3}, Case{40.0f, 10, 1, 1, 10, 5},
                         Case{100.0f, 20, 2, 2, 20, 10}, Case{150.0f, 30, 3, 3, 30, 15}}) {
        const auto n = maps::netParameters(c.range);
        EXPECT_EQ(std::vector<int>({n.SP, n.TH, n.DS, n.LM, n.LP}),
                  std::vector<int>({c.SP, c.TH, c.DS, c.LM, c.LP}))
            << c.range;
    }
}

TEST(MapSelectView, ZoomAndPanSteps) {
    SelectView v;
    v.FLAT = 85.0f;
    v.BLOWUP = 3.0f;
    maps::stepView(ViewButton::ZoomIn, v);
    EXPECT_FLOAT_EQ(v.BLOWUP, 0.5f);
    maps::stepView(ViewButton::ZoomIn, v);
    EXPECT_FLOAT_EQ(v.BLOWUP, -2.0f);
    for (float expected : {87.5f, 90.0f, 90.0f}) {
        maps::stepView(ViewButton::PanUp, v);
        EXPECT_FLOAT_EQ(v.FLAT, expected);
    }
    v.BLOWUP = 30.0f;
    v.FLON = 100.0f;
    maps::stepView(ViewButton::PanLeft, v);  // west: longitudes are west-positive
    EXPECT_FLOAT_EQ(v.FLON, 115.0f);
    maps::stepView(ViewButton::ZoomOut, v);
    EXPECT_FLOAT_EQ(v.BLOWUP, 45.0f);
}

class MapSelectOnSample : public SampleOnPanel {};

TEST_F(MapSelectOnSample, TheBoxReachesFurtherNorthThanSouth) {
    SelectView v;
    v.FLAT = 40.0f;
    v.FLON = 100.0f;
    v.BLOWUP = 30.0f;
    maps::layOutView(v);
    float xc = 0.0f, yc = 0.0f;
    maps::earthToGrid(40.0f, 100.0f, xc, yc);
    // 5-degree rows: 1.35 x 15 degrees north is 4.05 rows, 15 south is 3.
    EXPECT_NEAR(v.box.YURHT - yc, 4.05f, 1e-4f);
    EXPECT_NEAR(yc - v.box.YLLFT, 3.0f, 1e-4f);
    // 1.33 times as wide as high.
    EXPECT_NEAR(v.box.XURHT - v.box.XLLFT, 1.33f * 7.05f, 1e-3f);
    EXPECT_FLOAT_EQ(mapsState().mapSelectTransform.ctransoWindow.YURHT, v.box.YURHT);
}

TEST_F(MapSelectOnSample, TheFirstPassCentresOnTheGridAndAnUnsetDistanceIsTheDefault) {
    SelectView v;  // FLAT 999, BLOWUP 0
    maps::layOutView(v);
    // The sample's rows run from 90 S to 90 N: its centre row is the
    // equator; the default distance is the 37 rows of 5 degrees from the
    // lower edge of row 1 to the upper edge of row 37 (185 degrees) times
    // the width ratio 72 / 36 and 0.6382979.
    EXPECT_NEAR(v.FLAT, 0.0f, 1e-4f);
    EXPECT_NEAR(v.BLOWUP, 185.0f * 2.0f * 0.6382979f, 0.01f);
    // A zoom below zero asks for the default again.
    SelectView w;
    w.FLAT = 40.0f;
    w.BLOWUP = -2.0f;
    maps::layOutView(w);
    EXPECT_NEAR(w.BLOWUP, v.BLOWUP, 1e-3f);
}

// A world-form record: pairs of tenths of degrees, the rest of the record
// filled with the end mark.
std::vector<uint8_t> record(const std::vector<std::pair<int, int>>& points, bool endMarkFirst = false) {
    ByteWriter w;
    if (endMarkFirst) {
        w.i16(6666);
        w.i16(0);
    }
    for (auto [lat, lon] : points) {
        w.i16(int16_t(lat));
        w.i16(int16_t(lon));
    }
    while (w.bytes.size() < 1000) {
        w.i16(6666);
        w.i16(0);
    }
    return w.bytes;
}

TEST_F(MapSelectOnSample, ARecordStartingWithTheEndMarkEndsTheOutlineAndTheLastLineIsDrawn) {
    std::string file;
    for (const auto& r : {record({{400, 1000}, {420, 980}}), record({{440, 960}, {5460, 940}}),
                          record({}, true), record({{300, 1000}, {310, 1010}})})
        file.append(r.begin(), r.end());
    writeText("DATA/TEST.MAP", file);
    SelectView v;
    v.FLAT = 40.0f;
    v.FLON = 100.0f;
    v.BLOWUP = 30.0f;
    maps::layOutView(v);
    bool opened = false;
    const auto lines = maps::outlinePolylines(v, "DATA\\TEST.MAP", opened);
    ASSERT_TRUE(opened);
    // One line of four points across the two records (the fourth ends it);
    // the record after the end mark is not read.
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 4u);
    float x = 0.0f, y = 0.0f, px = 0.0f, py = 0.0f;
    maps::earthToGrid(46.0f, 94.0f, x, y);
    maps::gridToPane(v, x, y, px, py);
    EXPECT_NEAR(lines[0][3].first, px, 1e-5f);
    EXPECT_NEAR(lines[0][3].second, py, 1e-5f);
    // Pane units: the centre lies half way across, three parts of 7.05 up.
    EXPECT_NEAR(lines[0][0].first, 0.5f, 1e-4f);
    EXPECT_NEAR(lines[0][0].second, 3.0f / 7.05f, 1e-4f);
}

TEST_F(MapSelectOnSample, TheShippedOutlineDrawsInsideTheView) {
    installShipped("DATA/WRLD1.MAP");
    SelectView v;
    v.FLAT = 40.0f;
    v.FLON = 100.0f;
    v.BLOWUP = 30.0f;
    maps::layOutView(v);
    int lines = 0, dots = 0, inside = 0;
    EXPECT_TRUE(maps::drawSelectView(v, "DATA\\WRLD1.MAP", [&](float px, float py, int pen) {
        if (pen == 2) ++lines;
        if (pen == 4) ++dots;
        if (px >= 0 && px <= 1 && py >= 0 && py <= 1) ++inside;
    }));
    EXPECT_GT(lines, 100);
    EXPECT_GT(dots, 50);
    EXPECT_GT(inside, 100);
}

// The pane's pen: lines, moves and dots in pane units; a pen-0 point opens
// a series with a dot; points far off the pane or unset are dropped; 999
// closes the series.
TEST(MapSelectPen, LinesMovesDotsAndDroppedPoints) {
    DrawSurface s(100, 100);
    s.setUnits(0, 0, 1, 1);
    s.setRecording(true);
    platform::setCurrentSurface(&s);
    PLOTMAPSELECT(0.2f, 0.2f, 0);  // opens the series: a dot
    EXPECT_EQ(mapsState().MapSelectSeriesCount, 1);
    PLOTMAPSELECT(0.2f, 0.8f, 3);
    PLOTMAPSELECT(0.8f, 0.8f, -2);    // the sign of the pen is dropped
    PLOTMAPSELECT(-200.0f, 0.5f, 2);  // far off the pane
    PLOTMAPSELECT(1e21f, 1e21f, 3);   // unset
    PLOTMAPSELECT(0.5f, 2e20f, 3);    // a move to no height
    PLOTMAPSELECT(0.8f, 0.2f, 2);     // goes on from the last point drawn
    EXPECT_EQ(mapsState().MapSelectSeriesCount, 7);
    PLOTMAPSELECT(999.0f, 999.0f, 999);
    EXPECT_EQ(mapsState().MapSelectSeriesCount, -1);
    const auto prims = s.recorded();
    platform::setCurrentSurface(nullptr);
    ASSERT_EQ(prims.size(), 2u);
    // Recorded in pixels from the lower left: the dot at (0.2, 0.2).
    EXPECT_NEAR(prims[0].x.front(), 20.0, 1.0);
    EXPECT_NEAR(prims[0].y.front(), 20.0, 1.0);
    // The line from (0.2, 0.8) over (0.8, 0.8) down to (0.8, 0.2).
    ASSERT_EQ(prims[1].x.size(), 3u);
    EXPECT_NEAR(prims[1].x[0], 20.0, 1.0);
    EXPECT_NEAR(prims[1].y[0], 80.0, 1.0);
    EXPECT_NEAR(prims[1].x[1], 80.0, 1.0);
    EXPECT_NEAR(prims[1].y[1], 80.0, 1.0);
    EXPECT_NEAR(prims[1].x[2], 80.0, 1.0);
    EXPECT_NEAR(prims[1].y[2], 20.0, 1.0);
}

// The net's degree labels are drawn through the pane's pen, on the pane, and
// the series is closed after the pass.
TEST_F(MapSelectOnSample, TheNetIsLabelledOnThePane) {
    installShipped("DATA/WRLD1.MAP");
    SelectView v;
    v.FLAT = 40.0f;
    v.FLON = 100.0f;
    v.BLOWUP = 30.0f;
    maps::layOutView(v);
    DrawSurface pane(711, 500);
    pane.setUnits(0, 0, 1, 1);
    pane.setRecording(true);
    DrawSurface* const panel = platform::currentSurface();
    platform::setCurrentSurface(&pane);
    maps::drawSelectView(v, "DATA\\WRLD1.MAP", [](float, float, int) {});
    platform::setCurrentSurface(panel);
    const auto prims = pane.recorded();
    // Labels of a few strokes each for the meridians and parallels in view.
    EXPECT_GT(prims.size(), 10u);
    for (const auto& p : prims)
        for (size_t k = 0; k < p.x.size(); ++k) {
            EXPECT_GT(p.x[k], -0.05 * 711);
            EXPECT_LT(p.x[k], 1.05 * 711);
            EXPECT_GT(p.y[k], -0.05 * 500);
            EXPECT_LT(p.y[k], 1.05 * 500);
        }
    EXPECT_EQ(mapsState().MapSelectSeriesCount, -1);
}

}  // namespace
}  // namespace kest::test
