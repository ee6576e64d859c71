// Wind barbs, wind arrows, arcs and circles against hand-worked geometry:
// feathers, pennants and half barbs in their slots, the calm circle, heads
// of arrows, and the wind entries of the device and application layers.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas.h"
#include "graphics/application.h"
#include "graphics/device.h"
#include "graphics/driver.h"
#include "maps/state.h"
#include "settings/state.h"

namespace kest::test {
namespace {

constexpr int32_t kStyle[3] = {1, 1, 1};
const Colour kWind = platform::rgbColour(200, 0, 0), kCalm = platform::rgbColour(0, 150, 0);

void windColours() {
    settingsState().colourTable.SymbolColours[0] = int32_t(kCalm);
    settingsState().colourTable.SymbolColours[7] = int32_t(kWind);
}

// Barb at (100, 50) with its staff pointing up (+y), size 60: spacing 10,
// feather length 20; slot j lies at (100, 110 - 10 j). A feather at 20
// degrees (right side) is the vector (19, 7), at 160 degrees (-19, 7); a
// half barb at 20 degrees is (9, 3).
struct BarbCase {
    float speed;
    int side;
    std::vector<Stroke> strokes;
};

TEST(Barb, FeathersPennantsAndHalfBarbsInTheirSlots) {
    const Stroke staff{{100, 50}, {100, 110}};
    const std::vector<BarbCase> cases = {
        {2.4f, 1, {staff}},                                         // bare staff
        {5.0f, 1, {staff, {{100, 100}, {109, 103}}}},               // half barb set in at slot 1
        {10.0f, 1, {staff, {{100, 110}, {119, 117}}}},              // full barb at the end
        {10.0f, -1, {staff, {{100, 110}, {81, 117}}}},              // the other side
        {50.0f, 1, {staff, {{100, 100}, {119, 107}, {100, 110}}}},  // pennant
        {65.0f,
         1,
         {staff, {{100, 100}, {119, 107}, {100, 110}}, {{100, 90}, {119, 97}}, {{100, 80}, {109, 83}}}},
    };
    for (const auto& c : cases) {
        Canvas cv;
        windColours();
        IBARB(100, 50, c.speed, 90.0f, c.side, kStyle, 60.0f);
        EXPECT_EQ(cv.lines(), c.strokes) << "speed " << c.speed << " side " << c.side;
        for (const auto& p : cv.surface.recorded()) EXPECT_EQ(p.colour, kWind);
    }
}

TEST(Barb, CountsAndLengtheningOfStrongWinds) {
    // 45 kt: four barbs and a half barb in 5 slots; 107.5: two pennants and
    // a barb; 145: two pennants, four barbs, a half barb, staff 3 spacings longer.
    struct Case {
        float speed;
        size_t strokes;
        Stroke staff;
    };
    for (const Case& c : {Case{45.0f, 6, {{100, 50}, {100, 110}}}, Case{107.5f, 4, {{100, 50}, {100, 110}}},
                          Case{145.0f, 8, {{100, 50}, {100, 140}}}}) {
        Canvas cv;
        IBARB(100, 50, c.speed, 90.0f, 1, kStyle, 60.0f);
        const auto lines = cv.lines();
        ASSERT_EQ(lines.size(), c.strokes) << c.speed;
        EXPECT_EQ(lines[0], c.staff) << c.speed;
    }
}

TEST(Barb, CalmCircleOnlyInsideTheWindow) {
    Canvas cv;
    windColours();
    IBARB(100, 50, 0.49f, 90.0f, 1, kStyle, 60.0f);
    const auto& rec = cv.surface.recorded();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].colour, kCalm);
    for (size_t i = 0; i < rec[0].x.size(); ++i)
        EXPECT_NEAR(std::hypot(rec[0].x[i] - 100.0, rec[0].y[i] - 50.0), 0.13 * 60.0, 0.75);
    cv.reset();
    IBARB(-1, 50, 0.0f, 90.0f, 1, kStyle, 60.0f);
    IBARB(-1, 50, 20.0f, 90.0f, 1, kStyle, 60.0f);
    EXPECT_TRUE(cv.surface.recorded().empty());
}

TEST(Barb, DeviceAndApplicationEntries) {
    // DBARB: size BarbUnit x 2.2 = 44, spacing 7.33, feather 14.67 -> (14, 5).
    Canvas cv;
    float x = 100.0f, y = 50.0f, speed = 10.0f, dir = 0.0f;
    DBARB(1, &x, &y, &speed, &dir);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{100, 50}, {100, 94}}, {{100, 94}, {114, 99}}}));
    EXPECT_EQ(kernel().BarbSize, 2.2f);

    // South of the equator the application layer puts the feathers on the
    // other side, as a negative speed does for the device layer.
    mapsState().mapProjection.ProjectionCode = Word("LTLN");
    auto drawn = [&](auto draw) {
        cv.reset();
        draw();
        return cv.lines();
    };
    const float south = -30.0f, north = 30.0f, lon = 100.0f, minus = -10.0f;
    EXPECT_EQ(drawn([&] { GBARB(1, &x, &y, &south, &lon, &speed, &dir); }),
              drawn([&] { DBARB(1, &x, &y, &minus, &dir); }));
    EXPECT_EQ(drawn([&] { GBARB(1, &x, &y, &north, &lon, &speed, &dir); }),
              drawn([&] { DBARB(1, &x, &y, &speed, &dir); }));

    // A missing wind draws nothing at all: no barb, no calm circle.
    const float missing = -9999.0f;
    EXPECT_TRUE(drawn([&] { DBARB(1, &x, &y, &missing, &dir); }).empty());
    EXPECT_TRUE(drawn([&] { GBARB(1, &x, &y, &north, &lon, &missing, &dir); }).empty());
    EXPECT_TRUE(drawn([&] { GBARB(1, &x, &y, &north, &lon, &speed, &missing); }).empty());
    EXPECT_TRUE(drawn([&] { GARRW(1, &x, &y, &north, &lon, &missing, &dir); }).empty());
    EXPECT_TRUE(drawn([&] { DARRW(1, &x, &y, &speed, &missing); }).empty());
}

TEST(Arrow, ShaftAndHeads) {
    // Speed 20, scale 3.5: shaft 35 long to (85, 100); head 10: the barbs at
    // 150 degrees either side of the tip, offsets (-8.66, -+5) -> (-9, -+5).
    Canvas cv;
    windColours();
    const int32_t open[3] = {1, 1, 1}, filled[3] = {2, 0, 0};
    IARRW(50, 100, 20.0f, 0.0f, open, 3.5f, 10.0f);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{50, 100}, {85, 100}}, {{76, 95}, {85, 100}, {76, 105}}}));
    // the filled head's tip 0.75 x 0.866 x 10 = 6.5 beyond the shaft end
    cv.reset();
    IARRW(50, 100, 20.0f, 0.0f, filled, 3.5f, 10.0f);
    const auto heads = cv.strokes(DrawnPrimitive::Polygon);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0], (Stroke{{82, 95}, {91, 100}, {82, 105}}));
    // The device layer turns the meteorological direction: a wind from the
    // west blows toward +x.
    cv.reset();
    float x = 50.0f, y = 100.0f, speed = 20.0f, dir = 270.0f;
    DARRW(1, &x, &y, &speed, &dir);
    EXPECT_EQ(cv.lines()[0], (Stroke{{50, 100}, {85, 100}}));
    for (const auto& p : cv.surface.recorded()) EXPECT_EQ(p.colour, kWind);
    // outside the window nothing
    cv.reset();
    IARRW(500, 100, 20.0f, 0.0f, open, 3.5f, 10.0f);
    EXPECT_TRUE(cv.surface.recorded().empty());
}

TEST(Arc, SegmentsTurnsAndCircles) {
    Canvas cv;
    float ends[4];
    IARC(100, 100, 10.0f, 10.0f, 2, 0.0f, 180.0f, ends, false, false);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{110, 100}, {100, 110}, {90, 100}}}));
    EXPECT_EQ((std::vector<float>(ends, ends + 4)), (std::vector<float>{110, 100, 90, 100}));
    cv.reset();
    IARC(100, 100, 10.0f, 10.0f, 0, 0.0f, 180.0f, ends, false, false);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{110, 100}, {90, 100}}}));
    // 0 to 720 degrees: one full turn, ending where it began
    cv.reset();
    IARC(100, 100, 10.0f, 10.0f, 4, 0.0f, 720.0f, ends, false, false);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{110, 100}, {100, 110}, {90, 100}, {100, 90}, {110, 100}}}));
    // a closed, filled half disc
    cv.reset();
    IARC(100, 100, 10.0f, 10.0f, 2, 0.0f, 180.0f, ends, true, true);
    EXPECT_EQ(cv.strokes(DrawnPrimitive::Polygon),
              (std::vector<Stroke>{{{110, 100}, {100, 110}, {90, 100}, {110, 100}}}));
    // a circle has at least 8 segments
    cv.reset();
    ICIRC(100, 100, 10.0f, 2);
    ASSERT_EQ(cv.lines().size(), 1u);
    EXPECT_EQ(cv.lines()[0].size(), 9u);
}

}  // namespace
}  // namespace kest::test
