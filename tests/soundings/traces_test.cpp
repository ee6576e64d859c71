// The profile traces, parcel curves and wind columns of the Skew-T and the
// tephigram on a 1000 x 700 pane (Skew-T frame 50/50/600/650: the row of
// 850 hPa is 120, of 100 hPa 636, as worked in the background tests).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "diagram_pane.h"
#include "soundings/diagram_frame.h"
#include "soundings/skewt_diagram.h"
#include "soundings/sounding_traces.h"
#include "soundings/state.h"
#include "soundings/tephigram.h"
#include "thermo/state.h"

namespace kest {
namespace {

using test::DiagramPane;
using test::elementColour;
using test::packed;

// The missing value of the trace arrays: a level holding it in T or Td is either left out of that
// trace or, for the temperature, bridged by a straight line.
constexpr float kTraceM = -9999.0f;

// Sets up the Skew-T scale (span, skew and Tr) without drawing any background, so the pane records
// only what the test then plots. The switches must be off while DRAW_SKEWT runs and back on before
// any PLOT_ call, or the traces would be suppressed.
void skewTFrame() {
    float a, b, c, d;
    soundings::layOutDiagramFrame(false, a, b, c, d);
    soundingsState().DiagramKind = 1;
    for (int& s : settingsState().settingsStore.soundingDisplaySettings.ElementSwitches) s = 0;
    DRAW_SKEWT();  // span, skew and Tr of the frame; nothing drawn
    for (int& s : settingsState().settingsStore.soundingDisplaySettings.ElementSwitches) s = 1;
}

// Sums the vertices of every polyline in an element's colour, which counts the levels a trace
// passed through. For example, a trace bridged over one missing level of three gives 2.
size_t points(DiagramPane& pane, int element) {
    size_t n = 0;
    for (const auto& p : pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(element))))
        n += p.x.size();
    return n;
}

// Expected vertex counts per trace: temperature (element 5), dew point (6), virtual temperature
// (7) and wet bulb (8). The last two need both T and Td at a level, so a missing value in either
// one drops that level from both.
TEST(SkewTTraces, WhichLevelsEachTraceUses) {
    struct Case {
        const char* name;
        std::vector<float> p, t, td;
        size_t temperature, dewPoint, virtualT, wetBulb;
    } const cases[] = {
        {"no dew point anywhere: temperature only", {1000, 850, 700}, {20, 10, 0}, {kTraceM, kTraceM, kTraceM}, 3, 0, 0, 0},
        {"a missing temperature is bridged", {1000, 850, 700}, {20, kTraceM, 0}, {15, 5, -5}, 2, 3, 2, 2},
        {"a temperature without dew point", {1000, 850, 700}, {20, 10, 0}, {15, kTraceM, -5}, 3, 2, 2, 2},
    };
    for (const Case& c : cases) {
        DiagramPane pane;
        skewTFrame();
        PLOT_SKEWTTEMP(c.p.data(), c.t.data(), c.td.data(), int(c.p.size()));
        EXPECT_EQ(points(pane, 5), c.temperature) << c.name;
        EXPECT_EQ(points(pane, 6), c.dewPoint) << c.name;
        EXPECT_EQ(points(pane, 7), c.virtualT) << c.name;
        EXPECT_EQ(points(pane, 8), c.wetBulb) << c.name;
        // Each trace is one line through its levels.
        for (int e = 5; e <= 8; ++e)
            EXPECT_LE(pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(e))).size(), 1u) << c.name;
    }
}

// With the 850 hPa temperature missing, the line keeps only two vertices, at the rows of 1000 and
// 700 hPa.
TEST(SkewTTraces, BridgedTemperatureRunsStraightFromBelowToAbove) {
    DiagramPane pane;
    skewTFrame();
    const float p[] = {1000, 850, 700}, t[] = {20, kTraceM, 0}, td[] = {kTraceM, kTraceM, kTraceM};
    PLOT_SKEWTTEMP(p, t, td, 3);
    const auto lines = pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(5)));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::lround(lines[0].y[0]), 81);   // 1000 hPa
    EXPECT_EQ(std::lround(lines[0].y[1]), 167);  // 700 hPa
}

TEST(SkewTParcel, DryToTheLclThenMoistTo100) {
    DiagramPane pane;
    skewTFrame();
    thermoState().parcelSettings.VirtualTemperatureCorrection = 0;
    // A parcel saturated at 900 hPa has its LCL there: 16 moist points
    // (850 ... 100 hPa) and once more 100 hPa.
    float t0 = 10.0f;
    // A parcel with T equal to Td at 900 hPa is already saturated, so its LCL is its start. The
    // vertices are the start, the LCL, the 16 standard levels from 850 to 100 hPa, and 100 hPa
    // repeated, giving index 2 at 850 hPa and index 17 at 100 hPa.
    PLOT_SKEWTPARCEL(nullptr, nullptr, nullptr, 900.0f, t0, 10.0f);
    const auto lines = pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(9)));
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].x.size(), 1u + 1u + 16u + 1u);
    EXPECT_EQ(std::lround(lines[0].y[2]), 120);   // 850 hPa
    EXPECT_EQ(std::lround(lines[0].y[17]), 636);  // 100 hPa
    EXPECT_EQ(std::lround(lines[0].y[18]), 636);
    EXPECT_EQ(lines[0].style, LineStyle::Dotted);
    EXPECT_EQ(pane.surface.lineStyle(), LineStyle::Solid);
}

// A start temperature above the Celsius range is taken as kelvin and written back in Celsius: 300
// - 273.16 = 26.84.
TEST(SkewTParcel, KelvinStartTemperatureComesBackInCelsius) {
    DiagramPane pane;
    skewTFrame();
    thermoState().parcelSettings.VirtualTemperatureCorrection = 0;
    float t0 = 300.0f;
    PLOT_SKEWTPARCEL(nullptr, nullptr, nullptr, 1000.0f, t0, 280.0f - 273.16f);
    EXPECT_NEAR(t0, 26.84f, 1e-4f);
    // Switched off: nothing drawn, the value untouched.
    settingsState().settingsStore.soundingDisplaySettings.ElementSwitches[9] = 0;
    float off = 300.0f;
    PLOT_SKEWTPARCEL(nullptr, nullptr, nullptr, 1000.0f, off, 5.0f);
    EXPECT_EQ(off, 300.0f);
}

// Barb size steps up with the frame top: 10 up to 500, 15 up to 900, 20 above. Height bands split
// at 3000, 6000, 9000 and 12000 m, and any height at or below 3000 m, the missing value included,
// falls in band 0.
TEST(WindColumn, BarbSizeByFrameTopAndColourByHeightBand) {
    const struct {
        int top;
        float size;
    } sizes[] = {{901, 20}, {900, 15}, {501, 15}, {500, 10}, {100, 10}};
    for (const auto& c : sizes) EXPECT_EQ(soundings::windColumnBarbSize(c.top), c.size) << c.top;
    const struct {
        float z;
        int band;
    } bands[] = {{-9999, 0}, {0, 0},    {3000, 0}, {3000.5f, 1}, {6000, 1},
                 {6001, 2},  {9000, 2}, {9001, 3}, {12000, 3},   {12000.5f, 4}};
    for (const auto& c : bands) EXPECT_EQ(soundings::windLayer(c.z), c.band) << c.z;
}

TEST(WindColumn, SymbolsAtTheFrameEdgeInBandColours) {
    DiagramPane pane;
    skewTFrame();
    auto& colours = settingsState().colourTable.SymbolColours;
    // A marker value shows whether the wind plot puts back the symbol colour it borrows for the
    // barbs.
    colours[7] = 12345;
    settingsState().settingsStore.WindSymbolType = "barb";
    // The heights place level 1 in band 0 and level 4 in band 3. Level 2 has a missing speed and
    // level 3 a missing direction, so no level produces the colours of bands 1 or 2.
    const float p[] = {1000, 850, 500, 300}, z[] = {100, 1500, 5600, 9500};
    const float dir[] = {270, 270, kTraceM, 270}, spd[] = {20, -9999.0f * 1.9425f, 30, 50};
    PLOT_SKEWTWIND(p, z, dir, spd, 4);
    EXPECT_EQ(colours[7], 12345);                       // restored
    EXPECT_EQ(graphicsState().kernel.BarbUnit, 15.0f);  // frame top 650
    // Levels 1 and 4 only; barbs start on the frame's right edge.
    bool sawLowest = false, sawHigh = false;
    for (const auto& prim : pane.surface.recorded()) {
        if (prim.colour == packed(RgbColour{100, 50, 50})) sawLowest = true;
        if (prim.colour == packed(RgbColour{103, 50, 50})) sawHigh = true;
        EXPECT_NE(prim.colour, packed(RgbColour{101, 50, 50}));
        EXPECT_NE(prim.colour, packed(RgbColour{102, 50, 50}));
    }
    EXPECT_TRUE(sawLowest);
    EXPECT_TRUE(sawHigh);
}

TEST(TephigramTraces, LevelsKeptAndParcelPath) {
    DiagramPane pane;
    float a, b, c, d;
    soundings::layOutDiagramFrame(true, a, b, c, d);
    TephigramFrame& tf = soundingsState().tephigramFrame;
    tf.LeftEdgeTemperature = 233.16f;
    tf.RightEdgeTemperature = 318.16f;
    tf.edgeFlag = 1;
    // As with the Skew-T, the background is run with every element off only to fix the tephigram
    // extents; the traces then draw with all elements on.
    for (int& s : settingsState().settingsStore.soundingDisplaySettings.ElementSwitches) s = 0;
    DRAW_TEPHI();
    for (int& s : settingsState().settingsStore.soundingDisplaySettings.ElementSwitches) s = 1;
    thermoState().parcelSettings.VirtualTemperatureCorrection = 0;

    // 100 deg C in T and Td marks values the tephigram leaves out, as does the missing Td at 700
    // hPa. Virtual temperature and wet bulb keep only the levels where both T and Td survive.
    const float p[] = {1000, 850, 700, 500, 400}, t[] = {20, 100, 0, -20, -30}, td[] = {15, 5, kTraceM, 100, -40};
    PLOT_TEPHITEMP(p, t, td, 5);
    EXPECT_EQ(tf.edgeFlag, 0);
    EXPECT_EQ(points(pane, 5), 4u);  // 100 deg C is left out
    EXPECT_EQ(points(pane, 6), 3u);  // -9999 and 100 left out
    EXPECT_EQ(points(pane, 7), 2u);  // both kept at 1000 and 400 hPa only
    EXPECT_EQ(points(pane, 8), 2u);

    pane.surface.clearRecorded();
    float t0 = 10.0f;
    PLOT_TEPHIPARCEL(900.0f, t0, 10.0f);
    const auto parcel = pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(9)));
    ASSERT_EQ(parcel.size(), 1u);
    EXPECT_EQ(parcel[0].x.size(), 1u + 1u + 16u + 1u);  // start, LCL, 850 ... 100, back to 200
    pane.surface.clearRecorded();
    float high = 10.0f;
    // Starting at 120 hPa leaves no standard moist level between the LCL and the top of the curve,
    // so only the start, the LCL and the closing point at 200 hPa remain.
    PLOT_TEPHIPARCEL(120.0f, high, 10.0f);
    const auto shortCurve = pane.drawn(DrawnPrimitive::Polyline, packed(elementColour(9)));
    ASSERT_EQ(shortCurve.size(), 1u);
    EXPECT_EQ(shortCurve[0].x.size(), 3u);  // start, LCL, 200 hPa
}

}  // namespace
}  // namespace kest
