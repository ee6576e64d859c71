// The Skew-T and Stuve frame, coordinates and background families on a
// 1000 x 700 pane. Expected rows and columns are worked by hand from the
// frame 50/50/600/650: base row 70 (50 + 20 x 50/50), top row
// 650 - 0.02006018 x 650 = 636.96, f = ln(1050/p)/ln(10.5).
#include <gtest/gtest.h>

#include <cmath>

#include "diagram_pane.h"
#include "soundings/diagram_frame.h"
#include "soundings/diagram_pen.h"
#include "soundings/skewt_diagram.h"
#include "soundings/state.h"

namespace kest {
namespace {

using test::DiagramPane;
using test::elementColour;
using test::packed;

// Lays out a non-wide frame on the current pane. The four outputs are discarded, and tests read
// the frame from the sounding state instead.
void layOut() {
    float a, b, c, d;
    soundings::layOutDiagramFrame(false, a, b, c, d);
}

// The frame follows the pane height, not its width: margin m is 50 above 530 (always for the
// tephigram) and 10 otherwise, right = height - 2m and top = height - m. For example, 700 gives
// 600 and 650.
TEST(SkewTFrame, MarginsFollowTheAreaTop) {
    struct Case {
        int w, h;
        bool wide;
        int left, bottom, right, top;
    };
    const Case cases[] = {
        {1000, 700, false, 50, 50, 600, 650},  // top 700 above 530: margin 50
        {1000, 531, false, 50, 50, 431, 481},  // 531 still above 530
        {1000, 530, false, 10, 10, 510, 520},  // at 530: margin 10
        {600, 500, false, 10, 10, 480, 490},
        {600, 500, true, 50, 50, 400, 450},  // the tephigram keeps 50 in small panes
    };
    for (const Case& c : cases) {
        DiagramPane pane(c.w, c.h);
        float a, b, cc, d;
        soundings::layOutDiagramFrame(c.wide, a, b, cc, d);
        const DiagramFrame& f = soundingsState().diagramFrame;
        EXPECT_EQ(f.left, c.left) << c.w << "x" << c.h;
        EXPECT_EQ(f.bottom, c.bottom) << c.w << "x" << c.h;
        EXPECT_EQ(f.right, c.right) << c.w << "x" << c.h;
        EXPECT_EQ(f.top, c.top) << c.w << "x" << c.h;
    }
}

// Rows are truncated. For example, 500 hPa gives f = ln 2.1 / ln 10.5 = 0.3155, row 70 + 0.3155 x
// 566.96 = 248.9, so 248 is expected.
TEST(SkewTCoordinates, PressureRowsOfTheStandardFrame) {
    DiagramPane pane;
    layOut();
    const struct {
        float p;
        float row;
    } cases[] = {{1050, 70}, {1000, 81}, {850, 120}, {700, 167},
                 {500, 248}, {300, 372}, {200, 469}, {100, 636}};
    for (const auto& c : cases) EXPECT_EQ(PRES_TO_PIX(c.p), c.row) << c.p;
}

TEST(SkewTCoordinates, SkewedAndUprightColumns) {
    DiagramPane pane;
    layOut();
    DRAW_SKEWT();  // chooses span 90, skew 80, Tr 70 for this frame
    const DiagramFrame& f = soundingsState().diagramFrame;
    EXPECT_EQ(f.temperatureSpan, 90.0f);
    EXPECT_EQ(f.skew, 80.0f);
    EXPECT_EQ(f.rightEdgeTemperature, 70.0f);

    // Kind 1 skews the columns with height.
    soundingsState().DiagramKind = 1;
    // Tr' = 70 - 80 (65 - row)/(65 - 636.96); column = 686.96 - 550 (Tr' - T)/90.
    EXPECT_EQ(TEMP_TO_PIX(0.0f, 1000.0f), 272.0f);
    EXPECT_EQ(TEMP_TO_PIX(0.0f, 500.0f), 415.0f);
    // At 1050 hPa (row 70): Tr' = 70 - 80 x (-5)/(-571.96) = 69.30, and the column is 686.96 - 550
    // x 69.30/90 = 263.4, so 263.
    EXPECT_EQ(TEMP_TO_PIX(0.0f, 1050.0f), 263.0f);
    // A fixed temperature moves right with height on the Skew-T.
    EXPECT_LT(TEMP_TO_PIX(-20.0f, 850.0f), TEMP_TO_PIX(-20.0f, 300.0f));

    // Kind 2 ignores the skew, so the column of a temperature is the same at every pressure.
    soundingsState().DiagramKind = 2;
    for (float p : {1050.0f, 1000.0f, 700.0f, 500.0f, 200.0f, 100.0f})
        EXPECT_EQ(TEMP_TO_PIX(0.0f, p), 259.0f) << p;  // 686.96 - 550 x 70/90
}

// The cases straddle widths 550/551 and 450/451. A left edge of 10 at width 540 lowers Tr to 60,
// and the skew stays 80 throughout.
TEST(SkewTBackground, RangeByFrameWidth) {
    struct Case {
        int left, right;
        float span, tr;
    } const cases[] = {{50, 601, 100, 60}, {50, 600, 90, 70}, {50, 550, 90, 70},
                       {10, 550, 90, 60},  {50, 501, 90, 70}, {50, 500, 100, 70}};
    DiagramPane pane;
    // With every element off, DRAW_SKEWT only settles the temperature range.
    for (auto& st = settingsState().settingsStore.soundingDisplaySettings.ElementSwitches; int& s : st) s = 0;
    for (const Case& c : cases) {
        DiagramFrame& f = soundingsState().diagramFrame;
        // The frame is set directly rather than laid out, so only its left and right edges vary.
        f = DiagramFrame{c.left, 50, c.right, 650};
        DRAW_SKEWT();
        EXPECT_EQ(f.temperatureSpan, c.span) << c.left << "/" << c.right;
        EXPECT_EQ(f.skew, 80.0f);
        EXPECT_EQ(f.rightEdgeTemperature, c.tr) << c.left << "/" << c.right;
    }
}

TEST(SkewTBackground, FamiliesLinesPointsAndLabels) {
    DiagramPane pane;
    layOut();
    soundingsState().DiagramKind = 1;
    DRAW_SKEWT();

    // Isobars: 10 lines across the frame, labelled at the left end.
    const auto isobars = pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(0)));
    ASSERT_EQ(isobars.size(), 10u);
    // Each isobar runs from the right edge at 600 to the left edge at 50. The first is at row 70
    // (1050 hPa) and the last at row 636 (100 hPa).
    EXPECT_EQ(std::lround(isobars[0].x[0]), 600);
    EXPECT_EQ(std::lround(isobars[0].x[1]), 50);
    EXPECT_EQ(std::lround(isobars[0].y[0]), 70);
    EXPECT_EQ(std::lround(isobars[9].y[0]), 636);
    const std::vector<std::string> pressureLabels = {"1050", "1000", "850", "700", "600",
                                                     "500",  "400",  "300", "200", "100"};
    EXPECT_EQ(pane.texts(packed(elementColour(0))), pressureLabels);

    // Isotherms: 18 in the temperature colour, 0 deg C in 0/100/100; labels 50 to -40.
    const auto isotherms = pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(1)));
    const auto zero = pane.drawn(DrawnPrimitive::Polyline, packed(RgbColour{0, 100, 100}));
    EXPECT_EQ(isotherms.size(), 18u);
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_EQ(std::lround(zero[0].x[0]), 263);  // the column of 0 deg C at 1050 hPa
    EXPECT_EQ(std::lround(zero[0].y[0]), 70);
    EXPECT_EQ(std::lround(zero[0].y[1]), 650);  // the top end lies on the frame's top edge
    const std::vector<std::string> temperatureLabels = {"50", "40",  "30",  "20",  "10",
                                                        "0",  "-10", "-20", "-30", "-40"};
    EXPECT_EQ(pane.texts(packed(RgbColour{200, 1, 1})), temperatureLabels);

    const auto dry = pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(2)));
    // There are 43 dry adiabats of 20 points each.
    ASSERT_EQ(dry.size(), 43u);
    for (const auto& d : dry) EXPECT_EQ(d.x.size(), 20u);
    // theta 0 deg C passes through 0 deg C at 1000 hPa: T(1000) = 273.15 - 273.15.
    EXPECT_EQ(std::lround(dry[7].x[1]), 272);
    // The second point lies at 1000 hPa and matches TEMP_TO_PIX(0, 1000) = 272 at row 81.
    EXPECT_EQ(std::lround(dry[7].y[1]), 81);

    const auto saturated = pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(3)));
    // There are 14 saturated adiabats, each 86 points long and dashed.
    ASSERT_EQ(saturated.size(), 14u);
    for (const auto& s : saturated) {
        EXPECT_EQ(s.x.size(), 86u);
        EXPECT_EQ(s.style, LineStyle::Dashed);
    }
    const auto mixing = pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(4)));
    // There are eight mixing-ratio lines, each running from row 70 (1050 hPa) to row 167 (700
    // hPa).
    ASSERT_EQ(mixing.size(), 8u);
    for (const auto& m : mixing) {
        EXPECT_EQ(std::lround(m.y[0]), 70);
        EXPECT_EQ(std::lround(m.y[1]), 167);
        EXPECT_EQ(m.style, LineStyle::Dashed);
    }
    // Dashed families leave the pen solid again once drawing ends.
    EXPECT_EQ(pane.surface.lineStyle(), LineStyle::Solid);
}

TEST(SkewTBackground, AllSwitchesOffDrawsNothing) {
    DiagramPane pane;
    layOut();
    for (int& s : settingsState().settingsStore.soundingDisplaySettings.ElementSwitches) s = 0;
    pane.surface.setColour(platform::rgbColour(1, 2, 3));
    // The dashed type set here is replaced by solid after DRAW_SKEWT, even though nothing is
    // drawn. The caller's colour 1/2/3 survives.
    soundings::setLineType(2);
    DRAW_SKEWT();
    EXPECT_TRUE(pane.surface.recorded().empty());
    EXPECT_EQ(pane.surface.lineStyle(), LineStyle::Solid);
    EXPECT_EQ(pane.surface.colour(), platform::rgbColour(1, 2, 3));
}

}  // namespace
}  // namespace kest
