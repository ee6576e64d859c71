// Plan-view display dispatcher: new pictures and overlays, the routing of
// style and extrema words, the two-pass dashed plots, the drawn window,
// section hole filling and the contour-interval prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "command/state.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "messages/state.h"
#include "output/page_recording.h"
#include "output/page_support.h"
#include "output/state.h"
#include "planview/display_dispatcher.h"
#include "planview/external_words.h"
#include "planview_support.h"
#include "platform/user_input.h"

namespace kest {
namespace {

using test::analyticGrid;

class Dispatcher : public test::PanelTest {
  protected:
    static constexpr int kNx = 31, kNy = 11;
    std::vector<float> grid =
        analyticGrid(kNx, kNy, [](double i, double j) { return 5400 + 10 * (i - 1) + 0.1 * j; });

    void SetUp() override {
        PanelTest::SetUp();
        test::plotWholeGrid(kNx, kNy);
        core::setTraceFlag(1);
    }
    void TearDown() override {
        core::setTraceFlag(0);
        PanelTest::TearDown();
    }
    void draw(const char* style = "MXN ", const char* extrema = "    ", char mode = 'M') {
        DOQCON(grid.data(), kNx, kNy, 0.0f, 0.0f, Word(style), Word(extrema), 1, mode);
    }
    test::CountingPlanMap& calls() { return map; }
    // The calls of the value plot and the colour bar, as the routine trace
    // (switched on for these tests) writes them to the log.
    struct ValuePlot {
        int nx = 0, ny = 0;
        float size = 0.0f, xOffset = 0.0f, yOffset = 0.0f;
        std::string style, extrema;
    };
    static std::vector<std::string> loggedCalls(const std::string& routine) {
        std::vector<std::string> out;
        const std::string log = core::logContents();
        size_t at = 0;
        while ((at = log.find(routine + " ", at)) != std::string::npos) {
            const size_t end = log.find('\n', at);
            out.push_back(log.substr(at + routine.size() + 1, end - at - routine.size() - 1));
            at = end;
        }
        return out;
    }
    static std::vector<ValuePlot> valuePlots() {
        std::vector<ValuePlot> out;
        for (const std::string& l : loggedCalls("PRTVAL: NX,NY,A,XO,YO =")) {
            ValuePlot v;
            char style[5] = {}, extrema[5] = {};
            if (std::sscanf(l.c_str(), "%d %d %f %f %f STYLE = [%4c] EXTREMA = [%4c]", &v.nx, &v.ny, &v.size,
                            &v.xOffset, &v.yOffset, style, extrema) == 7) {
                v.style = style;
                v.extrema = extrema;
                out.push_back(v);
            }
        }
        return out;
    }
    static ValuePlot lastValuePlot() {
        const auto v = valuePlots();
        return v.empty() ? ValuePlot{} : v.back();
    }
    // "CLRBAR start" and "CLRBAR end" for every strip.
    static int colourBars() { return int(loggedCalls("CLRBAR").size()) / 2; }
    // Pieces of contour lines: the drawn polylines that run across a good
    // part of the height (label digits are a few pixels high).
    bool isContour(const DrawnPrimitive& p) const {
        return std::abs(p.y.front() - p.y.back()) > 0.3 * surface->height();
    }
    int contourLines() {
        int n = 0;
        for (const auto& p : drawn())
            if (isContour(p)) ++n;
        return n;
    }
};

TEST_F(Dispatcher, NewPictureOrOverlay) {
    auto& ps = graphicsState().plotState;
    // A page is being recorded: a new picture empties it first, so the
    // stroke recorded before is gone from it.
    ASSERT_EQ(DRWPAG("DSP"), 0);
    PLOTPX(7.0f, 7.0f, 3);
    const auto strokeBeforeKept = [] {
        output::flushPage();
        for (const auto& r : test::readPage("DSP"))
            if (!r.label && r.ix == 7 && r.iy == 7 && r.pen == 3) return true;
        return false;
    };
    draw();
    EXPECT_EQ(ps.PlotCount, 1);
    EXPECT_EQ(calls().planAreaSetUps, 1);
    EXPECT_EQ(calls().mapBackgrounds, 1);
    EXPECT_FALSE(strokeBeforeKept());
    EXPECT_EQ(settingsState().colourTable.ChosenEntry, 1);
    EXPECT_GT(contourLines(), 0);
    EXPECT_EQ(planview::displayModeChar(), 'M');
    // Every plot with overlay index 0 opens a new picture.
    PLOTPX(7.0f, 7.0f, 3);
    draw();
    EXPECT_FALSE(strokeBeforeKept());
    EXPECT_EQ(ps.PlotCount, 1);
    EXPECT_EQ(calls().mapBackgrounds, 2);
    EXPECT_EQ(calls().planAreaSetUps, 1);  // the plan area is set up once
    // Overlay index 2: over the picture, in plot colour 3.
    surface->clearRecorded();
    ps.OverlayColourIndex = 2;
    PLOTPX(7.0f, 7.0f, 3);
    draw();
    EXPECT_EQ(ps.PlotCount, 2);
    EXPECT_EQ(calls().mapBackgrounds, 2);
    EXPECT_TRUE(strokeBeforeKept());  // an overlay goes on in the same page
    ASSERT_GT(contourLines(), 0);
    for (const auto& p : drawn()) EXPECT_EQ(p.colour, Colour(settings::packRgb(test::testPlotColour(3))));
}

TEST_F(Dispatcher, AnimationFramesRestoreTheBackgroundTwice) {
    planview::animationFrameSwitch() = 1;
    draw();
    EXPECT_EQ(calls().mapBackgrounds, 2);
}

TEST_F(Dispatcher, StyleAndExtremaWordsChooseContoursAndValues) {
    struct Case {
        const char *style, *extrema;
        bool contours;
        bool values;
        float size, offset;
    };
    const Case cases[] = {
        {"MXN ", "    ", true, false, 0, 0},           {"DAT+", "    ", false, true, 0.01f, 0.125f},
        {"DATU", "    ", false, true, 0.01f, -0.48f},  {"DATA", "    ", false, true, 0.01f, -0.01f},
        {"BOX3", "    ", false, true, -0.02f, -0.01f}, {"BOX0", "    ", false, true, -0.005f, -0.01f},
        {"BOXA", "    ", false, false, 0, 0},          {"MXN ", "MAXD", false, true, 0.01f, -0.01f},
        {"MXN ", "MAXS", true, true, 0.01f, -0.01f},   {"MXN ", "HILO", true, true, 0.01f, -0.01f},
        {"MXN ", "MXMN", true, true, 0.01f, -0.01f},   {"MXN ", "LOWS", true, true, 0.01f, -0.01f},
        {"MXN ", "HIGH", true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + "/" + c.extrema);
        surface->clearRecorded();
        const size_t before = valuePlots().size();
        draw(c.style, c.extrema);
        EXPECT_EQ(contourLines() > 0, c.contours);
        EXPECT_EQ(valuePlots().size() - before, c.values ? 1u : 0u);
        if (c.values) {
            const auto v = lastValuePlot();
            EXPECT_FLOAT_EQ(v.size, c.size);
            EXPECT_FLOAT_EQ(v.yOffset, c.offset);
            EXPECT_EQ(v.xOffset, 0.0f);
            EXPECT_EQ(v.nx, kNx);
            EXPECT_EQ(v.ny, kNy);
        }
    }
}

TEST_F(Dispatcher, KitContourModesAlwaysPlotValuesWithTheLastSizeAndOffset) {
    draw("DATT");
    settingsState().contourColourSettings.ContourDisplayMode = 4;
    surface->clearRecorded();
    draw();
    // The kit's level computation ran and its colour bands were filled.
    EXPECT_EQ(loggedCalls("CTOUR-NC,NR,CI,SZ,VMN,VMX=>").size(), 1u);
    int fills = 0;
    for (const auto& p : drawn()) fills += p.kind == DrawnPrimitive::Polygon;
    EXPECT_GT(fills, 0);
    EXPECT_EQ(valuePlots().size(), 2u);
    EXPECT_FLOAT_EQ(lastValuePlot().yOffset, 0.2f);
    EXPECT_EQ(contourLines(), 0);  // the own tracer is not used
}

TEST_F(Dispatcher, LabelDigitsCodeReachesTheValuePlot) {
    planviewState().contourControlBlock.LabelDigitsCode = 20;
    draw("MXN ", "MAXS");
    // the tracer clears the code when it ends; the value plot after it still
    // gets the code of the command set, and clears it in turn
    const auto plots = loggedCalls("PRTVAL: NX,NY,A,XO,YO =");
    ASSERT_FALSE(plots.empty());
    EXPECT_NE(plots.back().find("DIGITS =    20"), std::string::npos) << plots.back();
    EXPECT_EQ(planviewState().contourControlBlock.LabelDigitsCode, 0);
}

// A plane from -7.5 to 7.5 across the grid: levels -7 .. 7, one vertical
// line each.
class TwoPass : public Dispatcher {
  protected:
    // The line styles each level is drawn in, in drawing order (the pieces
    // of one line between its labels count once).
    std::map<int, std::vector<LineStyle>> stylesByLevel() {
        std::map<int, std::vector<LineStyle>> out;
        for (const auto& p : drawn()) {
            if (!isContour(p)) continue;
            const double ux = (p.x.front() + 0.5) / surface->width();
            auto& styles = out[int(std::lround(-7.5 + 15.0 * ux))];
            if (styles.empty() || styles.back() != p.style) styles.push_back(p.style);
        }
        return out;
    }
};

TEST_F(TwoPass, NegativeContoursDashed) {
    grid = analyticGrid(kNx, kNy, [](double i, double) { return 0.5 * (i - 16); });
    auto& ct = settingsState().colourTable;
    ct.LineTypeOverride = 0;
    draw("DNEG");
    const auto s = stylesByLevel();
    ASSERT_EQ(s.size(), 15u);
    for (const auto& [level, styles] : s) {
        SCOPED_TRACE(level);
        if (level < 0) {
            EXPECT_EQ(styles, std::vector<LineStyle>{LineStyle::Dashed});
        } else if (level > 0) {
            EXPECT_EQ(styles, std::vector<LineStyle>{LineStyle::Solid});
        } else {
            EXPECT_EQ(styles, (std::vector<LineStyle>{LineStyle::Dashed, LineStyle::Solid}));
        }
    }
    // limits and line type are as they were
    EXPECT_EQ(graphicsState().plotScaleState.ContourLowerLimit, -9.0E31f);
    EXPECT_EQ(graphicsState().plotScaleState.ContourUpperLimit, 9.0E31f);
    EXPECT_EQ(ct.LineTypeOverride, 0);
}

TEST_F(TwoPass, PositiveContoursDashed) {
    grid = analyticGrid(kNx, kNy, [](double i, double) { return 0.5 * (i - 16); });
    draw("DPOS");
    const auto s = stylesByLevel();
    ASSERT_EQ(s.size(), 15u);
    for (const auto& [level, styles] : s) {
        SCOPED_TRACE(level);
        EXPECT_EQ(styles, std::vector<LineStyle>{level > 0 ? LineStyle::Dashed : LineStyle::Solid});
    }
}

TEST_F(Dispatcher, OnlyThePlottedWindowIsDrawn) {
    // A 20 x 10 grid of which columns 3..10 and rows 2..6 are plotted.
    std::vector<float> big = analyticGrid(20, 10, [](double i, double j) { return 100 * i + j; });
    auto& ps = graphicsState().plotState;
    ps.IXWST = 3;
    ps.IXEST = 10;
    ps.IYSTH = 2;
    ps.IYNTH = 6;
    DOQCON(big.data(), 20, 10, 0.0f, 0.0f, Word("DATA"), Word("    "), 1, 'M');
    EXPECT_EQ(lastValuePlot().nx, 8);
    EXPECT_EQ(lastValuePlot().ny, 5);
    // contouring the window: its statistics are those of the window
    DOQCON(big.data(), 20, 10, 0.0f, 0.0f, Word("MXN "), Word("    "), 1, 'M');
    const auto& ccb = planviewState().contourControlBlock;
    EXPECT_EQ(ccb.GridMinimum, 302.0f);
    EXPECT_EQ(ccb.GridMaximum, 1006.0f);
    // The grid on the stack starts at column 2: the same window is columns
    // 2..9 of it.
    mapsState().gridGeometry.firstColumn = 2;
    std::vector<float> shifted = analyticGrid(19, 10, [](double i, double j) { return 100 * (i + 1) + j; });
    DOQCON(shifted.data(), 19, 10, 0.0f, 0.0f, Word("MXN "), Word("    "), 1, 'M');
    EXPECT_EQ(ccb.GridMinimum, 302.0f);
    EXPECT_EQ(ccb.GridMaximum, 1006.0f);
}

TEST_F(Dispatcher, AWindowBeyondTheGridDrawsTheGridAndNeverOverruns) {
    auto& ps = graphicsState().plotState;
    ps.IXWST = 1;
    ps.IXEST = 60;  // more columns than the grid holds
    ps.IYSTH = 1;
    ps.IYNTH = 40;
    draw("DATA");
    EXPECT_EQ(lastValuePlot().nx, kNx);
    EXPECT_EQ(lastValuePlot().ny, kNy);
    ps.IXEST = 5;  // fewer: the window is drawn
    ps.IYNTH = 4;
    draw("DATA");
    EXPECT_EQ(lastValuePlot().nx, 5);
    EXPECT_EQ(lastValuePlot().ny, 4);
}

TEST_F(Dispatcher, SectionPictures) {
    std::vector<float> sec = analyticGrid(kNx, kNy, [](double i, double j) { return 10 * i - j; });
    graphicsState().plotState.IXEST = 0;  // the plan window is not used
    DOQCON(sec.data(), kNx, kNy, 0.0f, 0.0f, Word("MXN "), Word("    "), 1, 'X');
    EXPECT_EQ(planview::displayModeChar(), 'X');
    // Cleared once by the dispatcher and once more by the map background.
    EXPECT_EQ(colourBars(), 2);
    EXPECT_EQ(calls().planAreaSetUps, 0);
    EXPECT_GT(contourLines(), 0);
    // An interactive section draws in the colour of the latitude/longitude net.
    surface->clearRecorded();
    settingsState().colourTable.LatLonLineColour = int32_t(platform::rgbColour(1, 2, 3));
    planview::interactiveSectionFlag() = true;
    DOQCON(sec.data(), kNx, kNy, 0.0f, 0.0f, Word("MXN "), Word("    "), 1, 'X');
    const auto contour =
        std::find_if(drawn().begin(), drawn().end(), [&](const auto& p) { return isContour(p); });
    ASSERT_NE(contour, drawn().end());
    EXPECT_EQ(contour->colour, platform::rgbColour(1, 2, 3));
}

TEST(SectionHoles, FilledInLnPUpTheColumnsAndLinearlyAlongTheRows) {
    planview::sectionLevelList() = {Word("1000"), Word(" 850"), Word(" 700"), Word(" 500"), Word(" 300")};
    const float M = 9.9E31f;
    // 4 points along the section, 5 levels (row 1 = 1000 hPa).
    std::vector<float> g = {
        M,  1,  2,  3,   // 1000
        10, 11, M,  13,  // 850
        M,  21, M,  23,  // 700
        30, 31, 32, 33,  // 500
        M,  M,  42, 43,  // 300
    };
    VFILL(g.data(), 4, 5);
    auto at = [&](int i, int j) { return g[size_t(j - 1) * 4 + size_t(i - 1)]; };
    // column 1: 700 between 850 (10) and 500 (30), in ln p
    const double w = (std::log(850.0) - std::log(700.0)) / (std::log(850.0) - std::log(500.0));
    EXPECT_NEAR(at(1, 3), 10 + w * 20, 1e-4);
    EXPECT_GT(at(1, 1), 1e30f);  // below the lowest valid level: stays missing
    // column 3: 850 and 700 between 1000 (2) and 500 (32)
    const double w1 = (std::log(1000.0) - std::log(850.0)) / (std::log(1000.0) - std::log(500.0));
    const double w2 = (std::log(1000.0) - std::log(700.0)) / (std::log(1000.0) - std::log(500.0));
    EXPECT_NEAR(at(3, 2), 2 + w1 * 30, 1e-4);
    EXPECT_NEAR(at(3, 3), 2 + w2 * 30, 1e-4);
    // row 5 (300): columns 1 and 2 lie outside the valid part of the row
    EXPECT_GT(at(1, 5), 1e30f);
    EXPECT_GT(at(2, 5), 1e30f);
    // a row with a gap in the middle: linear in the column
    std::vector<float> r = {0, M, M, 30};
    planview::sectionLevelList().clear();
    VFILL(r.data(), 4, 1);
    EXPECT_FLOAT_EQ(r[1], 10);
    EXPECT_FLOAT_EQ(r[2], 20);
}

TEST(ContourIntervalPrompt, AsksUntilTheAnswerIsANumber) {
    auto& ps = graphicsState().plotState;
    std::deque<std::string> answers;
    int questions = 0;
    kest::test::fakeCommandBar([&]() -> std::optional<platform::BarMessage> {
        ++questions;
        if (answers.empty()) return std::nullopt;  // nobody answers: a blank reply
        platform::BarMessage m{platform::BarEvent::Go, answers.front()};
        answers.pop_front();
        return m;
    });
    ps.ContourInterval = 4.0f;  // nothing drawn yet: cleared first
    answers = {"ABC", " 2.5 "};
    int status = 7;
    SETQCV(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ps.ContourInterval, 2.5f);
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(ps.SecondInterval, -3.0E25f);
    // With a picture on the screen the interval is kept until answered.
    ps.PlotCount = 1;
    answers = {"2.0D1"};
    SETQCV(status);
    EXPECT_EQ(ps.ContourInterval, 20.0f);
    // An empty answer keeps the interval; the prompt shows it.
    SETQCV(status);
    EXPECT_EQ(ps.ContourInterval, 20.0f);
    ASSERT_FALSE(messagesState().messageArea.rows.empty());
    EXPECT_EQ(messagesState().messageArea.rows[0], " CONTOUR INTERVAL =     0.2E+02 - INPUT NEW VALUE -");
    kest::test::fakeCommandBar({});
}

}  // namespace
}  // namespace kest
