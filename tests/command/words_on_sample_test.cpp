// The display words of a typed line on the bundled sample, through the whole
// chain: the command line processor, the evaluator, the setting words, the
// field request on SAMPLE.QAV and the plan-view display, drawing on a
// recording panel. "NCLB" leaves the contour labels out, "SLIN" draws one
// level, "DASH" dashes one set only and "ERAS" clears the panel.
// With KEST_PICTURE_OUT set, each picture is also saved there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/panels.h"
#include "app/state.h"
#include "command/command_line.h"
#include "command/history.h"
#include "command/sample_fixture.h"
#include "command/state.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/binio.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "griddata/fixtures.h"
#include "griddata/state.h"
#include "griddata/subset.h"
#include "maps/standard_grids.h"
#include "planview/state.h"
#include "platform/draw_surface.h"
#include "platform/waits.h"
#include "settings/colour_table.h"
#include "settings/graphics_parameters.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest {
namespace {

class WordsOnSample : public test::SampleOnPanel {
  protected:
    // The picture so far under the test's folder (and KEST_PICTURE_OUT).
    void savePicture(const std::string& name) {
        ASSERT_EQ(surface->save(test::scratchDir() / name), 0);
        if (const char* out = std::getenv("KEST_PICTURE_OUT")) {
            std::filesystem::create_directories(out);
            EXPECT_EQ(surface->save(std::filesystem::path(out) / name), 0);
        }
    }

    // Polylines painted since the last call, in the colour of plot colour 1
    // (the contours of the first set).
    std::vector<DrawnPrimitive> lines(Colour colour) {
        std::vector<DrawnPrimitive> out;
        for (const auto& p : surface->recorded())
            if (p.kind == DrawnPrimitive::Polyline && p.colour == colour) out.push_back(p);
        surface->clearRecorded();
        return out;
    }
    static Colour plotColour(int k) {
        return Colour(uint32_t(settingsState().colourTable.PlotColourTable[size_t(k - 1)]) & 0xFFFFFFu);
    }
    // Pixels that differ from the background colour.
    long inked() const {
        const Colour bg = Colour(uint32_t(settingsState().colourTable.MapBackgroundColour) & 0xFFFFFFu);
        long n = 0;
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x) n += surface->pixel(x, y) != bg;
        return n;
    }
    // The digits of a contour label are strokes on a grid of whole pixels,
    // a label size (1% of the window, 10 pixels here) high: small polylines,
    // at least 4 pixels across (a stroke spans 4 of the glyph's 8 x 4 units),
    // whose every segment runs along a row or a column.
    static bool isDigitStroke(const DrawnPrimitive& p) {
        if (p.x.size() < 2) return false;
        const auto [x0, x1] = std::minmax_element(p.x.begin(), p.x.end());
        const auto [y0, y1] = std::minmax_element(p.y.begin(), p.y.end());
        if (*x1 - *x0 > 12.0 || *y1 - *y0 > 12.0) return false;
        if (std::max(*x1 - *x0, *y1 - *y0) < 4.0) return false;
        for (size_t k = 1; k < p.x.size(); ++k)
            if (std::fabs(p.x[k] - p.x[k - 1]) > 0.01 && std::fabs(p.y[k] - p.y[k - 1]) > 0.01) return false;
        return true;
    }
    // A piece of contour line: longer than a label is high.
    static bool isLine(const DrawnPrimitive& p) {
        if (p.x.size() < 2) return false;
        const auto [x0, x1] = std::minmax_element(p.x.begin(), p.x.end());
        const auto [y0, y1] = std::minmax_element(p.y.begin(), p.y.end());
        return std::max(*x1 - *x0, *y1 - *y0) > 20.0;
    }
    // A segment of the colour bar: along the bottom six pixel rows.
    static bool inColourBar(const DrawnPrimitive& p) {
        return !p.y.empty() && *std::max_element(p.y.begin(), p.y.end()) < 6.0;
    }
    static int digitStrokes(const std::vector<DrawnPrimitive>& ps) {
        return int(std::count_if(ps.begin(), ps.end(), isDigitStroke));
    }
};

TEST_F(WordsOnSample, NclbLeavesTheContourLabelsOut) {
    ASSERT_EQ(run("HGHT 500"), 0);
    const auto labelled = lines(plotColour(1));
    savePicture("HGHT500.PNG");
    surface->clear(platform::rgbColour(255, 255, 255));
    ASSERT_EQ(run("HGHT 500 NCLB"), 0);
    const auto plain = lines(plotColour(1));
    savePicture("NCLB.PNG");
    ASSERT_FALSE(plain.empty());
    // The labelled chart holds the digits of a label on every level; the
    // chart without labels holds none, and its lines have no gaps to break
    // them into more pieces.
    EXPECT_GT(digitStrokes(labelled), 20);
    EXPECT_EQ(digitStrokes(plain), 0);
    EXPECT_LT(plain.size(), labelled.size());
    // The switch holds for one display: the next one is labelled again.
    ASSERT_EQ(run("HGHT 500"), 0);
    EXPECT_GT(digitStrokes(lines(plotColour(1))), 20);
}

TEST_F(WordsOnSample, SlinDrawsTheOneLevelOnly) {
    ASSERT_EQ(run("HGHT 500 SLIN 5500"), 0);
    savePicture("SLIN.PNG");
    const auto single = lines(plotColour(1));
    ASSERT_FALSE(single.empty());
    // Every point of the 5500 m line lies where the heights are 5500 m: on
    // the sample that is a belt in the middle latitudes of each hemisphere,
    // so the line runs round the picture without filling it. Between 4900
    // and 6000 m the whole chart holds about a dozen levels at 60 m apart or
    // more: the full chart draws many times the lines of the single level.
    ASSERT_EQ(run("HGHT 500"), 0);
    const auto all = lines(plotColour(1));
    EXPECT_GT(all.size(), 4 * single.size());
    // The override is one-shot: the tracer switched it off.
    EXPECT_FALSE(planviewState().contourOverride.on());
}

TEST_F(WordsOnSample, DashHoldsForItsOwnSetOnly) {
    ASSERT_EQ(run("HGHT 500 DASH"), 0);
    auto first = lines(plotColour(1));
    ASSERT_FALSE(first.empty());
    // The contour lines are dashed; their labels are written solid (and the
    // colour bar keeps its own line types).
    int contours = 0;
    for (const auto& p : first) {
        if (!isLine(p) || inColourBar(p)) continue;
        ++contours;
        EXPECT_EQ(p.style, LineStyle::Dashed);
    }
    EXPECT_GT(contours, 20);
    EXPECT_EQ(settingsState().colourTable.LineTypeOverride, 0);  // reset at the end of the set
    // The second set is laid over the first in the next plot colour, solid.
    ASSERT_EQ(run("TEMP 850&"), 0);
    savePicture("DASH.PNG");
    const auto second = lines(plotColour(2));
    ASSERT_FALSE(second.empty());
    int solid = 0;
    for (const auto& p : second) {
        if (!isLine(p)) continue;
        ++solid;
        EXPECT_EQ(p.style, LineStyle::Solid);
    }
    EXPECT_GT(solid, 20);
}

TEST_F(WordsOnSample, ErasClearsThePanelAndTakesTheArmedColour) {
    ASSERT_EQ(run("HGHT 500"), 0);
    EXPECT_GT(inked(), 1000);
    settingsState().colourTable.ColourOverride = 5;
    ASSERT_EQ(run("ERAS"), 0);
    savePicture("ERAS.PNG");
    EXPECT_EQ(inked(), 0);
    EXPECT_EQ(settingsState().colourTable.ColourOverride, 0);  // taken, not left for the next display
}

TEST_F(WordsOnSample, SfhrRewritesTheDisplayLevelAndHourFiles) {
    std::filesystem::remove(test::scratchDir() / "CURRTIM.DSP");
    std::filesystem::remove(test::scratchDir() / "CURRLEV.DSP");
    ASSERT_EQ(run("SFHR 0 HGHT 500"), 0);
    // The hour file lists the sample's forecast hours, the level file its
    // levels (500 among them).
    std::vector<uint8_t> hours, levels;
    ASSERT_TRUE(core::readWholeFile(test::scratchDir() / "CURRTIM.DSP", hours));
    ASSERT_TRUE(core::readWholeFile(test::scratchDir() / "CURRLEV.DSP", levels));
    const std::string h(hours.begin(), hours.end()), l(levels.begin(), levels.end());
    EXPECT_NE(l.find(" 500"), std::string::npos);
    EXPECT_EQ(h.substr(0, 4), "  0 ");
}

// "WIN3" in the four-panel layout makes panel 3 the one drawn into, through
// the window's own panel choice.
TEST_F(WordsOnSample, WinChoosesThePanelDrawnInto) {
    graphicsState().FourPanelFlag = true;
    app::layOutPanels(4);
    app::selectPanel(1);
    ASSERT_EQ(run("WIN3"), 0);
    EXPECT_EQ(app::currentPanel(), 3);
    EXPECT_EQ(platform::currentSurface(), app::panelSurface(3));
    ASSERT_EQ(run("HGHT 500"), 0);
    const auto inkedPanel = [](int k) {
        const DrawSurface* p = app::panelSurface(k);
        long n = 0;
        const Colour bg = p->pixel(0, 0);
        for (int y = 0; y < p->height(); y += 2)
            for (int x = 0; x < p->width(); x += 2) n += p->pixel(x, y) != bg;
        return n;
    };
    EXPECT_GT(inkedPanel(3), 100);
    EXPECT_EQ(inkedPanel(1), 0);
    app::releasePanels();
}

// A Lambert grid shown at full resolution: the plotted window is the window
// the fields were retrieved for, so the display draws it as it is and never
// falls back to the whole grid.
TEST_F(WordsOnSample, FullResolutionLambertGridDrawsThePlottedWindow) {
    std::array<int32_t, 100> gds{};
    int32_t err = 1;
    W3FI71(211, gds, err);  // 93 x 65 points, 81.27 km
    ASSERT_EQ(err, 0);
    qav::QavFile f;
    f.version = 2;
    f.modelId = qav::modelWord("ETA", 211);
    f.ixest = int16_t(gds[1]);
    f.iynth = int16_t(gds[2]);
    f.gds = gds;
    const int nx = gds[1], ny = gds[2];
    for (const char* p : {"ALAT", "HGHT"}) {
        qav::Field fl;
        fl.param = Word(p);
        fl.level = Word(p[0] == 'A' ? " SFC" : " 500");
        fl.values.resize(size_t(nx * ny));
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i)
                fl.values[size_t((j - 1) * nx + i - 1)] =
                    p[0] == 'A' ? 12.0f + 0.6f * float(j) : 5400.0f + 4.0f * float(i) + 3.0f * float(j);
        f.fields.push_back(std::move(fl));
    }
    test::writeFixture(f, "ETA211.QAV");
    ASSERT_EQ(test::openNew("ETA211.QAV"), -1);   // opened on a grid other than the sample's
    griddataState().subsetControl.ThinFlag = -1;  // full resolution, as "FULG" asks
    SUBSET();
    ASSERT_EQ(griddataState().retrievalWindow.step, 1);
    ASSERT_EQ(run("HGHT 500"), 0);
    EXPECT_EQ(test::readText(test::scratchDir() / "KESTOVARN.LOG").find("DOES NOT FIT"), std::string::npos);
    // The statistics are those of the plotted window (absolute indices at
    // step 1), of the field 5400 + 4 i + 3 j.
    const auto& ps = graphicsState().plotState;
    const auto& ccb = planviewState().contourControlBlock;
    EXPECT_FLOAT_EQ(ccb.GridMinimum, 5400.0f + 4.0f * float(ps.IXWST) + 3.0f * float(ps.IYSTH));
    EXPECT_FLOAT_EQ(ccb.GridMaximum, 5400.0f + 4.0f * float(ps.IXEST) + 3.0f * float(ps.IYNTH));
}

}  // namespace
}  // namespace kest
