// The pattern walker of special lines: fitting repeats to a run, line
// pieces and gaps, pips on their side and in their front colours, reversed
// runs, end arrowheads, and runs that restart after clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "graphics/device.h"
#include "graphics/driver.h"
#include "graphics/state.h"

namespace kest::test {
namespace {

const Colour kCold = platform::rgbColour(0, 0, 255), kWarm = platform::rgbColour(255, 0, 0),
             kOccluded = platform::rgbColour(145, 44, 238);

// Puts a pattern into row `row` (1-based) of the table and makes its type
// the current special-line type.
void pattern(int row, int32_t type, std::vector<int32_t> lengths, std::vector<int32_t> codes,
             std::vector<int32_t> attributes = {}) {
    auto& r = kernel().SpecialLinePatternTable[size_t(row - 1)];
    r.type = type;
    std::copy(lengths.begin(), lengths.end(), r.lengths.begin());
    std::copy(codes.begin(), codes.end(), r.codes.begin());
    std::copy(attributes.begin(), attributes.end(), r.attributes.begin());
    kernel().SpecialLineType = type;
}

void frontColours() {
    graphicsState().frontPatternState.colours = {0, 0, int32_t(kCold), int32_t(kWarm), int32_t(kOccluded), 0};
}

void run(std::vector<int32_t> x, std::vector<int32_t> y) { IPATLN(int(x.size()), x.data(), y.data()); }

TEST(PatternLine, RepeatsFitTheRunByStretchingLinesAndGaps) {
    // Lines of 10 and gaps of 5 units (x 2 pixels) over 100 pixels: 3
    // repeats of 30, stretched by 10 / 6 each: lines 21.67, gaps 11.67.
    Canvas cv(400, 200);
    pattern(1, 9001, {10, 5}, {1, 0});
    run({0, 100}, {100, 100});
    EXPECT_EQ(cv.lines(),
              (std::vector<Stroke>{{{0, 100}, {22, 100}}, {{33, 100}, {55, 100}}, {{67, 100}, {88, 100}}}));
    // Around a corner the pieces follow the run.
    cv.reset();
    run({0, 50, 50}, {100, 100, 150});
    EXPECT_EQ(cv.lines(),
              (std::vector<Stroke>{
                  {{0, 100}, {22, 100}}, {{33, 100}, {50, 100}, {50, 105}}, {{50, 117}, {50, 138}}}));
}

TEST(PatternLine, PatternWithoutStretchableElementsIsScaledWhole) {
    // Filled circles of 10 units (20 px) over 90 px: 4 repeats, each
    // scaled to 22.5 px; circle centres at 11.25, 33.75, 56.25, 78.75.
    Canvas cv(400, 200);
    pattern(1, 9002, {10}, {803});
    run({0, 90}, {100, 100});
    const auto discs = cv.strokes(DrawnPrimitive::Polygon);
    ASSERT_EQ(discs.size(), 4u);
    const int centres[] = {11, 34, 56, 79};
    for (size_t i = 0; i < discs.size(); ++i) {
        int lo = 1000, hi = -1000;
        for (const auto& p : discs[i]) {
            lo = std::min(lo, p.first);
            hi = std::max(hi, p.first);
        }
        EXPECT_EQ((lo + hi) / 2, centres[i]);
        EXPECT_NEAR(hi - lo, 22, 1);
    }
}

TEST(PatternLine, TooShortARunIsAPlainLine) {
    Canvas cv(400, 200);
    // a circle of 40 px does not shrink: a run of 10 px is too short
    pattern(1, 9003, {10, 20}, {1, 803});
    run({10, 20}, {100, 100});
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{10, 100}, {20, 100}}}));
}

TEST(PatternLine, ColdFrontTrianglesOnTheLeftInTheColdColour) {
    // Row 31 (cold front): lines of 20 px, triangles of 12 px; over 100 px
    // 3 repeats, lines 21.33. The first triangle stands on 21.33..33.33: its
    // apex half the chord (6) to the left of the travel, at (27, 106).
    Canvas cv(400, 200);
    frontColours();
    pattern(31, 1400, {10, 6}, {1, 205});
    run({0, 100}, {100, 100});
    const auto pips = cv.strokes(DrawnPrimitive::Polygon);
    ASSERT_EQ(pips.size(), 3u);
    EXPECT_EQ(pips[0], (Stroke{{33, 100}, {27, 106}, {21, 100}}));
    for (const auto& p : cv.surface.recorded()) EXPECT_EQ(p.colour, kCold);
    // A negative direction of a type of 900 or more keeps the order and puts
    // the pips on the other side.
    cv.reset();
    kernel().SpecialLineDirection = -1;
    run({0, 100}, {100, 100});
    EXPECT_EQ(cv.strokes(DrawnPrimitive::Polygon)[0], (Stroke{{33, 100}, {27, 94}, {21, 100}}));
    // Below 900 it draws the run from its last point: the pips come out on
    // the same (lower) side, starting from x = 100.
    cv.reset();
    pattern(31, 500, {10, 6}, {1, 205});
    run({0, 100}, {100, 100});
    EXPECT_EQ(cv.lines().front(), (Stroke{{100, 100}, {79, 100}}));
    EXPECT_EQ(cv.strokes(DrawnPrimitive::Polygon)[0], (Stroke{{67, 100}, {73, 94}, {79, 100}}));
}

TEST(PatternLine, FrontRowsTakeTheirColours) {
    Canvas cv(400, 200);
    frontColours();
    // Warm front (row 28): semicircles of 12 segments.
    pattern(28, 1200, {10, 6}, {1, 1205});
    run({0, 100}, {100, 100});
    auto discs = cv.strokes(DrawnPrimitive::Polygon);
    ASSERT_EQ(discs.size(), 3u);
    EXPECT_EQ(discs[0].size(), 13u);  // |q| = 12 segments: a rounded half disc
    for (const auto& p : cv.surface.recorded()) EXPECT_EQ(p.colour, kWarm);
    // Occluded front (row 34).
    cv.reset();
    pattern(34, 1600, {8, 6, 8, 6}, {1, 205, 1, 1205});
    run({0, 100}, {100, 100});
    for (const auto& p : cv.surface.recorded()) EXPECT_EQ(p.colour, kOccluded);
    // Stationary front (row 25): cold line and triangle, warm line and
    // semicircle on the other side, element by element.
    cv.reset();
    pattern(25, 1000, {8, 6, 8, 6}, {1, 205, 1, -1205}, {0, 0, 1, 1});
    run({0, 200}, {100, 100});
    bool coldAbove = false, warmBelow = false;
    for (const auto& p : cv.surface.recorded()) {
        if (p.kind != DrawnPrimitive::Polygon) continue;
        const double top = *std::max_element(p.y.begin(), p.y.end());
        const double bottom = *std::min_element(p.y.begin(), p.y.end());
        if (p.colour == kCold) coldAbove = bottom >= 100 && top > 100;
        if (p.colour == kWarm) warmBelow = top <= 100 && bottom < 100;
        EXPECT_TRUE(p.colour == kCold || p.colour == kWarm);
    }
    EXPECT_TRUE(coldAbove);
    EXPECT_TRUE(warmBelow);
    size_t coldLines = 0, warmLines = 0;
    for (const auto& p : cv.surface.recorded())
        if (p.kind == DrawnPrimitive::Polyline && p.x.size() > 1)
            (p.colour == kCold ? coldLines : warmLines)++;
    EXPECT_GT(coldLines, 0u);
    EXPECT_GT(warmLines, 0u);
}

TEST(PatternLine, FilledArrowheadAtTheEnd) {
    // Lines of 10 units and a last element of kind 8: the repeats fit into
    // 200 - 24 = 176 px; the head (size 25 x 1.5) points along the line with
    // its tip 0.75 x 0.866 x 37.5 = 24.4 px beyond the last point.
    Canvas cv(400, 200);
    pattern(1, 9004, {10, 5}, {1, 8});
    run({0, 200}, {100, 100});
    const auto heads = cv.strokes(DrawnPrimitive::Polygon);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0][1], (Pt{224, 100}));
    const auto lines = cv.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().front(), (Pt{0, 100}));
    EXPECT_EQ(lines.back().back(), (Pt{200, 100}));
}

TEST(PatternLine, EachClippedRunStartsThePatternAgain) {
    // The line leaves the window at the top and comes back: the second
    // visible run starts with a line piece at its own first point.
    Canvas cv(200, 200);
    pattern(1, 9005, {10, 5}, {1, 0});
    const int32_t x[] = {10, 100, 100, 150, 150, 190}, y[] = {100, 100, 300, 300, 100, 100};
    ISPLN(6, x, y);
    // second run: (150, 199) down to (150, 100), then to (190, 100): 139 px,
    // 4 repeats, lines 22.375: the first piece ends at (150, 177).
    const auto lines = cv.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), Stroke{{150, 199}, {150, 177}}), lines.end());
    EXPECT_EQ(lines.front().front(), (Pt{10, 100}));
}

}  // namespace
}  // namespace kest::test
