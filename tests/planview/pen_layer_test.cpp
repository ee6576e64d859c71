// Pen layer, plot colours and stroke digits.
#include <gtest/gtest.h>

#include <string>

#include "core/log.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "output/page_recording.h"
#include "output/page_support.h"
#include "output/state.h"
#include "planview/stroke_digits.h"
#include "planview_support.h"

namespace kest {
namespace {

using test::PanelTest;

// Each test starts on PanelTest's 400 x 300 recording surface, with plot units 0..1 on both axes
// and plot colour k from testPlotColour(k).
class PenLayer : public PanelTest {};

TEST_F(PenLayer, SegmentsReachTheSurfaceAsOnePolylinePerPenDown) {
    // Pen 3 moves with the pen up and pen 2 draws, so this run gives the points 0.1, 0.5 and 0.9;
    // the 999 call adds no point.
    PLOT(0.1f, 0.2f, 3);
    PLOT(0.5f, 0.6f, 2);
    PLOT(0.9f, 0.2f, 2);
    PLOT(0.5f, 0.5f, 999);  // nothing at all
    // The closing pen-up move comes before drawn() is read, as it does in each test here that
    // counts strokes.
    PLOT(0.3f, 0.3f, 3);
    const auto& d = drawn();
    ASSERT_EQ(d.size(), 1u);
    ASSERT_EQ(d[0].x.size(), 3u);
    // px and py map plot units to window pixels, for example px(0.1) = 0.1 x 400 - 0.5 = 39.5 and
    // py(0.2) = 0.2 x 300 - 0.5 = 59.5.
    const double ex[3] = {0.1, 0.5, 0.9}, ey[3] = {0.2, 0.6, 0.2};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(d[0].x[size_t(k)], px(ex[k]), 1e-3);
        EXPECT_NEAR(d[0].y[size_t(k)], py(ey[k]), 1e-3);
    }
}

TEST_F(PenLayer, PenFourDrawsADotAndLeavesThePenThere) {
    PLOT(0.5f, 0.5f, 4);
    PLOT(0.75f, 0.5f, 2);
    PLOT(0.0f, 0.0f, 3);
    const auto& d = drawn();
    ASSERT_EQ(d.size(), 1u);
    // dot, then the line on from the dot
    ASSERT_EQ(d[0].x.size(), 3u);
    // The dot is the point at 0.5 recorded twice, and the pen-down line then goes on from it.
    EXPECT_NEAR(d[0].x[0], px(0.5), 1e-3);
    EXPECT_NEAR(d[0].x[1], px(0.5), 1e-3);
    EXPECT_NEAR(d[0].x[2], px(0.75), 1e-3);
}

TEST_F(PenLayer, PixelEntryTruncatesAndKeepsThePosition) {
    auto& pen = graphicsState().penState;
    ASSERT_EQ(DRWPAG("PEN"), 0);
    // With pen 18, PLOTPX leaves IX and IY one past the 400 x 300 surface, at 401 and 301.
    PLOTPX(0.0f, 0.0f, 18);
    EXPECT_EQ(pen.IX, 401);
    EXPECT_EQ(pen.IY, 301);
    // 100.7 and 50.2 are truncated to pixel 100 and row 50, as the page record below shows.
    PLOTPX(100.7f, 50.2f, 3);
    PLOTPX(200.0f, 50.0f, 2);
    EXPECT_EQ(pen.IX, 200);
    PLOTPX(300.0f, 10.0f, 999);  // recorded, not drawn
    EXPECT_EQ(pen.IX, 300);
    PLOT(0.9f, 0.9f, 3);
    const auto& d = drawn();
    ASSERT_EQ(d.size(), 1u);
    // Window coordinates sit half a pixel below the pixel number, so pixel 100 is drawn at 99.5.
    EXPECT_NEAR(d[0].x[0], 99.5, 1e-3);  // pixel 100 of the window
    EXPECT_NEAR(d[0].y[0], 49.5, 1e-3);
    EXPECT_NEAR(d[0].x[1], 199.5, 1e-3);
    // The plot-unit entry leaves the pixel position alone.
    EXPECT_EQ(pen.IX, 300);
    // Each of the five pen calls went into the page being recorded, with the
    // pen's pixel position.
    DRWSTP();
    // The fifth record comes from the PLOT call, and it still carries the pixel position 300, 10
    // left by the 999 call.
    const std::vector<test::PageRecord> expected = {test::pen(401, 301, 0, 18), test::pen(100, 50, 0, 3),
                                                    test::pen(200, 50, 0, 2), test::pen(300, 10, 0, 999),
                                                    test::pen(300, 10, 0, 3)};
    EXPECT_EQ(test::readPage("PEN"), expected);
}

TEST_F(PenLayer, ColourCodesSelectTableEntriesAndLineTypes) {
    struct Case {
        int code, entry;
        LineStyle style;
        bool logged;
    };
    // In these cases codes 1..16 take their own entry solid; 21 and 32 take the code less 16,
    // dashed; 33..35 take entries 13..15 dotted; 36..38 take 16 dotted; 40 takes 16 solid; -3
    // falls back to entry 1 and is logged; -16 is not logged.
    const Case cases[] = {
        {0, 1, LineStyle::Solid, false},    {5, 5, LineStyle::Solid, false},
        {16, 16, LineStyle::Solid, false},  {21, 5, LineStyle::Dashed, false},
        {32, 16, LineStyle::Dashed, false}, {33, 13, LineStyle::Dotted, false},
        {35, 15, LineStyle::Dotted, false}, {36, 16, LineStyle::Dotted, false},
        {37, 16, LineStyle::Dotted, false}, {38, 16, LineStyle::Dotted, false},
        {40, 16, LineStyle::Solid, false},  {-3, 1, LineStyle::Solid, true},
        {-16, 16, LineStyle::Solid, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Only log text added after this offset is searched, so a message from an earlier case is
        // not counted again.
        const size_t before = core::logContents().size();
        SETCOLR(int16_t(c.code));
        EXPECT_EQ(settingsState().colourTable.ChosenEntry, c.entry);
        EXPECT_EQ(surface->colour(), Colour(settings::packRgb(test::testPlotColour(c.entry))));
        EXPECT_EQ(surface->lineStyle(), c.style);
        const bool logged = core::logContents().find(" ICOLR,ICLR,CLRXX3", before) != std::string::npos;
        EXPECT_EQ(logged, c.logged);
    }
}

TEST_F(PenLayer, ColourOverrideIsUsedOnceAndOnlyBelow36) {
    auto& ct = settingsState().colourTable;
    ct.ColourOverride = 5;
    // At code 36 the override is not used and is kept: the entry is 16 and the override stays 5.
    SETCOLR(36);
    EXPECT_EQ(ct.ChosenEntry, 16);
    EXPECT_EQ(ct.ColourOverride, 5);
    // Below 36 the override replaces the code, so entry and code become 5, and it is then cleared,
    // so the next SETCOLR(2) gives entry 2.
    SETCOLR(2);
    EXPECT_EQ(ct.ChosenEntry, 5);
    EXPECT_EQ(ct.CurrentColourCode, 5);
    EXPECT_EQ(ct.ColourOverride, 0);
    SETCOLR(2);
    EXPECT_EQ(ct.ChosenEntry, 2);
}

TEST_F(PenLayer, LineTypeOverrideAndTheColourRecord) {
    auto& ct = settingsState().colourTable;
    const auto& pen = graphicsState().penState;
    ct.LineTypeOverride = 2;
    SETCOLR(3);
    EXPECT_EQ(surface->lineStyle(), LineStyle::Dashed);
    EXPECT_EQ(pen.IY, 3);  // the record carries the colour code
    SETCOLR(33);           // with an override 33..35 take entries 1..3
    EXPECT_EQ(ct.ChosenEntry, 1);
    ct.LineTypeOverride = 0;
    // With no override, code 19 lies among the dashed codes (16 + 3), and the record keeps the
    // code 19.
    SETCOLR(19);
    EXPECT_EQ(surface->lineStyle(), LineStyle::Dashed);
    EXPECT_EQ(pen.IY, 19);
    ct.LineTypeOverride = -1;  // suspended: solid, and the record carries the entry
    SETCOLR(19);
    EXPECT_EQ(surface->lineStyle(), LineStyle::Solid);
    EXPECT_EQ(pen.IY, 3);
}

TEST_F(PenLayer, NewPictureRewindsThePageAndLogsTheWindowOnce) {
    outputState().labelState.definitionLineOff = true;
    ASSERT_EQ(DRWPAG("PEN"), 0);
    PLOTPX(5.0f, 5.0f, 3);
    // PLOTS starts a new picture, which also switches the definition line back on.
    PLOTS();
    EXPECT_FALSE(outputState().labelState.definitionLineOff);
    PLOTPX(6.0f, 6.0f, 3);
    PLOTS();
    // Each new picture emptied the page: nothing of the strokes before it
    // is left.
    EXPECT_EQ(outputState().pages.PageContentFlag, 0);
    DRWSTP();
    EXPECT_TRUE(test::readPage("PEN").empty());
    const std::string& log = core::logContents();
    const size_t at = log.find(" X,Y PIXELS=");
    ASSERT_NE(at, std::string::npos);
    // The second PLOTS does not log the window again, and the one entry includes 400, the surface
    // width.
    EXPECT_EQ(log.find(" X,Y PIXELS=", at + 1), std::string::npos);
    EXPECT_NE(log.find("400", at), std::string::npos);
}

// A 2000 x 1000 surface, so plot unit 0.1 is pixel 200 across and 100 up.
class StrokeDigits : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        makeSurface(2000, 1000);
    }
    // The drawn strokes as (x0, y0, x1, y1) in window pixels.
    struct Stroke {
        double x0, y0, x1, y1;
    };
    // Adding 0.5 undoes the half-pixel offset of px and py, so a stroke at plot x 0.1 reads 200.
    std::vector<Stroke> strokes() {
        std::vector<Stroke> out;
        for (const auto& p : drawn())
            for (size_t k = 1; k < p.x.size(); ++k)
                out.push_back({p.x[k - 1] + 0.5, p.y[k - 1] + 0.5, p.x[k] + 0.5, p.y[k] + 0.5});
        return out;
    }
    // A stroke matches only if all four ends agree within 1e-3, and only in the given direction.
    static bool has(const std::vector<Stroke>& s, Stroke e) {
        for (const auto& k : s)
            if (std::abs(k.x0 - e.x0) < 1e-3 && std::abs(k.y0 - e.y0) < 1e-3 &&
                std::abs(k.x1 - e.x1) < 1e-3 && std::abs(k.y1 - e.y1) < 1e-3)
                return true;
        return false;
    }
};

// Size 0.01 in a window 2000 wide: characters advance 20 pixels and the
// stroke units are 6 x 5 pixels (a glyph is 6 wide and 10 high).
TEST_F(StrokeDigits, NumberWithSignInTheStrokeFont) {
    PLOTDG(0.1f, 0.1f, -12.4f, 0.01f, 0);
    PLOT(0.0f, 0.0f, 3);
    const auto s = strokes();
    // "-" at x 200: from (0, 4) to (4, 4) units
    EXPECT_TRUE(has(s, {200, 105, 206, 105}));
    // "1" at x 220: from (2, 0) to (2, 8)
    EXPECT_TRUE(has(s, {223, 100, 223, 110}));
    // "2" at x 240 starts (0, 8) to (4, 8)
    EXPECT_TRUE(has(s, {240, 110, 246, 110}));
    // There are seven strokes in all: one for the minus, one for the 1 and five for the 2, so
    // nothing further is drawn for the .4.
    EXPECT_EQ(s.size(), 1u + 1u + 5u);
}

TEST_F(StrokeDigits, SignModes) {
    struct Case {
        float value;
        int mode;
        bool minus, plus;
    };
    const Case cases[] = {{-12, 0, true, false},  {12, 0, false, false}, {-12, 1, false, false},
                          {12, 1, false, true},   {-12, 2, true, false}, {12, 2, false, true},
                          {0.2f, 2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " mode " + std::to_string(c.mode));
        // Each case is cleared first, so it sees only its own strokes.
        surface->clearRecorded();
        PLOTDG(0.1f, 0.1f, c.value, 0.01f, c.mode);
        PLOT(0.0f, 0.0f, 3);
        const auto s = strokes();
        // The plus shares the minus's horizontal stroke, so a minus counts only if the plus's
        // vertical bar (203, 102 to 203, 107) is absent.
        EXPECT_EQ(has(s, {200, 105, 206, 105}) && !has(s, {203, 102, 203, 107}), c.minus);
        EXPECT_EQ(has(s, {203, 102, 203, 107}), c.plus);
    }
}

TEST_F(StrokeDigits, LabelDigitsAreSolidUnderADashedLineType) {
    auto& ct = settingsState().colourTable;
    ct.LineTypeOverride = 2;
    SETCOLR(4);
    EXPECT_EQ(surface->lineStyle(), LineStyle::Dashed);
    // PLTDIG draws its digits solid and then puts back the dashed style; the override stays at 2.
    PLTDIG(0.1f, 0.1f, 7.0f, 0.01f);
    EXPECT_EQ(surface->lineStyle(), LineStyle::Dashed);
    EXPECT_EQ(ct.LineTypeOverride, 2);
    const auto& d = drawn();
    ASSERT_FALSE(d.empty());
    for (const auto& p : d) EXPECT_EQ(p.style, LineStyle::Solid);
    // The digits keep the chosen colour, entry 4 of the test table.
    EXPECT_EQ(d.back().colour, Colour(settings::packRgb(test::testPlotColour(4))));
}

}  // namespace
}  // namespace kest
