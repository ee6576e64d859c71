// Stroke text, text boxes, device-layer text and text symbols: stroke end
// points worked out from the glyph codes and the cell layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "canvas.h"
#include "common/test_support.h"
#include "graphics/application.h"
#include "graphics/device.h"
#include "graphics/driver.h"
#include "graphics/state.h"
#include "graphics/stroke_font.h"
#include "planview/state.h"
#include "settings/state.h"

namespace kest::test {
namespace {

// Sets the text state the application shell gives the kernel at start.
void textState() {
    auto& k = kernel();
    k.TextSize = 1.0f;
    k.TextFont = 31;
    k.TextMode = 1;
}

TEST(StrokeText, CapitalsAtAngleZero) {
    Canvas cv;
    ITEXT1(100, 100, "AB", 2, 0, 0, 0.0f, 1.0f);
    // A = (-17, 12, 21, 41, 52, 57, -54, 14): column X at x + X - 3, row Y at
    // y + 4 - Y; so the A spans x 98..102 (offsets -2..2)
    const auto lines = cv.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Stroke{{98, 97}, {98, 102}, {99, 103}, {101, 103}, {102, 102}, {102, 97}}));
    EXPECT_EQ(lines[1], (Stroke{{102, 100}, {98, 100}}));
    // the B starts 7 units to the right: its column 1 is at x = 105
    int minX = 1000, maxX = -1000;
    for (size_t i = 2; i < lines.size(); ++i)
        for (const auto& p : lines[i]) {
            minX = std::min(minX, p.first);
            maxX = std::max(maxX, p.first);
        }
    EXPECT_EQ(minX, 105);
    EXPECT_EQ(maxX, 109);
}

TEST(StrokeText, AtNinetyDegreesTheTextRunsTowardPlusY) {
    Canvas cv;
    ITEXT1(100, 100, "AB", 2, 0, 0, 90.0f, 1.0f);
    // rotated: x + (Y - 4), y + (X - 3)
    const auto lines = cv.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Stroke{{103, 98}, {98, 98}, {97, 99}, {97, 101}, {98, 102}, {103, 102}}));
    EXPECT_EQ(lines[1], (Stroke{{100, 102}, {100, 98}}));
    int minY = 1000;
    for (size_t i = 2; i < lines.size(); ++i)
        for (const auto& p : lines[i]) minY = std::min(minY, p.second);
    EXPECT_EQ(minY, 105);
}

TEST(StrokeText, BackspaceUnderscoreOverprintsAndLayoutCodesMoveThePen) {
    Canvas cv;
    // the underscore (-18, 58) lies on row 8, under the A's columns
    ITEXT1(100, 100, std::string("A\b_"), 3, 0, 0, 0.0f, 1.0f);
    auto lines = cv.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], (Stroke{{98, 96}, {102, 96}}));
    // line feed: next line 9 units down; carriage return: back to column a = 0,
    // one unit left of the first line's start
    cv.reset();
    ITEXT1(100, 100, std::string("-\n\r-"), 4, 0, 0, 0.0f, 1.0f);
    lines = cv.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Stroke{{98, 100}, {102, 100}}));
    EXPECT_EQ(lines[1], (Stroke{{97, 91}, {101, 91}}));
    // a blank and an unprintable code advance one cell
    cv.reset();
    ITEXT1(100, 100, std::string(" \x7f-"), 3, 0, 0, 0.0f, 1.0f);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{112, 100}, {116, 100}}}));
}

TEST(StrokeText, SlotsSizeAndTheTwoFonts) {
    Canvas cv;
    // slot (1, 1) moves the text by (+4, +5) units; size 2 doubles every offset
    ITEXT1(100, 100, "-", 1, 1, 1, 0.0f, 2.0f);
    // hyphen row 4: u = (X + 4 - 3) * 2, v = (4 - 5 + 1 - 5) * 2
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{104, 110}, {112, 110}}}));

    // font 1 draws the small g as given; font 2 draws every lower-case letter
    // like its capital
    cv.reset();
    ITEXT1(100, 100, "g", 1, 0, 0, 0.0f, 1.0f);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{99, 96},
                                                {100, 96},
                                                {101, 97},
                                                {101, 100},
                                                {100, 101},
                                                {99, 101},
                                                {98, 100},
                                                {98, 99},
                                                {99, 98},
                                                {101, 98}}}));
    for (char c = 'a'; c <= 'z'; ++c) {
        SCOPED_TRACE(c);
        cv.reset();
        ITEXT2(100, 100, std::string(1, c), 1, 0, 0, 0.0f, 1.0f);
        const auto lower = cv.strokes();
        cv.reset();
        ITEXT2(100, 100, std::string(1, char(c - 32)), 1, 0, 0, 0.0f, 1.0f);
        EXPECT_EQ(lower, cv.strokes());
    }
    cv.reset();
    ITEXT1(100, 100, "a", 1, 0, 0, 0.0f, 1.0f);
    const auto small = cv.strokes();
    cv.reset();
    ITEXT1(100, 100, "A", 1, 0, 0, 0.0f, 1.0f);
    EXPECT_NE(small, cv.strokes());
}

TEST(StrokeFont, GivenGlyphsAndTheTableFormat) {
    const struct {
        int code;
        std::vector<int32_t> codes;
    } given[] = {{'1', {-22, 31, 37, 27, 47}},
                 {'A', {-17, 12, 21, 41, 52, 57, -54, 14}},
                 {'-', {-14, 54}},
                 {'_', {-18, 58}},
                 {176, {-31, 22, 33, 42, 31}}};
    for (const auto& g : given) {
        for (int font = 1; font <= 2; ++font) {
            const StrokeGlyph* glyph = graphics::strokeGlyph(font, g.code);
            ASSERT_NE(glyph, nullptr);
            EXPECT_EQ(std::vector<int32_t>(glyph->begin() + 1, glyph->begin() + 1 + (*glyph)[0]), g.codes)
                << g.code;
        }
    }
    // every printable glyph: 1..17 codes on the 5 x 8 grid, starting a stroke
    for (int font = 1; font <= 2; ++font)
        for (int code = kFirstGlyphCode; code <= kLastGlyphCode; ++code) {
            const StrokeGlyph& g = *graphics::strokeGlyph(font, code);
            if (code >= 127 && code <= 175) {
                EXPECT_EQ(g[0], 0) << code;
                continue;
            }
            ASSERT_GE(g[0], 2) << code;
            ASSERT_LE(g[0], 17) << code;
            EXPECT_LT(g[1], 0) << code;
            for (int i = 1; i <= g[0]; ++i) {
                const int a = std::abs(g[size_t(i)]);
                EXPECT_TRUE(a / 10 >= 1 && a / 10 <= 5 && a % 10 >= 1 && a % 10 <= 8) << code << " " << a;
            }
        }
    EXPECT_EQ(graphics::strokeGlyph(1, 32), nullptr);
    EXPECT_EQ(graphics::strokeGlyph(3, 65), nullptr);
}

TEST(StrokeText, DrawnIntoThePicture) {
    Canvas cv;
    IGrColourN(platform::rgbColour(0, 0, 0));
    ITEXT1(100, 100, "A", 1, 0, 0, 0.0f, 1.0f);
    const Colour black = platform::rgbColour(0, 0, 0), white = platform::rgbColour(255, 255, 255);
    for (auto [x, y] : std::vector<Pt>{{98, 97}, {98, 102}, {99, 103}, {101, 103}, {102, 97}, {100, 100}})
        EXPECT_EQ(cv.surface.pixel(x, y), black) << x << "," << y;
    for (auto [x, y] : std::vector<Pt>{{100, 97}, {100, 102}, {100, 104}, {97, 100}})
        EXPECT_EQ(cv.surface.pixel(x, y), white) << x << "," << y;
    EXPECT_EQ(cv.surface.save(scratchDir() / "letter_A.png"), 0);
}

TEST(TextBox, RectangleAndPentagons) {
    Canvas cv;
    textState();
    settingsState().colourTable.MapBackgroundColour = int32_t(platform::rgbColour(255, 255, 255));
    settingsState().colourTable.SymbolColours[1] = int32_t(platform::rgbColour(0, 128, 0));
    auto& k = kernel();
    // box code 221, 3 columns, 1 line, centred: x +-1.75 cells (+-12.25 units
    // -> 12), y +-0.75 cells (+-6.75 units -> 7); blanked, then outlined
    k.TextBorder = 221;
    k.TextJustification = 0;
    int32_t colour = int32_t(platform::rgbColour(200, 0, 0));
    ITXBOX(100.0f, 100.0f, 0, 0, 3, 1, colour, 0.0f);
    EXPECT_EQ(cv.strokes(DrawnPrimitive::Polygon),
              (std::vector<Stroke>{{{88, 93}, {112, 93}, {112, 107}, {88, 107}}}));
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{88, 93}, {112, 93}, {112, 107}, {88, 107}, {88, 93}}}));
    const auto& rec = cv.surface.recorded();
    EXPECT_EQ(rec[0].colour, platform::rgbColour(255, 255, 255));
    EXPECT_EQ(rec[1].colour, platform::rgbColour(200, 0, 0));
    EXPECT_EQ(colour, int32_t(platform::rgbColour(200, 0, 0)));

    // pentagon pointing to -y, left justified, 2 columns: w0 = -0.5, w1 = 1.5;
    // corners (-0.75, -0.25), (-0.75, 0.75), (1.75, 0.75), (1.75, -0.25),
    // (0.5, -1.25) cells; outline only; the colour becomes symbol colour 2
    cv.reset();
    k.TextBorder = 202;
    k.TextJustification = 1;
    ITXBOX(100.0f, 100.0f, 0, 0, 2, 1, colour, 0.0f);
    EXPECT_EQ(cv.lines(),
              (std::vector<Stroke>{{{95, 98}, {95, 107}, {112, 107}, {112, 98}, {104, 89}, {95, 98}}}));
    EXPECT_EQ(colour, int32_t(platform::rgbColour(0, 128, 0)));

    // unit 5: only the long edge on the -y side; right justification
    cv.reset();
    k.TextBorder = 205;
    k.TextJustification = 3;
    ITXBOX(100.0f, 100.0f, 0, 0, 2, 1, colour, 0.0f);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{88, 93}, {105, 93}}}));
}

TEST(DeviceText, EscapesAreExpandedAndTheTextRewritten) {
    Canvas cv;
    textState();
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"\\101", "A   "},    // octal 101 is the letter A, padded to the field
        {"x\\\\y", "x\\y "},  // two backslashes give one
        {"\\abc", "\\abc"},   // a backslash and letters stay
        {"\\12", "\\12"},     // too short for an escape
        {"\\0601", "01   "},  // octal 060 is the digit 0, then the 1
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        DTEXT(0, 100.0f, 100.0f, text, int(text.size()), 0.0f, 0, 0);
        EXPECT_EQ(text, c.out) << c.in;
    }
    // an empty result becomes one blank and draws nothing
    std::string empty;
    cv.reset();
    DTEXT(0, 100.0f, 100.0f, empty, 0, 0.0f, 0, 0);
    EXPECT_EQ(empty, " ");
    EXPECT_TRUE(cv.surface.recorded().empty());
}

TEST(DeviceText, LinesLayoutsAndColours) {
    Canvas cv;
    textState();
    settingsState().colourTable.PlotColourTable[2] = int32_t(platform::rgbColour(10, 20, 30));
    graphicsState().plotState.OverlayColourIndex = 2;
    settingsState().colourTable.SymbolColours[1] = int32_t(platform::rgbColour(0, 0, 200));

    // one carriage return: two lines at slot offsets +1 and -1 (+5 and -4 units)
    std::string text = std::string("-\r-");
    DTEXT(0, 100.0f, 100.0f, text, 3, 0.0f, 0, 0);
    auto lines = cv.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Stroke{{98, 105}, {102, 105}}));
    EXPECT_EQ(lines[1], (Stroke{{98, 96}, {102, 96}}));
    // colour code 0: the overlay colour, plot colour entry index + 1
    EXPECT_EQ(cv.surface.recorded()[0].colour, platform::rgbColour(10, 20, 30));

    // colour code 7 keeps the previous text's colour; 4 takes symbol colour 2
    cv.reset();
    text = "-";
    DTEXT(7, 100.0f, 100.0f, text, 1, 0.0f, 0, 0);
    EXPECT_EQ(cv.surface.recorded().back().colour, platform::rgbColour(10, 20, 30));
    cv.reset();
    text = "-";
    DTEXT(4, 100.0f, 100.0f, text, 1, 0.0f, 0, 0);
    EXPECT_EQ(cv.surface.recorded().back().colour, platform::rgbColour(0, 0, 200));

    // layout 2: the text, then a line "L"
    cv.reset();
    kernel().TextBorder = 2;
    text = "-";
    DTEXT(0, 100.0f, 100.0f, text, 1, 0.0f, 0, 0);
    lines = cv.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Stroke{{98, 105}, {102, 105}}));
    const StrokeGlyph& L = *graphics::strokeGlyph(1, 'L');
    EXPECT_EQ(lines[1].front(), (Pt{100 + std::abs(L[1]) / 10 - 3, 100 - 4 + 4 - std::abs(L[1]) % 10}));

    // a size of 0 draws nothing; device text mode draws no strokes
    cv.reset();
    kernel().TextBorder = 0;
    kernel().TextSize = 0.0f;
    text = "-";
    DTEXT(0, 100.0f, 100.0f, text, 1, 0.0f, 0, 0);
    EXPECT_TRUE(cv.lines().empty());
    kernel().TextSize = 1.0f;
    kernel().TextMode = 2;
    DTEXT(0, 100.0f, 100.0f, text, 1, 0.0f, 0, 0);
    EXPECT_TRUE(cv.lines().empty());
}

TEST(TextSymbol, TypeSevenSlashAndBoxCodes) {
    Canvas cv;
    textState();
    // type 7 with a count of 2 and two digits without a slash: "12/" at angle 0
    ITXSY(7, 0.0f, 0, 0, 0, 45.0f, 100.0f, 100.0f, "12", 2);
    const auto symbol = cv.strokes();
    EXPECT_EQ(kernel().TextBorder, 111);
    EXPECT_EQ(kernel().TextJustification, 1);
    cv.reset();
    ITEXT1(100, 100, "12/", 3, 0, 0, 0.0f, 1.0f);
    EXPECT_EQ(symbol, cv.strokes());
    // a slash already there: nothing appended; a count of 0: only the slash
    cv.reset();
    ITXSY(7, 0.0f, 0, 0, 0, 0.0f, 100.0f, 100.0f, "1/2", 1);
    const auto withSlash = cv.strokes();
    cv.reset();
    ITEXT1(100, 100, "1/2", 3, 0, 0, 0.0f, 1.0f);
    EXPECT_EQ(withSlash, cv.strokes());
    cv.reset();
    ITXSY(7, 0.0f, 0, 0, 0, 0.0f, 100.0f, 100.0f, "12", 0);
    const auto slashOnly = cv.strokes();
    cv.reset();
    ITEXT1(100, 100, "/", 1, 0, 0, 0.0f, 1.0f);
    EXPECT_EQ(slashOnly, cv.strokes());

    // type 3: an outlined rectangle around the left-justified text
    cv.reset();
    ITXSY(3, 0.0f, 0, 0, 0, 0.0f, 100.0f, 100.0f, "-", 1);
    EXPECT_EQ(kernel().TextBorder, 211);
    const auto lines = cv.lines();
    ASSERT_EQ(lines.size(), 2u);
    // left: w0 = -0.5, w1 = 0.5 cells: x -5.25 -> -5 and 5.25 -> 5; y +-6.75 -> 7
    EXPECT_EQ(lines[0], (Stroke{{95, 93}, {105, 93}, {105, 107}, {95, 107}, {95, 93}}));
    // types outside the table draw nothing
    cv.reset();
    ITXSY(8, 0.0f, 0, 0, 0, 0.0f, 100.0f, 100.0f, "-", 1);
    EXPECT_TRUE(cv.surface.recorded().empty());
}

TEST(TextSymbol, HodographLabelsTakeTheLayerColour) {
    Canvas cv;
    textState();
    auto& trace = graphicsState().hodographTrace;
    trace.HodographTraceFlag = 1;
    trace.HodographLayerColour = int32_t(platform::rgbColour(1, 2, 3));
    ITXSY(7, 0.0f, 0, 0, 0, 0.0f, 100.0f, 100.0f, "-", 1);
    EXPECT_EQ(cv.surface.recorded().back().colour, platform::rgbColour(1, 2, 3));
}

TEST(ApplicationText, TrailingBlanksAreNotDrawn) {
    Canvas cv;
    textState();
    std::string text = "-   ";
    GTEXT(0, 100.0f, 100.0f, text, 0.0f, 0, 0);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{98, 100}, {102, 100}}}));
}

}  // namespace
}  // namespace kest::test
