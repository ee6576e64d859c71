// Grid-point values, extrema letters, box markers, the minimum and maximum
// line, and the colour bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/textio.h"
#include "graphics/colour_bar.h"
#include "graphics/state.h"
#include "messages/state.h"
#include "planview/grid_values.h"
#include "planview/stroke_digits.h"
#include "planview_support.h"

namespace kest {
namespace {

using test::analyticGrid;

class GridValues : public test::PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        test::plotWholeGrid(5, 5);
    }
    // Lowest and highest pixel row and leftmost column of everything drawn.
    struct Box {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    };
    Box box() {
        Box b;
        for (const auto& p : drawn()) {
            for (double x : p.x) b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
            for (double y : p.y) b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
        }
        return b;
    }
};

TEST_F(GridValues, ValuesAsShown) {
    struct Case {
        const char* what;
        double v, gmin, gmax;
        int code;
        double shown;
    };
    const Case cases[] = {
        {"heights as they are", 5640, 5100, 5900, 0, 5640},
        {"273.15, largest below 1000", 273.15, -50, 300, 0, 2731.5},  // drawn rounded: 2732
        {"0.5, largest 0.5", 0.5, 0.1, 0.5, 0, 5000},
        {"code 20: the last two digits", 5640, 5100, 5900, 20, 40},
        {"code 20 keeps the sign", -5640, -5900, 5900, 20, -40},
        {"code 120: times ten, last two digits", 56.4, 0, 100, 120, 64},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(planview::scaledValue(c.v, c.gmin, c.gmax, c.code), c.shown, 1e-6) << c.what;

    // Signs: mode 1 shows -12 without its sign, as wide as 12.
    double w12 = 0, wm12 = 0, w12p = 0, h = 0;
    planview::digitTextExtent(12.0f, 0.01f, 0, w12, h);
    planview::digitTextExtent(-12.0f, 0.01f, 0, wm12, h);
    planview::digitTextExtent(-12.0f, 0.01f, 1, w12p, h);
    EXPECT_GT(wm12, w12);
    EXPECT_EQ(w12p, w12);

    // Nine places at most: a wider number draws nothing.
    PLOTDG(0.5f, 0.5f, 123456789.0f, 0.01f, 0);
    EXPECT_FALSE(drawn().empty());
    surface->clearRecorded();
    PLOTDG(0.5f, 0.5f, 1.0e10f, 0.01f, 0);
    PLOTDG(0.5f, 0.5f, -123456789.0f, 0.01f, 0);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(GridValues, OffsetsAndBoxes) {
    // One point inside the limits: the centre of a 5 x 5 grid.
    auto grid = analyticGrid(5, 5, [](double i, double j) { return 10 * i + j; });
    auto& limits = graphicsState().plotScaleState;
    limits.ContourLowerLimit = 33.0f;
    limits.ContourUpperLimit = 33.0f;
    const double H = surface->height(), W = surface->width();
    const double dy = 0.25, centreY = 0.5 * H - 0.5, centreX = 0.5 * W - 0.5;
    double lowest[2] = {};
    const float factors[2] = {0.2f, -0.48f};  // "DATT" and "DATU"
    double plain = 0;
    {
        PRTVAL(grid.data(), 5, 5, 0.0f, 0.01f, 0.0f, 0.0f, Word("DATA"), Word("    "));
        plain = box().y0;
    }
    for (int k = 0; k < 2; ++k) {
        surface->clearRecorded();
        PRTVAL(grid.data(), 5, 5, 0.0f, 0.01f, 0.0f, factors[k], Word("DATA"), Word("    "));
        lowest[k] = box().y0;
        EXPECT_NEAR(lowest[k] - plain, factors[k] * dy * H, 1.0) << factors[k];
    }
    // "BOX3": A = -0.02, value size 0.01, box 3 x that: 0.333 x 0.03 either
    // side in x, 0.015 in y.
    surface->clearRecorded();
    PRTVAL(grid.data(), 5, 5, 0.0f, -0.02f, 0.0f, 0.0f, Word("BOX3"), Word("    "));
    const Box b = box();
    EXPECT_NEAR(b.x0, centreX - 0.333 * 0.03 * W, 0.6);
    EXPECT_NEAR(b.x1, centreX + 0.333 * 0.03 * W, 0.6);
    EXPECT_NEAR(b.y0, centreY - 0.015 * H, 0.6);
    EXPECT_NEAR(b.y1, centreY + 0.015 * H, 0.6);
    EXPECT_EQ(planviewState().contourControlBlock.LabelDigitsCode, 0);
}

// The polylines of one drawing, as point counts.
std::vector<size_t> pointCounts(const std::vector<DrawnPrimitive>& d) {
    std::vector<size_t> n;
    for (const auto& p : d)
        if (p.kind == DrawnPrimitive::Polyline) n.push_back(p.x.size());
    return n;
}

TEST_F(GridValues, ExtremaLetters) {
    // The strokes of each letter: L one line of 3 points, H one of 6, X two
    // of 2, N one of 4; L is (0, 8) down to (0, 0) and across to (8, 0).
    struct Glyph {
        char letter;
        std::vector<size_t> counts;
    };
    const Glyph glyphs[] = {{'L', {3}}, {'H', {6}}, {'X', {2, 2}}, {'N', {4}}};
    for (const Glyph& g : glyphs) {
        surface->clearRecorded();
        PLOTXN(0.5f, 0.5f, 0.01f, g.letter);
        EXPECT_EQ(pointCounts(drawn()), g.counts) << g.letter;
    }
    surface->clearRecorded();
    PLOTXN(0.5f, 0.5f, 0.01f, 'L');
    const auto& l = drawn().front();
    EXPECT_EQ(l.x[0], l.x[1]);
    EXPECT_GT(l.y[0], l.y[1]);
    EXPECT_EQ(l.y[1], l.y[2]);
    EXPECT_NEAR(l.x[2] - l.x[1], l.y[0] - l.y[1], 2.0);
    // The same letter twice has the same size.
    surface->clearRecorded();
    PLTMXN(0.2f, 0.2f, 0.01f, 'H');
    PLTMXN(0.6f, 0.2f, 0.01f, 'H');
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_EQ(drawn()[0].x[0] - drawn()[0].x[1], drawn()[1].x[0] - drawn()[1].x[1]);

    // A tilted plane has one maximum (5, 5) and one minimum (1, 1): "HILO"
    // without "DAT" draws the two letters only; with "DAT" the other 23
    // points show their values too.
    auto grid = analyticGrid(5, 5, [](double i, double j) { return i + 0.1 * j; });
    surface->clearRecorded();
    PRTVAL(grid.data(), 5, 5, 0.0f, 0.01f, 0.0f, 0.0f, Word("MXN "), Word("HILO"));
    auto counts = pointCounts(drawn());
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<size_t>{3, 6}));
    surface->clearRecorded();
    PRTVAL(grid.data(), 5, 5, 0.0f, 0.01f, 0.0f, 0.0f, Word("DATA"), Word("HILO"));
    EXPECT_GT(drawn().size(), 23u);

    // A plateau along a row: equal values from the third column on are no
    // extrema; only the first two columns of the top row can be.
    auto plateau = analyticGrid(5, 3, [](double, double j) { return j == 3 ? 5.0 : 1.0 * j; });
    surface->clearRecorded();
    test::plotWholeGrid(5, 3);
    PRTVAL(plateau.data(), 5, 3, 0.0f, 0.01f, 0.0f, 0.0f, Word("MXN "), Word("MXMN"));
    int xs = 0, ns = 0;
    for (size_t n : pointCounts(drawn())) {
        xs += n == 2;
        ns += n == 4;
    }
    EXPECT_EQ(xs, 2 * 2);  // X in columns 1 and 2 of the top row
    EXPECT_EQ(ns, 2);      // N in columns 1 and 2 of the bottom row
}

TEST_F(GridValues, MinimumAndMaximumLine) {
    std::vector<float> g{3.0f, -2.5f, 9.9E31f, 7.25f, 1.0f, 4.0f};
    int status = -1;
    PRTMXN(g, 3, 1, 3, 1, 2, status);
    EXPECT_EQ(status, 0);
    bool found = false;
    for (const auto& r : messagesState().messageArea.rows)
        if (r.rfind("ARRAY MIN/MAX =", 0) == 0) {
            found = true;
            EXPECT_EQ(core::trimRight(r), "ARRAY MIN/MAX = -2.5 7.25");
        }
    EXPECT_TRUE(found);
}

TEST_F(GridValues, ColourBarRows) {
    auto& ct = settingsState().colourTable;
    struct Case {
        int height, rows;
    };
    for (const Case c : {Case{600, 2}, Case{601, 4}, Case{1000, 6}}) {
        SCOPED_TRACE(c.height);
        makeSurface(350, c.height);
        ct.ColourOverride = 5;
        ct.LineTypeOverride = 3;
        CLRBAR();
        EXPECT_EQ(ct.ColourOverride, 5);
        EXPECT_EQ(ct.LineTypeOverride, 3);
        std::vector<double> rows;
        int segments = 0, dashed = 0;
        for (const auto& p : drawn()) {
            if (p.kind != DrawnPrimitive::Polyline || p.x.size() != 2) continue;
            ++segments;
            // Segment k spans x from (k - 1) / 35 to k / 35 of the width.
            const int k = int(std::lround((p.x[1] + 0.5) * 35.0 / surface->width()));
            if (p.style == LineStyle::Dashed) {
                ++dashed;
                EXPECT_GE(k, 17);
                EXPECT_LE(k, 32);
            }
            if (std::find(rows.begin(), rows.end(), p.y[0]) == rows.end()) rows.push_back(p.y[0]);
        }
        EXPECT_EQ(int(rows.size()), c.rows);
        EXPECT_EQ(segments, 35 * c.rows);
        EXPECT_EQ(dashed, 16 * c.rows);
    }
}

}  // namespace
}  // namespace kest
