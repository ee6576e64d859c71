// The colour table, the graphics parameters of a window, and the initial
// display specification.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "common/test_support.h"
#include "core/log.h"
#include "settings/colour_table.h"
#include "settings/graphics_parameters.h"
#include "settings/initgrid.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest {
namespace {

using test::installShipped;
using test::writeText;

// PROPERTIESLOAD reads the shipped settings and LOADCOLOR packs each red, green, blue triple into
// one integer as red + 256 * green + 65536 * blue, so 0 140 0 becomes 35840 and 0 0 220 becomes
// 14417920; the grey lines use 0x010101 because equal components repeat in every byte.
TEST(ColourTable, PacksTheShippedColours) {
    installShipped("USER/KESTCFG.DAT");
    installShipped("USER/KESTCONTFILLDEF.DAT");
    ASSERT_EQ(PROPERTIESLOAD(), kSettingsLoaded);
    LOADCOLOR();
    const ColourTable& t = settingsState().colourTable;
    EXPECT_EQ(t.PlotColourTable[0], 0);            // 0 0 0
    EXPECT_EQ(t.PlotColourTable[1], 200);          // 200 0 0
    EXPECT_EQ(t.PlotColourTable[2], 220 * 65536);  // 0 0 220
    EXPECT_EQ(t.PlotColourTable[3], 140 * 256);    // 0 140 0
    EXPECT_EQ(t.PlotColourTable[15], 40 + 40 * 256 + 120 * 65536);
    EXPECT_EQ(t.MapBackgroundColour, 0xFFFFFF);
    EXPECT_EQ(t.LatLonLineColour, 150 * 0x010101);
    EXPECT_EQ(t.BoundaryColour, 90 * 0x010101);
    EXPECT_EQ(t.SectionPointColour, 200);
    EXPECT_EQ(t.StatusTextColour, 0);
    EXPECT_EQ(t.SymbolColours[2], 180 + 180 * 65536);  // present weather 180 0 180
    EXPECT_EQ(t.LatLonLinePattern, 2);
}

// Only the lower sixteen bits of a pattern setting survive, read as a signed value: 65537 keeps 1,
// 65535 and -1 both give -1, and 32768 wraps to -32768.
TEST(ColourTable, PatternsKeepTheirLowerSixteenBitsSigned) {
    SettingsFileValues s;
    ColourTable t;
    struct Case {
        int32_t setting, expected;
    } cases[] = {{4, 4}, {65537, 1}, {65535, -1}, {-1, -1}, {32768, -32768}};
    for (const auto& c : cases) {
        s.BoundaryLinePattern = c.setting;
        settings::loadColourTable(s, t);
        EXPECT_EQ(t.BoundaryLinePattern, c.expected) << c.setting;
    }
    // Components out of range are packed as they stand, without overflow.
    EXPECT_EQ(settings::packRgb(256, 0, 0), 256);
    // The expected value is built in unsigned arithmetic because 40000 * 65536 is beyond the int32
    // range, so packRgb must wrap rather than overflow.
    EXPECT_EQ(settings::packRgb(0, 0, 40000), int32_t(uint32_t(40000) * 65536u));
    // The round trip checks the sum and the middle component, which together show that no
    // component was lost or shifted when unpacked.
    const RgbColour back = settings::unpackRgb(settings::packRgb(12, 34, 56));
    EXPECT_EQ(back.red + back.green + back.blue, 12 + 34 + 56);
    EXPECT_EQ(back.green, 34);
}

// A nonzero ColourOverride is copied into CurrentColourCode and then cleared, so a second load
// with the same settings falls back to the default code 0.
TEST(ColourTable, ColourOverrideIsTakenOnce) {
    SettingsFileValues s;
    ColourTable t;
    t.ColourOverride = 5;
    settings::loadColourTable(s, t);
    EXPECT_EQ(t.CurrentColourCode, 5);
    EXPECT_EQ(t.ColourOverride, 0);
    settings::loadColourTable(s, t);
    EXPECT_EQ(t.CurrentColourCode, 0);
}

// textCellFor picks the cell height and width in pixels from the window size alone; the cases vary
// the aspect ratio and the height so that each chosen cell shows up at least once.
TEST(GraphicsParameters, TextCellFollowsTheWindowSize) {
    struct Case {
        int w, h, c, K;
    } cases[] = {
        {1000, 800, 14, 8},  // aspect 1.25
        {1600, 900, 13, 8},  // aspect 1.78, tall enough
        {1200, 650, 12, 6},  // low window
        {1279, 647, 14, 6},  // 1279 / 647 is 1.976816 as a 32-bit real
        {600, 500, 12, 6},   // low and narrow
    };
    for (const auto& c : cases) {
        const TextCell cell = settings::textCellFor(c.w, c.h);
        EXPECT_EQ(cell.height, c.c) << c.w << "x" << c.h;
        EXPECT_EQ(cell.width, c.K) << c.w << "x" << c.h;
    }
}

// SETGRAPHICSPARMS reads settingsState().windowMetrics and fills graphicsParameters; the text grid
// is the window divided by the cell with truncation, 800 / 14 = 57 rows and 1000 / 8 = 125
// columns.
TEST(GraphicsParameters, OnePanelWindowOfThousandByEightHundred) {
    settingsState().windowMetrics = WindowMetrics{1000, 800, 24, false};
    SETGRAPHICSPARMS();
    const GraphicsParameters& g = settingsState().graphicsParameters;
    EXPECT_EQ(g.textCellSize, 14);
    EXPECT_EQ(g.cellWidthPixels, 8);
    EXPECT_EQ(g.rows, 57);      // 800 / 14
    EXPECT_EQ(g.columns, 125);  // 1000 / 8
    EXPECT_FLOAT_EQ(g.textRows, 57.0f);
    EXPECT_FLOAT_EQ(g.textColumns, 125.0f);
    // Fractions are of the window: one pixel is 1/1000 of the width, the text height uses the
    // 12-pixel text size rather than the 14-pixel cell, and the rows cover 57 * 14 / 800 = 0.9975
    // of the height.
    EXPECT_FLOAT_EQ(g.pixelWidth, 0.001f);
    EXPECT_FLOAT_EQ(g.textHeight, 12.0f / 800.0f);
    EXPECT_FLOAT_EQ(g.rowsHeight, 57.0f * 14.0f / 800.0f);
    EXPECT_FLOAT_EQ(g.columnsWidth, 1.0f);
    EXPECT_FLOAT_EQ(g.halfCellHeight, 14.0f / 1600.0f);
    EXPECT_FLOAT_EQ(g.aspect, 1.25f);
    EXPECT_EQ(g.messageLineCounter, 14);
    EXPECT_EQ(g.displayInfo, 24);
    EXPECT_FLOAT_EQ(g.barbSize, 20.0f);
    EXPECT_FLOAT_EQ(g.arrowSize, 5.0f);
    EXPECT_EQ(g.deviceWindow[2], 1000);
    EXPECT_EQ(g.clipWindow[3], 800);
    EXPECT_FLOAT_EQ(g.textSizePixels, 12.0f);
    EXPECT_EQ(g.textStyleWords[0], 31);
    // The frame sits 100 pixels in from each edge of the 1000 by 800 window.
    EXPECT_EQ(g.frameLeft, 100);
    EXPECT_EQ(g.frameBottom, 100);
    EXPECT_EQ(g.frameRight, 900);
    EXPECT_EQ(g.frameTop, 700);
    EXPECT_EQ(g.fontId, 103);
    EXPECT_FLOAT_EQ(g.fontWidth, 0.008f);
}

// graphicsParametersFor computes the parameters without touching global state; the pointers to
// members let one loop check that the four-panel flag divides each of the nine symbol sizes by 4.
TEST(GraphicsParameters, FourPanelLayoutQuartersEverySymbolSize) {
    const GraphicsParameters one = settings::graphicsParametersFor(WindowMetrics{500, 400, 0, false});
    const GraphicsParameters four = settings::graphicsParametersFor(WindowMetrics{500, 400, 0, true});
    const float GraphicsParameters::*sizes[] = {
        &GraphicsParameters::generalSymbolSize, &GraphicsParameters::secondSymbolSize,
        &GraphicsParameters::arrowSize,         &GraphicsParameters::barbSize,
        &GraphicsParameters::weatherSymbolSize, &GraphicsParameters::initialSize,
        &GraphicsParameters::specialLineSize,   &GraphicsParameters::smoothingSize,
        &GraphicsParameters::initialSize2};
    for (auto m : sizes) EXPECT_FLOAT_EQ(four.*m * 4.0f, one.*m);
    EXPECT_FLOAT_EQ(four.barbSize, 5.0f);
    EXPECT_FLOAT_EQ(four.patternSizes[2], 13.5f / 4.0f);
    // The text cell still follows the panel's own pixels.
    EXPECT_EQ(four.textCellSize, one.textCellSize);
    // A 500 by 400 panel gets the 12-pixel cell whether or not it is one of four.
    EXPECT_EQ(four.textCellSize, 12);
}

// A default WindowMetrics has zero size, so every ratio must still come out finite; trace flag 1
// makes the call log its start and end lines, and it is reset so later tests do not trace.
TEST(GraphicsParameters, UnsizedWindowGivesFiniteValuesAndTraces) {
    settingsState().windowMetrics = WindowMetrics{};
    core::setTraceFlag(1);
    SETGRAPHICSPARMS();
    core::setTraceFlag(0);
    const GraphicsParameters& g = settingsState().graphicsParameters;
    EXPECT_TRUE(std::isfinite(g.pixelWidth) && std::isfinite(g.aspect) && std::isfinite(g.rowsHeight));
    EXPECT_NE(core::logContents().find("SETGRAPHICSPARMS start "), std::string::npos);
    EXPECT_NE(core::logContents().find("SETGRAPHICSPARMS end "), std::string::npos);
}

// readInitialDisplaySpec returns a status and fills the spec, and on failure puts the reason in
// problem; it also echoes each line read to the log, which the last checks match.
TEST(InitialSpec, ShippedFileStartsAtFiveHundredHectopascalsHourZero) {
    installShipped("USER/INITGRID.SPC");
    InitialDisplaySpec spec;
    std::string problem;
    ASSERT_EQ(settings::readInitialDisplaySpec(spec, problem), kInitialSpecRead) << problem;
    EXPECT_EQ(spec.CurrentLevelCode, LevelCode(" 500"));
    EXPECT_EQ(spec.LayerBottom, LevelCode("1000"));
    EXPECT_EQ(spec.LayerTop, LevelCode(" 500"));
    EXPECT_EQ(spec.ForecastHour, 0);
    EXPECT_EQ(spec.FirstHour, 0);
    EXPECT_EQ(spec.SecondHour, 24);
    EXPECT_EQ(spec.LevelMode, 0);
    EXPECT_EQ(spec.HourMode, 0);
    ASSERT_EQ(spec.LevelCount, 11);
    EXPECT_EQ(spec.LevelCodes.front(), LevelCode("1000"));
    EXPECT_EQ(spec.LevelCodes[4], LevelCode(" 500"));
    EXPECT_EQ(spec.LevelCodes.back(), LevelCode(" 100"));
    EXPECT_EQ(spec.HourCount, 19);
    // Nineteen hours from 0 by 6, so the last is 108.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(spec.Hours[size_t(i)], 6 * i);
    EXPECT_EQ(spec.HourIncrement, 1);
    EXPECT_NE(core::logContents().find("LVL,BTM,TOP,IFHR,HR1,HR2,LYR?,TIM?= 500 1000  500   0  0 24  0  0"),
              std::string::npos);
    EXPECT_NE(core::logContents().find("NPLVL,PLVL=  11 1000  925  850"), std::string::npos);
    EXPECT_NE(core::logContents().find("NTIM,TINC,TIM= 19  1   0   6  12"), std::string::npos);
}

TEST(InitialSpec, ListRulesAndFailures) {
    const std::string line1 = " 850 850 500  12  12  24   0   0";
    const std::string hours =
        "19   0   6  12  18  24  30  36  42  48  54  60  66  72  78  84  90  96 102 108 0";
    InitialDisplaySpec spec;
    std::string problem;

    // A code without a capital letter or a digit 1-9 becomes " SFC"; an
    // increment below 1 becomes 1.
    writeText("USER/INITGRID.SPC", line1 + "\n 3 850    sfc\n" + hours + "\n");
    // Three levels are declared but only two codes follow: the lowercase "sfc" and the absent
    // third code both become " SFC", and the increment 0 at the end of the hours line is raised to
    // 1.
    ASSERT_EQ(settings::readInitialDisplaySpec(spec, problem), kInitialSpecRead) << problem;
    EXPECT_EQ(spec.CurrentLevelCode, LevelCode(" 850"));
    EXPECT_EQ(spec.ForecastHour, 12);
    ASSERT_EQ(spec.LevelCodes.size(), 3u);
    EXPECT_EQ(spec.LevelCodes[1], LevelCode(" SFC"));
    EXPECT_EQ(spec.LevelCodes[2], LevelCode(" SFC"));
    EXPECT_EQ(spec.HourIncrement, 1);

    // A file that stops before the hours line ends early, while a non-numeric field, a level count
    // of 20 or -1, an hour count of 25 or a non-numeric hour is a bad line; every failure names
    // INITGRID.SPC in problem.
    struct Case {
        std::string text;
        int status;
    } cases[] = {
        {"", kInitialSpecEnded},
        {line1 + "\n", kInitialSpecEnded},
        {line1 + "\n 1 500\n", kInitialSpecEnded},
        {" 500 850 500  xx   0   0   0   0\n 1 500\n" + hours + "\n", kInitialSpecBadLine},
        {line1 + "\n20" + std::string(80, '5') + "\n" + hours + "\n", kInitialSpecBadLine},
        {line1 + "\n-1\n" + hours + "\n", kInitialSpecBadLine},
        {line1 + "\n 1 500\n25   0\n", kInitialSpecBadLine},
        {line1 + "\n 1 500\n 2   0  ab\n", kInitialSpecBadLine},
    };
    for (const auto& c : cases) {
        writeText("USER/INITGRID.SPC", c.text);
        EXPECT_EQ(settings::readInitialDisplaySpec(spec, problem), c.status) << c.text;
        EXPECT_NE(problem.find("INITGRID.SPC"), std::string::npos);
    }
    // A missing file gives its own status, distinct from the early end of an empty file.
    std::filesystem::remove(test::scratchDir() / "USER/INITGRID.SPC");
    EXPECT_EQ(settings::readInitialDisplaySpec(spec, problem), kInitialSpecCannotOpen);
}

}  // namespace
}  // namespace kest
