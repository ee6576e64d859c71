// The hodograph frame, scale, wind placement, rings, labels, markers, means
// and trace on a 1000 x 700 pane (frame 50/50/600/650, centre (325, 350)).
// A wind of s knots from d degrees lies at centre + s (550/range) (-sin d, -cos d).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "diagram_pane.h"
#include "soundings/hodograph.h"
#include "soundings/state.h"

namespace kest {
namespace {

using test::DiagramPane;
using test::packed;

const Colour kRings = platform::rgbColour(201, 2, 2);
Colour layerColour(int k) { return platform::rgbColour(100 + k, 50, 50); }

struct Profile {
    std::vector<float> z, dir, spd;
    int n() const { return int(z.size()); }
};

void draw(const Profile& p, float outermost, float rmDir = -9999.0f, float rmSpd = -9999.0f) {
    DRAW_HODO(p.z.data(), p.dir.data(), p.spd.data(), p.n(), rmDir, rmSpd, -9999.0f, -9999.0f, -9999.0f,
              -9999.0f, outermost);
}

std::vector<DrawnPrimitive> rings(DiagramPane& pane) {
    std::vector<DrawnPrimitive> out;
    for (const auto& p : pane.drawn(DrawnPrimitive::Polyline, kRings))
        if (p.x.size() == 361) out.push_back(p);
    return out;
}

TEST(HodographFrame, LaidOutInTheStandardPane) {
    DiagramPane pane;
    soundings::setUpHodographFrame();
    const HodographFrame& f = soundingsState().hodographFrame;
    EXPECT_EQ(f.left, 50);
    EXPECT_EQ(f.bottom, 50);
    EXPECT_EQ(f.right, 600);
    EXPECT_EQ(f.top, 650);
}

TEST(HodographScale, RangeIntervalAndRingsByOutermostSpeed) {
    struct Case {
        float outermost;
        int range, interval, rings;
    } const cases[] = {
        {40.0f, 80, 5, 16},    // rings 5 ... 80
        {50.0f, 100, 5, 20},   // exactly 50 keeps interval 5
        {50.5f, 101, 10, 10},  // rings 10 ... 100
        {60.0f, 120, 10, 12},  // the manual case: rings 10 ... 120
    };
    for (const Case& c : cases) {
        DiagramPane pane;
        soundings::setUpHodographFrame();
        draw(Profile{}, c.outermost);
        const HodographFrame& f = soundingsState().hodographFrame;
        EXPECT_EQ(f.speedRange, c.range) << c.outermost;
        EXPECT_EQ(f.ringInterval, c.interval) << c.outermost;
        const auto r = rings(pane);
        ASSERT_EQ(int(r.size()), c.rings) << c.outermost;
        // The ring of the outermost speed touches the frame's side edges.
        const int outer = int(std::lround(c.outermost)) / c.interval - 1;
        if (c.outermost == std::trunc(c.outermost) && int(c.outermost) % c.interval == 0) {
            EXPECT_EQ(std::lround(r[size_t(outer)].x[270]), 600) << c.outermost;
            EXPECT_EQ(std::lround(r[size_t(outer)].x[90]), 50) << c.outermost;
        }
    }
}

TEST(HodographScale, ManualRangeIsKnots) {
    DiagramPane pane;
    auto& s = settingsState().settingsStore.soundingDisplaySettings;
    s.HodoAutoRangeFlag = 0;
    s.HodoManualRange = 60;
    const float spd[] = {10.0f, 90.0f};
    EXPECT_EQ(soundings::hodographOutermostSpeed(spd, 2), 60.0f);
    s.HodoAutoRangeFlag = 1;
    EXPECT_EQ(soundings::hodographOutermostSpeed(spd, 2), 90.0f);
    const float calm[] = {0.0f, -9999.0f};
    EXPECT_EQ(soundings::hodographOutermostSpeed(calm, 2), 0.0f);
}

TEST(HodographPlacement, WindsAroundTheCentre) {
    DiagramPane pane;
    soundings::setUpHodographFrame();
    soundingsState().hodographFrame.speedRange = 80;
    struct Case {
        float dir, spd;
        int x, y;
    } const cases[] = {
        {270.0f, 40.0f, 600, 350},  // from the west: right edge at the centre's height
        {180.0f, 20.0f, 325, 487},  // from the south: straight above (350 + 137.5)
        {90.0f, 20.0f, 187, 350},   // from the east: straight left (325 - 137.5)
        {0.0f, 0.0f, 325, 350},
    };
    for (const Case& c : cases) {
        int32_t x, y;
        HODO_TO_PIX(c.dir, c.spd, x, y);
        EXPECT_EQ(x, c.x) << c.dir;
        EXPECT_EQ(y, c.y) << c.dir;
    }
}

TEST(HodographDiagram, ZeroRangeDrawsAxesOnly) {
    DiagramPane pane;
    soundings::setUpHodographFrame();
    pane.surface.clearRecorded();
    const Profile calm{{100, 1000}, {0, 0}, {0, 0}};
    draw(calm, 0.0f, 270.0f, 10.0f);
    const auto lines = pane.drawn(DrawnPrimitive::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::lround(lines[0].x[0]), 325);  // vertical axis
    EXPECT_EQ(std::lround(lines[1].y[0]), 350);  // horizontal axis
    EXPECT_TRUE(pane.drawn(DrawnPrimitive::Marker).empty());
    EXPECT_TRUE(pane.drawn(DrawnPrimitive::Text).empty());
    EXPECT_EQ(soundingsState().hodographScale.meanSpd, -9999.0f);
}

TEST(HodographDiagram, RingLabelsAndMarkersStayInTheFrame) {
    DiagramPane pane;
    soundings::setUpHodographFrame();
    const Profile p{{500, 1500, 2500}, {270, 270, 270}, {10, 20, 40}};
    // Right-mover 10 m/s from 270 (19.425 kt): inside. Nothing else is given.
    draw(p, 40.0f, 270.0f, 10.0f);
    const auto labels = pane.drawn(DrawnPrimitive::Text, kRings);
    EXPECT_EQ(labels.size(), 32u);  // rings 5 ... 40 on four axes; 45 ... 80 lie outside
    for (const auto& t : labels) {
        EXPECT_GE(t.x[0], 50.0);
        EXPECT_LE(t.x[0], 600.0);
        EXPECT_GE(t.y[0], 50.0);
        EXPECT_LE(t.y[0], 650.0);
    }
    // Markers: mean wind, the 30/75 and 15/85 motions, the right-mover.
    const auto markers = pane.drawn(DrawnPrimitive::Marker, kRings);
    ASSERT_EQ(markers.size(), 4u);
    EXPECT_EQ(std::lround(markers[3].x[0]), 458);  // 325 + 19.425 x 6.875
    EXPECT_EQ(std::lround(markers[3].y[0]), 350);
}

TEST(HodographMeans, WeightedMeanWindAndStormMotions) {
    struct Case {
        const char* name;
        Profile p;
        float meanDir, meanSpd, dir3075, spd3075, dir1585, spd1585;
    };
    // Two levels, 10 kt from 270 (u 10) and 20 kt from 180 (v 20), weights 1
    // and 2: u = 10/3, v = 40/3, speed 13.744, from 194.04 degrees. A third
    // level above 6 km, 30 kt from 270 with weight 3, joins the whole-profile
    // mean only: u = 100/6, v = 40/6, speed 17.951, from 270 - atan(0.4).
    const Case cases[] = {
        {"mean 350 turned past north",
         {{500, 1500, 2500}, {350, 350, 350}, {20, 20, 20}},
         350.0f,
         20.0f,
         20.0f,
         15.0f,
         5.0f,
         17.0f},
        {"level weights",
         {{500, 1500}, {270, 180}, {10, 20}},
         194.036f,
         13.744f,
         224.036f,
         10.308f,
         209.036f,
         11.682f},
        {"above 6 km left out of the motions",
         {{500, 1500, 7000}, {270, 180, 270}, {10, 20, 30}},
         248.199f,
         17.951f,
         224.036f,
         10.308f,
         209.036f,
         11.682f},
    };
    for (const Case& c : cases) {
        DiagramPane pane;
        soundings::setUpHodographFrame();
        draw(c.p, 40.0f);
        const HodographScale& s = soundingsState().hodographScale;
        EXPECT_NEAR(s.meanDir, c.meanDir, 0.02f) << c.name;
        EXPECT_NEAR(s.meanSpd, c.meanSpd, 0.01f) << c.name;
        EXPECT_NEAR(s.motion3075Dir, c.dir3075, 0.02f) << c.name;
        EXPECT_NEAR(s.motion3075Spd, c.spd3075, 0.01f) << c.name;
        EXPECT_NEAR(s.motion1585Dir, c.dir1585, 0.02f) << c.name;
        EXPECT_NEAR(s.motion1585Spd, c.spd1585, 0.01f) << c.name;
    }
}

TEST(HodographTrace, BandLabelsFollowTheFirstLevelOfEachBand) {
    // Label strokes are drawn one pixel wide in the band's colour; the trace
    // three pixels wide.
    auto labelStrokes = [](DiagramPane& pane, int band) {
        int n = 0;
        for (const auto& p : pane.drawn(DrawnPrimitive::Polyline, layerColour(band)))
            if (p.width != 3) ++n;
        return n;
    };
    {
        DiagramPane pane;
        soundings::setUpHodographFrame();
        draw(Profile{{2999, 3000, 3001}, {270, 260, 250}, {10, 15, 20}}, 40.0f);
        EXPECT_GT(labelStrokes(pane, 0), 0);  // "SFC" at the first level
        EXPECT_GT(labelStrokes(pane, 1), 0);  // "3KM" at 3001 m
        // Segments take the colour of their upper end: 3000 m is in the lowest band.
        int lowest = 0, second = 0;
        for (const auto& p : pane.drawn(DrawnPrimitive::Polyline))
            if (p.width == 3) (p.colour == layerColour(0) ? lowest : second) += 1;
        EXPECT_EQ(lowest, 1);
        EXPECT_EQ(second, 1);
    }
    {
        DiagramPane pane;
        soundings::setUpHodographFrame();
        draw(Profile{{3500, 5000}, {270, 260}, {10, 15}}, 40.0f);
        EXPECT_EQ(labelStrokes(pane, 0), 0);  // no "SFC"
        EXPECT_GT(labelStrokes(pane, 1), 0);
    }
}

TEST(HodographDiagram, MissingLevelsLeaveTheTrace) {
    DiagramPane pane;
    soundings::setUpHodographFrame();
    const float missingKnots = -9999.0f * 1.9425f;
    draw(Profile{{500, 1000, 1500, 2000}, {270, -9999, 250, 240}, {10, 15, missingKnots, 20}}, 40.0f);
    int segments = 0;
    for (const auto& p : pane.drawn(DrawnPrimitive::Polyline))
        if (p.width == 3) ++segments;
    EXPECT_EQ(segments, 1);  // levels 1 and 4 only
}

}  // namespace
}  // namespace kest
