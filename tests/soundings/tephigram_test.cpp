// The tephigram transform, its pixel conversion, clipping and background on
// a 1000 x 700 pane with the edge temperatures of the TEPH command (233.16 K
// and 318.16 K at 1000 hPa). The extents follow from the transform by hand:
// XMin = 0.2450394 (-40) + 50.17733 ln 233.16 - 280.4691 = -16.72 cm.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/textio.h"
#include "diagram_pane.h"
#include "soundings/diagram_frame.h"
#include "soundings/state.h"
#include "soundings/tephigram.h"

namespace kest {
namespace {

using test::DiagramPane;
using test::elementColour;
using test::packed;

void setUpTephigram() {
    float a, b, c, d;
    soundings::layOutDiagramFrame(true, a, b, c, d);
    TephigramFrame& tf = soundingsState().tephigramFrame;
    tf.LeftEdgeTemperature = 233.16f;
    tf.RightEdgeTemperature = 318.16f;
    tf.edgeFlag = 1;
}

TEST(TephigramTransform, FindTInvertsTheBareTransform) {
    // The bare x of (T, p) is the full x less 1 cm; FINDT returns that T.
    for (float t : {233.16f, 273.16f, 300.0f})
        for (float p : {1000.0f, 700.0f, 200.0f}) EXPECT_NEAR(FINDT(XTEPH(t, p) - 1.0f, p), t, 0.01f);
    // The bare inverses: TINV gives the temperature, OINV the potential temperature.
    const float x = XTEPH(280.0f, 850.0f) - 1.0f, y = YTEPH(280.0f, 850.0f) - 1.35365f;
    EXPECT_NEAR(TINV(x, y), 280.0f, 0.02f);
    EXPECT_NEAR(OINV(x, y), 280.0f * std::pow(1000.0f / 850.0f, 0.286f), 0.05f);
}

TEST(TephigramBackground, ExtentAndPixelSpanOfTheStandardPane) {
    DiagramPane pane;
    setUpTephigram();
    DRAW_TEPHI();
    const TephigramFrame& tf = soundingsState().tephigramFrame;
    EXPECT_NEAR(tf.XMin, -16.72f, 0.005f);
    EXPECT_NEAR(tf.XMax, 19.71f, 0.005f);
    EXPECT_NEAR(tf.YMin, 0.11f, 0.005f);
    EXPECT_NEAR(tf.YMax, 28.36f, 0.005f);
    int32_t x, y;
    XYCM2PIX(tf.XMin, tf.YMin, x, y);
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 81);
    XYCM2PIX(tf.XMax, tf.YMax, x, y);
    EXPECT_EQ(x, 650);
    EXPECT_EQ(y, 645);
}

TEST(TephigramBackground, FamiliesDrawn) {
    DiagramPane pane;
    setUpTephigram();
    DRAW_TEPHI();

    EXPECT_EQ(pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(0))).size(), 9u);
    const std::vector<std::string> pressureLabels = {"200", "300", "400", "500", "600",
                                                     "700", "800", "900", "1000"};
    EXPECT_EQ(pane.texts(packed(elementColour(0))), pressureLabels);

    // Isotherms -80 to 40 deg C: -90 also crosses the frame but the first is
    // found by truncation toward zero.
    EXPECT_EQ(pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(1))).size(), 13u);
    std::vector<std::string> isothermLabels;
    for (int t = -80; t <= 40; t += 10) isothermLabels.push_back(core::fmtI(t, 3));
    EXPECT_EQ(pane.texts(packed(elementColour(1))), isothermLabels);

    // Dry adiabats 250 to 420 K (240 K is computed, not drawn).
    EXPECT_EQ(pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(2))).size(), 18u);
    // Saturated adiabats -5 to 50 deg C are worked out; of those, 45 deg C
    // meets the frame only in its bottom-right corner (45 deg C at 1000 hPa)
    // and 50 deg C lies wholly right of it, so -5 to 40 are drawn.
    EXPECT_EQ(pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(3))).size(), 10u);
    // 20 of the 27 mixing ratios (0.8, 5, 7, 9, 12, 16 and 20 g/kg never).
    EXPECT_EQ(pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(4))).size(), 20u);
    EXPECT_EQ(pane.surface.lineStyle(), LineStyle::Solid);

    // Every point of the clipped families lies within the diagram's pixel span.
    for (int family : {0, 1, 2, 4})
        for (const auto& p : pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(family))))
            for (size_t i = 0; i < p.x.size(); ++i) {
                EXPECT_GE(std::lround(p.x[i]), 60) << family;
                EXPECT_LE(std::lround(p.x[i]), 650) << family;
            }
}

TEST(TephigramPixels, HeightScaleByFrameHeight) {
    // One cm below YMax: trunc(145 - trunc(sy + 50)), sy = top/k.
    struct Case {
        int top;
        int row;
    } const cases[] = {
        {997, 145 - 82},  // H 947: k 30.5, sy 32.69
        {998, 145 - 80},  // H 948: k 32.5, sy 30.71
        {821, 145 - 76},  // H 771: k 30.9, sy 26.57
        {171, 145 - 54},  // H 121: k 42, sy 4.07
    };
    for (const Case& c : cases) {
        soundingsState().diagramFrame = DiagramFrame{50, 50, 370, c.top};
        TephigramFrame& tf = soundingsState().tephigramFrame;
        tf.XMax = 10.0f;
        tf.YMax = 20.0f;
        tf.FrameWidthPixels = 0.0f;
        tf.FrameHeightPixels = 0.0f;
        int32_t x, y;
        XYCM2PIX(6.0f, 19.0f, x, y);
        EXPECT_EQ(y, c.row) << c.top;
        EXPECT_EQ(x, 100 - 90) << c.top;  // sx = 370/37 = 10 per cm: 4 cm left of XMax
    }
}

TEST(TephigramClipping, TrimCases) {
    struct Case {
        const char* name;
        std::vector<float> x, y;
        int nout;
        std::vector<float> xOut, yOut;
    };
    const Case cases[] = {
        {"one segment from left of XL to right of XR", {-2, 3}, {0, 5}, 0, {}, {}},
        {"wholly inside", {0.2f, 0.5f, 0.8f}, {1, 2, 3}, 3, {0.2f, 0.5f, 0.8f}, {1, 2, 3}},
        {"a point exactly on XL gets no extra point", {0, 0.5f, 2}, {0, 1, 4}, 3, {0, 0.5f, 1}, {0, 1, 2}},
        {"cut on both sides", {-1, 0.5f, 2}, {0, 3, 6}, 3, {0, 0.5f, 1}, {2, 3, 4}},
        {"last point only inside", {-3, -2, -1, 0.5f}, {0, 0, 0, 0}, 0, {}, {}},
        {"all left of XL", {-3, -2, -1}, {0, 0, 0}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<float> x = c.x, y = c.y;
        x.resize(60);
        y.resize(60);
        int nout = -1;
        TRIM(x.data(), y.data(), int(c.x.size()), nout, 0.0f, 1.0f);
        ASSERT_EQ(nout, c.nout) << c.name;
        for (int i = 0; i < nout; ++i) {
            EXPECT_NEAR(x[size_t(i)], c.xOut[size_t(i)], 1e-5f) << c.name << " " << i;
            EXPECT_NEAR(y[size_t(i)], c.yOut[size_t(i)], 1e-5f) << c.name << " " << i;
        }
    }
}

}  // namespace
}  // namespace kest
