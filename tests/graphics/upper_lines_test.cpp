// Lines, fronts and special symbols in the upper layers: front codes to
// pattern types and widths, special lines of width 0, plain lines, line
// buffers longer than they hold, and points from latitude and longitude.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "canvas.h"
#include "graphics/application.h"
#include "graphics/device.h"
#include "graphics/driver.h"

namespace kest::test {
namespace {

// A pattern row of one line piece longer than any line (a plain line).
void plainPattern(int row, int32_t type) {
    auto& r = kernel().SpecialLinePatternTable[size_t(row - 1)];
    r.type = type;
    r.lengths[0] = 1000000;
    r.codes[0] = 1;
}

TEST(Front, CodeGivesPatternTypeAndWidth) {
    struct Case {
        int code, type, width;
    };
    for (const Case& c :
         {Case{425, 1405, 1}, Case{775, 1700, 5}, Case{809, 1809, 1}, Case{150, 1000, 3}, Case{358, 1208, 3},
          Case{400, 1400, 1}, Case{6, 1000, 1}, Case{600, 1600, 1}, Case{989, 1900, 5}, Case{880, 1800, 5}}) {
        Canvas cv(300, 200);
        HINIT();
        kernel().clip = {0, 0, 299, 199, 1, 1};
        int32_t a, b, w, d;
        DSLINE(1, 1, 1, 2, a, b, w, d);  // device widths: the surface shows them
        plainPattern(1, c.type);
        kernel().FrontCode = c.code;
        const float x[] = {10.0f, 200.0f}, y[] = {50.0f, 50.0f};
        DFRNT(2, x, y);
        const auto& rec = cv.surface.recorded();
        ASSERT_EQ(rec.size(), 1u) << c.code;
        EXPECT_EQ(rec[0].width, c.width) << c.code;
        // the special-line attributes are as they were, width 0 included
        EXPECT_EQ(kernel().SpecialLineType, 0);
        EXPECT_EQ(kernel().SpecialLineWidth, 0);
        EXPECT_EQ(kernel().DevLineWidth, 1);
        // another type in the table: nothing drawn
        cv.reset();
        kernel().SpecialLinePatternTable[0].type = c.type + 1;
        DFRNT(2, x, y);
        EXPECT_TRUE(cv.surface.recorded().empty()) << c.code;
    }
}

TEST(SpecialLine, WidthZeroDrawsNothingAndArrowTypesKink) {
    Canvas cv;
    plainPattern(1, 9001);
    const float x[] = {10.0f, 150.0f}, y[] = {50.0f, 50.0f};
    int32_t a, b, c, d;
    float f;
    DSSPLN(9001, 0, 0, 0.0f, 0, a, b, c, f, d);
    DSPLN(2, x, y);
    EXPECT_TRUE(cv.surface.recorded().empty());
    EXPECT_EQ(kernel().SmoothDensity, 1.0f);
    DSSPLN(0, 0, 0, 0.0f, 2, a, b, c, f, d);
    DSPLN(2, x, y);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{10, 50}, {150, 50}}}));
    // type 24: the kinked arrow with an open head
    cv.reset();
    DSSPLN(24, 50, 0, 0.0f, 0, a, b, c, f, d);
    DSPLN(2, x, y);
    EXPECT_EQ(cv.lines().size(), 2u);
    EXPECT_EQ(cv.lines()[1][1], (Pt{150, 50}));
}

TEST(PlainLine, WidthThreeRoundedAndSmoothedOnceASpecialLineWasDrawn) {
    Canvas cv;
    int32_t a, b, c, d;
    DSLINE(1, 1, 1, 2, a, b, c, d);
    const float x[] = {10.5f, 60.4f, 110.5f}, y[] = {20.5f, 80.0f, 0.5f};
    kernel().SmoothType = 2;
    DLINE(3, x, y);
    EXPECT_EQ(kernel().DevLineWidth, 3);
    // not smoothed yet: SmoothDensity is still 0; halves round away from 0
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{11, 21}, {60, 80}, {111, 1}}}));
    EXPECT_EQ(cv.surface.recorded()[0].width, 3);
    cv.reset();
    kernel().SmoothDensity = 1.0f;
    DLINE(3, x, y);
    const auto lines = cv.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(lines[0].size(), 3u);
    EXPECT_EQ(lines[0].front(), (Pt{11, 21}));
    EXPECT_EQ(lines[0].back(), (Pt{111, 1}));
}

TEST(PlainLine, MorePointsThanTheBuffersHoldAreDrawnInPieces) {
    // 25,000 points: drawn in pieces that join, nothing lost, nothing
    // written past the buffers.
    Canvas cv(300, 300);
    std::vector<float> x(25000), y(25000);
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = float(20 + (i % 200));
        y[i] = float(20 + i / 100);
    }
    DLINE(int(x.size()), x.data(), y.data());
    const auto lines = cv.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().front(), (Pt{20, 20}));
    EXPECT_EQ(lines.back().back(), (Pt{int(x.back()), int(y.back())}));
    // the pieces meet: each begins where the one before ended
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i - 1].size() > 2) {
            EXPECT_EQ(lines[i].front(), lines[i - 1].back());
        }
    }
}

// A surface whose plot units are east longitude and latitude.
struct World : Canvas {
    World() : Canvas(361, 181) { surface.setUnits(-180.0, -90.0, 180.0, 90.0); }
    Pt at(double eastLon, double lat) {
        double px, py;
        surface.unitsToPixels(eastLon, lat, px, py);
        return {int(std::lround(px)), int(std::lround(py))};
    }
};

TEST(LatLonLines, RowsOfTheFrontTableProjected) {
    World w;
    // row 2 of the table: three points; longitudes west-positive, 190 is -170
    std::vector<float> table(size_t(2 * kFrontRows * kFrontPoints), 0.0f);
    const float lat[] = {10.0f, 20.0f, 30.0f}, lon[] = {100.0f, 190.0f, -40.0f};
    for (int j = 0; j < 3; ++j) {
        table[size_t(1 + kFrontRows * j)] = lat[j];
        table[size_t(kFrontRows * kFrontPoints + 1 + kFrontRows * j)] = lon[j];
    }
    GLINE(table.data(), 2, 3);
    EXPECT_EQ(w.lines(), (std::vector<Stroke>{{w.at(-100, 10), w.at(170, 20), w.at(40, 30)}}));
    EXPECT_EQ(kernel().DevLineWidth, 3);
    // fewer than two points, another row or a row out of range: nothing
    w.reset();
    GLINE(table.data(), 2, 1);
    GLINE(table.data(), 0, 3);
    GLINE(table.data(), 21, 3);
    GFRNT(table.data(), 2, 1);
    EXPECT_TRUE(w.surface.recorded().empty());
    // a front: the pattern of its code
    plainPattern(1, 1400);
    kernel().FrontCode = 400;
    GFRNT(table.data(), 2, 3);
    EXPECT_EQ(w.lines(), (std::vector<Stroke>{{w.at(-100, 10), w.at(170, 20), w.at(40, 30)}}));
}

TEST(LatLonLines, SpecialSymbolWithItsValue) {
    World w;
    graphicsState().kernel.TextSize = 1.0f;
    graphicsState().kernel.TextFont = 31;
    graphicsState().kernel.TextMode = 1;
    GINIT();
    GSCOLR(int32_t(platform::rgbColour(0, 0, 255)));
    GSSPCL(1.0f, 1);
    const float lat = 0.0f, lon = 0.0f;
    GSPCL(&lat, &lon, 1, 1032.7f, 1, 12.0f);
    // the H (special symbol 12) of size 1 x 2 x 0.75 = 1.5 per unit: its
    // uprights 4 units (6 pixels) either side of the point
    const Pt c = w.at(0, 0);
    const auto lines = w.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        Stroke{{c.first - 6, c.second - 8}, {c.first - 6, c.second + 8}}),
              lines.end());
    bool blue = false;
    for (const auto& p : w.surface.recorded()) blue = blue || p.colour == platform::rgbColour(0, 0, 255);
    EXPECT_TRUE(blue);
    // the label: a rectangle outline (text symbol 3), left-justified
    EXPECT_EQ(graphicsState().kernel.TextBorder, 211);
    EXPECT_EQ(graphicsState().kernel.TextJustification, 1);
    // the 4 digits of 1032 and the box: more strokes than the H alone
    EXPECT_GT(lines.size(), 3u + 4u);
    w.reset();
    GSPCL(&lat, &lon, 1, 1.0f, 0, 12.0f);
    EXPECT_TRUE(w.surface.recorded().empty());
}

}  // namespace
}  // namespace kest::test
