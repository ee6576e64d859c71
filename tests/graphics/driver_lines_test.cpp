// Driver layer: clipping, polylines, dashes, widths, fills and the kinked
// arrow, checked against hand-worked pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "canvas.h"
#include "graphics/device.h"
#include "graphics/driver.h"

namespace kest::test {
namespace {

struct ClipCase {
    const char* what;
    DeviceClipWindow window;
    int x1, y1, x2, y2;
    bool visible;
    int cx1, cy1, cx2, cy2;
};

TEST(Clip, SegmentsAgainstTheWindow) {
    const DeviceClipWindow w{0, 0, 100, 100, 1, 1};
    const ClipCase cases[] = {
        {"wholly left", w, -10, 10, -5, 50, false, 0, 0, 0, 0},
        {"wholly above", w, 10, 120, 90, 101, false, 0, 0, 0, 0},
        {"inside", w, 10, 10, 90, 90, true, 10, 10, 90, 90},
        {"on the edges", w, 0, 0, 100, 100, true, 0, 0, 100, 100},
        // left end first: y = 20 + 30*70/160 = 33.125 -> 33; then the right
        // end from (0,33): y = 33 + 100*57/130 = 76.85 -> 77
        {"crossing left and right", w, -30, 20, 130, 90, true, 0, 33, 100, 77},
        // left edge first: y = 120 - 20*50/100 = 110, still above; then the
        // top: x = 0 + (100-110)*80/(70-110) = 20
        {"left and above", w, -20, 120, 80, 70, true, 20, 100, 80, 70},
        // y = 0 + 1*5/2 = 2.5 rounds to 3
        {"half up", {0, 0, 10, 10, 1, 1}, -1, 0, 1, 5, true, 0, 3, 1, 5},
        // x = -5 + 1*5/2 = -2.5 rounds to -3
        {"half down", {-10, 0, 10, 10, 1, 1}, -5, -1, 0, 1, true, -3, 0, 0, 1},
        // far outside coordinates do not overflow: y = 50 exactly
        {"huge", w, -2000000000, 50, 2000000000, 50, true, 0, 50, 100, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kernel().clip = c.window;
        int32_t a, b, cc, d;
        bool visible = true;
        ICLIP(c.x1, c.y1, c.x2, c.y2, a, b, cc, d, visible);
        EXPECT_EQ(visible, c.visible);
        if (c.visible) {
            EXPECT_EQ((std::vector<int>{a, b, cc, d}), (std::vector<int>{c.cx1, c.cy1, c.cx2, c.cy2}));
        }
    }
}

TEST(Clip, DownwardWindowClipsAsItsMirror) {
    // The same window stated with y growing downward (sy = -1) on mirrored
    // coordinates gives the mirrored result.
    const DeviceClipWindow up{0, 0, 100, 100, 1, 1}, down{0, 0, 100, -100, 1, -1};
    const int segs[][4] = {
        {-30, 20, 130, 90}, {-20, 120, 80, 70}, {50, -50, 50, 150}, {-10, -10, -5, 50}, {5, 5, 200, 7}};
    for (const auto& s : segs) {
        int32_t a1, b1, c1, d1, a2, b2, c2, d2;
        bool v1, v2;
        kernel().clip = up;
        ICLIP(s[0], s[1], s[2], s[3], a1, b1, c1, d1, v1);
        kernel().clip = down;
        ICLIP(s[0], -s[1], s[2], -s[3], a2, b2, c2, d2, v2);
        EXPECT_EQ(v1, v2);
        if (v1) {
            EXPECT_EQ((std::vector<int>{a1, -b1, c1, -d1}), (std::vector<int>{a2, b2, c2, d2}));
        }
    }
}

// Sets a software line type and width through the device layer.
void lineAttributes(int type, int typeMode, int width, int widthMode) {
    int32_t a, b, c, d;
    DSLINE(type, typeMode, width, widthMode, a, b, c, d);
}

TEST(Dashes, DotPatternGapsAndDots) {
    Canvas cv;
    DINIT();
    lineAttributes(7, 1, 1, 2);  // pattern (8, -4), dash scale 4
    const int32_t x[] = {0, 100}, y[] = {10, 10};
    ILINE(2, x, y);
    // dash 32, gap 8, dot, gap 8, dash 32, gap 8, dot, gap 8, dash to the end
    EXPECT_EQ(cv.lines(),
              (std::vector<Stroke>{{{0, 10}, {32, 10}}, {{48, 10}, {80, 10}}, {{96, 10}, {100, 10}}}));
    EXPECT_EQ(cv.dots(), (std::set<Pt>{{40, 10}, {88, 10}}));
}

TEST(Dashes, OddPatternRestartsWithADashAndRunsRestartThePattern) {
    Canvas cv;
    DINIT();
    kernel().LinePatternTable[5] = {5, 2, 3, 0, 0, 0, 0, 0};
    lineAttributes(5, 1, 1, 2);  // dash 20, gap 8, dash 12, then dash 20 again
    const int32_t x[] = {0, 100}, y[] = {10, 10};
    ILINE(2, x, y);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{0, 10}, {20, 10}},
                                               {{28, 10}, {40, 10}},
                                               {{40, 10}, {60, 10}},
                                               {{68, 10}, {80, 10}},
                                               {{80, 10}, {100, 10}}}));

    // A line that leaves the window and comes back: each visible run starts
    // at the start of the pattern (pattern 3: dash 16, gap 16).
    cv.reset();
    kernel().clip = {0, 0, 100, 100, 1, 1};
    lineAttributes(3, 1, 1, 2);
    const int32_t px[] = {10, 150, 150, 10}, py[] = {50, 50, 60, 60};
    ILINE(4, px, py);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{10, 50}, {26, 50}},
                                               {{42, 50}, {58, 50}},
                                               {{74, 50}, {90, 50}},
                                               {{100, 60}, {84, 60}},
                                               {{68, 60}, {52, 60}},
                                               {{36, 60}, {20, 60}}}));
}

TEST(Dashes, SolidForTypeOneOrDeviceTypes) {
    Canvas cv;
    DINIT();
    const int32_t x[] = {0, 50, 50}, y[] = {10, 10, 60};
    lineAttributes(7, 2, 1, 2);  // the device draws line types itself
    ILINE(3, x, y);
    lineAttributes(1, 1, 1, 2);  // type 1 in software mode
    ILINE(3, x, y);
    EXPECT_EQ(cv.lines(),
              (std::vector<Stroke>{{{0, 10}, {50, 10}, {50, 60}}, {{0, 10}, {50, 10}, {50, 60}}}));
}

TEST(Dashes, UndecodedPatternDrawsSolidInsteadOfHanging) {
    Canvas cv;
    kernel().DevLineType = 3;  // no pattern decoded yet
    kernel().DevLineTypeMode = 1;
    const int32_t x[] = {0, 50}, y[] = {10, 10};
    ILINE(2, x, y);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{0, 10}, {50, 10}}}));
}

// Pixels of the single-pixel strokes by row.
std::map<int, std::vector<int>> rows(const std::set<Pt>& dots) {
    std::map<int, std::vector<int>> out;
    for (const auto& [x, y] : dots) out[y].push_back(x);
    return out;
}

TEST(Widths, OffsetStrokesAndRoundEnds) {
    Canvas cv;
    DINIT();
    struct Case {
        int width;
        int x1, y1, x2, y2;
        std::vector<Stroke> lines;
        std::map<int, std::vector<int>> endRows;
    };
    const Case cases[] = {
        // width 3, flat: one stroke each side; ends: row 0 with e = round(1.5) = 2,
        // pixels x .. x+1
        {3,
         10,
         50,
         30,
         50,
         {{{10, 50}, {30, 50}}, {{10, 49}, {30, 49}}, {{10, 51}, {30, 51}}},
         {{50, {10, 11, 30, 31}}}},
        // width 4, steep: the extra stroke on the +x side; ends rows y and y-1
        // (e = 2 and round(sqrt 3) = 2)
        {4,
         50,
         10,
         50,
         30,
         {{{50, 10}, {50, 30}}, {{51, 10}, {51, 30}}, {{52, 10}, {52, 30}}, {{49, 10}, {49, 30}}},
         {{9, {50, 51}}, {10, {50, 51}}, {29, {50, 51}}, {30, {50, 51}}}},
        // width 4, flat: the extra stroke on the -y side
        {4,
         10,
         50,
         30,
         50,
         {{{10, 50}, {30, 50}}, {{10, 49}, {30, 49}}, {{10, 48}, {30, 48}}, {{10, 51}, {30, 51}}},
         {{49, {10, 11, 30, 31}}, {50, {10, 11, 30, 31}}}},
        // width 5, flat: two strokes each side; ends rows -1..1: e = 2, 3, 2
        {5,
         10,
         50,
         30,
         50,
         {{{10, 50}, {30, 50}},
          {{10, 49}, {30, 49}},
          {{10, 48}, {30, 48}},
          {{10, 51}, {30, 51}},
          {{10, 52}, {30, 52}}},
         {{49, {10, 11, 30, 31}}, {50, {9, 10, 11, 12, 29, 30, 31, 32}}, {51, {10, 11, 30, 31}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        cv.reset();
        lineAttributes(1, 1, c.width, 1);
        const int32_t x[] = {c.x1, c.x2}, y[] = {c.y1, c.y2};
        ILINE(2, x, y);
        EXPECT_EQ(cv.lines(), c.lines);
        EXPECT_EQ(rows(cv.dots()), c.endRows);
    }
}

TEST(Widths, DotOfWidthFiveIsADiscOfFiveRows) {
    Canvas cv;
    DINIT();
    lineAttributes(1, 1, 5, 1);
    const int32_t x[] = {40, 40}, y[] = {40, 40};
    IDRAW(2, x, y);
    // rows -2..2: e = round(sqrt(6.25 - k*k)) = 2, 2, 3, 2, 2 (and the base dot)
    const std::map<int, std::vector<int>> expected{{38, {38, 39, 40, 41, 42}},
                                                   {39, {38, 39, 40, 41, 42}},
                                                   {40, {37, 38, 39, 40, 41, 42, 43}},
                                                   {41, {38, 39, 40, 41, 42}},
                                                   {42, {38, 39, 40, 41, 42}}};
    EXPECT_EQ(rows(cv.dots()), expected);
    EXPECT_TRUE(cv.lines().empty());
}

TEST(Widths, DeviceWidthIsDrawnOnceAtFullWidth) {
    Canvas cv;
    DINIT();
    lineAttributes(1, 1, 3, 2);  // the device draws the width
    const int32_t x[] = {10, 30}, y[] = {50, 50};
    ILINE(2, x, y);
    const auto& rec = cv.surface.recorded();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].width, 3);
    // With emulated widths every stroke is thin.
    cv.reset();
    lineAttributes(1, 1, 3, 1);
    ILINE(2, x, y);
    for (const auto& p : cv.surface.recorded()) EXPECT_EQ(p.width, 1);
}

TEST(Thinning, RepeatsAndStraightRunsAreDropped) {
    Canvas cv;
    DINIT();
    const int32_t x[] = {0, 0, 10, 20, 30, 30, 30, 30}, y[] = {0, 0, 0, 0, 0, 10, 20, 20};
    IDRAW(8, x, y);
    ASSERT_EQ(cv.surface.recorded().size(), 1u);
    // move to (0,0), then lines through the thinned points (0,0), (30,0), (30,20)
    const auto& p = cv.surface.recorded()[0];
    EXPECT_EQ(p.x, (std::vector<double>{0, 0, 30, 30}));
    EXPECT_EQ(p.y, (std::vector<double>{0, 0, 0, 20}));
}

TEST(Fill, TriangleCrossingTheWindowIsFilledAsTheClippedHexagon) {
    Canvas cv;
    kernel().clip = {0, 0, 100, 100, 1, 1};
    IGrColourN(platform::rgbColour(0, 0, 255));
    const int32_t x[] = {50, 140, -40}, y[] = {-40, 90, 90};
    IFILL(3, x, y);
    // edge A-B enters at (78,0) (x = 50 + 40*90/130 = 77.7) and leaves at
    // (100,32) (y = 22*90/62 = 31.9); B-C runs along y = 90; C-A enters at
    // (0,32) (y = 90 - 40*130/90 = 32.2) and leaves at (22,0) (x = 32*50/72 = 22.2)
    EXPECT_EQ(cv.strokes(DrawnPrimitive::Polygon),
              (std::vector<Stroke>{{{78, 0}, {100, 32}, {100, 90}, {0, 90}, {0, 32}, {22, 0}}}));
    EXPECT_EQ(cv.surface.pixel(50, 50), platform::rgbColour(0, 0, 255));
    EXPECT_EQ(cv.surface.pixel(5, 5), platform::rgbColour(255, 255, 255));     // corner cut off
    EXPECT_EQ(cv.surface.pixel(120, 80), platform::rgbColour(255, 255, 255));  // outside the window
}

TEST(Fill, EnclosingPolygonFillsTheWindowAndOutsideOneNothing) {
    Canvas cv;
    kernel().clip = {0, 0, 100, 100, 1, 1};
    IGrColourN(platform::rgbColour(255, 0, 0));
    const int32_t ox[] = {120, 150, 150}, oy[] = {120, 120, 150};
    IFILL(3, ox, oy);
    EXPECT_TRUE(cv.strokes(DrawnPrimitive::Polygon).empty());
    const int32_t x[] = {-50, 150, 150, -50}, y[] = {-50, -50, 150, 150};
    IFILL(4, x, y);
    EXPECT_EQ(cv.strokes(DrawnPrimitive::Polygon),
              (std::vector<Stroke>{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}));
    EXPECT_EQ(cv.surface.pixel(0, 0), platform::rgbColour(255, 0, 0));
    EXPECT_EQ(cv.surface.pixel(100, 100), platform::rgbColour(255, 0, 0));
    EXPECT_EQ(cv.surface.pixel(101, 50), platform::rgbColour(255, 255, 255));
}

TEST(Kink, StraightBelowTwentyFivePixelsKinkedFromThere) {
    Canvas cv;
    auto& k = kernel();
    k.SpecialLineType = 24;
    // 24 pixels: straight shaft; head at +-135 degrees, 25 pixels: (56,32), (56,68)
    const int32_t x24[] = {50, 60, 74}, y24[] = {50, 10, 50};
    IKINK(3, x24, y24);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{50, 50}, {74, 50}}, {{56, 32}, {74, 50}, {56, 68}}}));
    // 25 pixels: kink at K = (63,50) with d = (18,-18); the head follows the
    // direction from K - d = (45,68) to the end: atan2(-18, 30)
    cv.reset();
    const int32_t x25[] = {50, 75}, y25[] = {50, 50};
    IKINK(2, x25, y25);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{50, 50}, {81, 32}, {45, 68}, {75, 50}},
                                               {{51, 44}, {75, 50}, {69, 74}}}));
    // type 25: shaft ends short of the tip by 0.707 s and the head is filled
    cv.reset();
    k.SpecialLineType = 25;
    k.FillSize = 3.0f;
    IKINK(2, x25, y25);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{50, 50}, {81, 32}, {45, 68}, {60, 59}}}));
    EXPECT_EQ(cv.strokes(DrawnPrimitive::Polygon), (std::vector<Stroke>{{{51, 44}, {75, 50}, {69, 74}}}));
    EXPECT_EQ(k.FillSize, 3.0f);  // fill attributes restored
    // equal end points draw nothing
    cv.reset();
    const int32_t xs[] = {50, 50}, ys[] = {50, 50};
    IKINK(2, xs, ys);
    EXPECT_TRUE(cv.surface.recorded().empty());
}

TEST(SpecialLine, RunsAreClippedAndLongInputsCapped) {
    Canvas cv;
    kernel().clip = {0, 0, 100, 100, 1, 1};
    // a pattern of one line piece longer than any run: a plain line
    auto& row = kernel().SpecialLinePatternTable[0];
    row.type = 9001;
    row.lengths[0] = 1000000;
    row.codes[0] = 1;
    kernel().SpecialLineType = 9001;
    const int32_t x[] = {-50, 50, 150}, y[] = {50, 50, 50};
    ISPLN(3, x, y);
    // (the middle point of the straight run is thinned away)
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{0, 50}, {100, 50}}}));
    // more points than the line buffers hold: only the first 10,000 are taken
    cv.reset();
    std::vector<int32_t> lx(12000), ly(12000, 20);
    for (size_t i = 0; i < lx.size(); ++i) lx[i] = int32_t(i % 2 == 0 ? 10 : 90);
    ly[11000] = 80;  // a point beyond the capacity that would show
    ISPLN(12000, lx.data(), ly.data());
    for (const auto& s : cv.lines())
        for (const auto& p : s) EXPECT_EQ(p.second, 20);
}

TEST(NoSurface, DrawingWithoutASurfaceIsDropped) {
    platform::setCurrentSurface(nullptr);
    HINIT();
    kernel().clip = {0, 0, 100, 100, 1, 1};
    const int32_t x[] = {0, 50, 50}, y[] = {0, 0, 50};
    ILINE(3, x, y);
    IFILL(3, x, y);
    SUCCEED();
}

}  // namespace
}  // namespace kest::test
