// Station-model symbols: slot positions, the stroke renderer's passes and
// width marks, present weather, special symbols, pressure tendency with its
// change text, sky cover, the colour setters and the stroke tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "graphics/application.h"
#include "graphics/device.h"
#include "graphics/driver.h"
#include "graphics/symbol_tables.h"
#include "settings/state.h"

namespace kest::test {
namespace {

const Colour kBackground = platform::rgbColour(250, 250, 240), kSymbol = platform::rgbColour(0, 0, 180),
             kSky = platform::rgbColour(0, 100, 0);

void colours() {
    settingsState().colourTable.MapBackgroundColour = int32_t(kBackground);
    settingsState().colourTable.SymbolColours = {int32_t(kSky),    0, int32_t(kSymbol), 0, 0, 0,
                                                 int32_t(kSymbol), 0};
    graphicsState().kernel.TextSize = 1.0f;
}

TEST(StrokeSymbol, SlotsPlaceTheSymbolCentre) {
    // a figure of one dot at its centre
    const int32_t dot[] = {2, -10606, 10606};
    struct Case {
        int slotX, slotY;
        float textSize;
        Pt at;
    };
    for (const Case& c : {Case{1, 1, 1.0f, {104, 105}}, Case{-1, -1, 1.0f, {97, 96}},
                          Case{2, 2, 1.0f, {107, 109}}, Case{1, 1, 2.0f, {108, 110}}}) {
        Canvas cv;
        colours();
        kernel().TextSize = c.textSize;
        int32_t width = 1;
        ISYMB(100, 100, c.slotX, c.slotY, 1.0f, width, dot, int32_t(kSymbol));
        EXPECT_EQ(cv.dots(), (std::set<Pt>{c.at})) << c.slotX << "," << c.slotY;
    }
}

TEST(StrokeSymbol, HaloPassAndWidthMarks) {
    // Width 203: a halo pass of width 5 in the background colour, then a
    // pass of width 3 in the symbol colour. A width-marked dot changes the
    // line width after it is drawn, to the pass width.
    Canvas cv;
    colours();
    int32_t a, b, c, d;
    DSLINE(1, 1, 1, 2, a, b, c, d);  // device widths: the surface draws them
    const int32_t figure[] = {4, -10606, 10606, -505, 707};
    int32_t width = 203;
    ISYMB(100, 100, 0, 0, 2.0f, width, figure, int32_t(kSymbol));
    EXPECT_EQ(width, 203);
    std::vector<std::pair<Colour, int>> passes;
    for (const auto& p : cv.surface.recorded()) passes.emplace_back(p.colour, p.width);
    EXPECT_EQ(passes, (std::vector<std::pair<Colour, int>>{
                          {kBackground, 1}, {kBackground, 5}, {kSymbol, 5}, {kSymbol, 3}}));
    EXPECT_EQ(kernel().DevLineWidth, 3);
}

TEST(StrokeSymbol, FilledFigureIsOutlinedInTheHalo) {
    // Special symbol 1, the filled square: outlined in the halo pass, filled
    // in the second.
    Canvas cv;
    colours();
    graphicsState().kernel.SpecialSymbolWidth = 102;
    ISPCL(1, 100, 100, 0, 0, 2.0f);
    const auto& rec = cv.surface.recorded();
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].kind, DrawnPrimitive::Polyline);
    EXPECT_EQ(rec[0].colour, kBackground);
    EXPECT_EQ(rec[1].kind, DrawnPrimitive::Polygon);
    EXPECT_EQ(rec[1].colour, kSymbol);
    EXPECT_EQ(cv.strokes(DrawnPrimitive::Polygon)[0],
              (Stroke{{90, 90}, {90, 110}, {110, 110}, {110, 90}, {90, 90}}));
    // codes outside 0..50 draw nothing
    cv.reset();
    ISPCL(51, 100, 100, 0, 0, 2.0f);
    ISPCL(-1, 100, 100, 0, 0, 2.0f);
    EXPECT_TRUE(cv.surface.recorded().empty());
}

TEST(PresentWeather, RainIsADotAndOtherCodesNothing) {
    Canvas cv;
    colours();
    IWTHR(60, 100, 100, 0, 0, 3.0f);
    EXPECT_EQ(cv.strokes(), (std::vector<Stroke>{{{100, 100}}}));
    EXPECT_EQ(cv.surface.recorded()[0].colour, kSymbol);
    // 61: two dots side by side; 63: three dots, one above two
    cv.reset();
    IWTHR(61, 100, 100, 0, 0, 3.0f);
    EXPECT_EQ(cv.dots(), (std::set<Pt>{{94, 100}, {106, 100}}));
    cv.reset();
    IWTHR(63, 100, 100, 0, 0, 3.0f);
    EXPECT_EQ(cv.dots().size(), 3u);
    // 10: two bars
    cv.reset();
    IWTHR(10, 100, 100, 0, 0, 1.0f);
    EXPECT_EQ(cv.lines(), (std::vector<Stroke>{{{97, 99}, {103, 99}}, {{97, 101}, {103, 101}}}));
    cv.reset();
    for (int code : {-1, 100, 102, 106, 200, 204}) IWTHR(code, 100, 100, 0, 0, 1.0f);
    for (int code : {2, 10}) IPWTH(code, 100, 100, 0, 0, 1.0f);
    EXPECT_TRUE(cv.surface.recorded().empty());
}

TEST(SymbolTables, EveryFigureStaysOnItsGrid) {
    auto check = [](const int32_t* row, int length, const std::string& what) {
        const int n = row[0];
        ASSERT_GE(n, 0) << what;
        ASSERT_LE(n, length - 1) << what;
        if (n > 0) {
            EXPECT_LT(row[1], 0) << what << ": a figure starts with a new stroke";
        }
        for (int i = 1; i <= n; ++i) {
            if (row[i] == 0) continue;
            const int a = std::abs(row[i]) % 10000;
            EXPECT_TRUE(a / 100 >= 1 && a / 100 <= 11 && a % 100 >= 1 && a % 100 <= 11)
                << what << " code " << row[i];
        }
    };
    for (int code = 0; code <= 99; ++code) {
        const SymbolRow* row = graphics::presentWeatherRow(code);
        ASSERT_NE(row, nullptr);
        EXPECT_GT((*row)[0], 0) << "present weather " << code;
        check(row->data(), kWeatherRowLength, "present weather " + std::to_string(code));
    }
    for (int code : {103, 104, 105, 107, 201, 202, 203}) {
        ASSERT_NE(graphics::presentWeatherRow(code), nullptr);
        EXPECT_GT((*graphics::presentWeatherRow(code))[0], 0);
    }
    for (int code = 3; code <= 9; ++code)
        check(PastWeatherSymbolTable[size_t(code)].data(), kWeatherRowLength, "past");
    for (int code = 0; code <= 50; ++code)
        check(SpecialSymbolTable[size_t(code)].data(), kSpecialRowLength, "special");
    // the rows quoted as they are: cloud development not observed, mist, the
    // square
    const std::vector<int32_t> octagon{9, -709, 509, 307, 305, 503, 703, 905, 907, 709};
    EXPECT_TRUE(std::equal(octagon.begin(), octagon.end(), graphics::presentWeatherRow(0)->begin()));
    const std::vector<int32_t> square{5, -101, 111, 1111, 1101, 101};
    EXPECT_TRUE(std::equal(square.begin(), square.end(), SpecialSymbolTable[0].begin()));
}

TEST(Tendency, FiguresOfTheCharacteristics) {
    // Size 20: main stroke 20 long, second stroke 8.
    struct Case {
        int code;
        std::vector<Stroke> strokes;
    };
    const std::vector<Case> cases = {
        {4, {{{90, 100}, {110, 100}}}},             // steady
        {2, {{{94, 92}, {106, 108}}}},              // rising
        {3, {{{89, 98}, {94, 92}, {106, 108}}}},    // falling, then rising
        {0, {{{94, 92}, {106, 108}, {111, 102}}}},  // rising, then falling
        {9, {}},
    };
    for (const auto& c : cases) {
        Canvas cv;
        IPTND(c.code, 100, 100, 0, 0, 20.0f);
        EXPECT_EQ(cv.lines(), c.strokes) << c.code;
    }
    Canvas cv;
    IPTND(4, 300, 100, 0, 0, 20.0f);  // outside the window: nothing
    EXPECT_TRUE(cv.surface.recorded().empty());
}

TEST(Tendency, ChangeTextAndSymbolPlace) {
    // Offsets (8, 1), text size 1, tendency size 2.2: the text goes to slot
    // (4, 0), from 11 symbol units on; the symbol's x slot is
    // round((2 n + 1 + 4) x 2.2) - 11: 13 (46 units) for three characters,
    // 17 units beyond the text's end; the single "0" gets the same distance,
    // slot 9 (32 units); without a change value the slot stays 8. The
    // symbol size is 13.2: main stroke half-length 6.6, second stroke 5.28.
    struct Case {
        float code;
        std::string text;
        Stroke symbol;
    };
    const std::vector<Case> cases = {
        {3023.0f, "+23", {{139, 104}, {142, 100}, {150, 110}}},  // slot 13: centre (146, 105)
        {7010.0f, "-10", {{150, 100}, {142, 110}}},
        {2000.0f, "0", {{128, 100}, {136, 110}}},             // slot 9: centre (132, 105)
        {5999.0f, "", {{135, 104}, {132, 100}, {124, 110}}},  // slot 8: centre (128, 105)
    };
    for (const auto& c : cases) {
        Canvas cv(300, 200);
        colours();
        auto& k = kernel();
        k.TextSize = 1.0f;
        k.TextFont = 31;
        k.TextMode = 1;
        const float x = 100.0f, y = 100.0f;
        int n = 1;
        const int32_t ox = 8, oy = 1;
        DPTND(n, &c.code, &x, &y, &ox, &oy);
        EXPECT_EQ(k.TextSize, 1.0f);
        auto drawn = cv.lines();
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.symbol), drawn.end()) << c.code;
        // the text's strokes: those of the expected text at the text slot
        cv.reset();
        if (!c.text.empty()) ITEXT1(100, 100, c.text, int(c.text.size()), 4, 0, 0.0f, 1.0f);
        const auto text = cv.lines();
        EXPECT_EQ(drawn.size(), text.size() + 1) << c.code;
        for (const auto& s : text) EXPECT_NE(std::find(drawn.begin(), drawn.end(), s), drawn.end()) << c.code;
    }
}

TEST(SkyCover, FullDiscAndTheOpenBandOfSeven) {
    // Size 2.2: radius round(7.7 + 0.49) = 8, gap 2.
    Canvas cv;
    colours();
    cv.surface.clear(platform::rgbColour(255, 255, 255));
    ISKY(8, 100, 100, 0, 0, 2.2f);
    for (const Pt& p : {Pt{100, 100}, Pt{95, 95}, Pt{105, 96}, Pt{96, 105}, Pt{100, 106}})
        EXPECT_EQ(cv.surface.pixel(p.first, p.second), kSky) << p.first << "," << p.second;
    Canvas cv7;
    colours();
    cv7.surface.clear(platform::rgbColour(255, 255, 255));
    ISKY(7, 100, 100, 0, 0, 2.2f);
    for (int y = 94; y <= 106; ++y)
        for (int x = 99; x <= 101; ++x) EXPECT_EQ(cv7.surface.pixel(x, y), kBackground) << x << "," << y;
    for (const Pt& p : {Pt{104, 100}, Pt{96, 100}, Pt{98, 103}, Pt{102, 97}})
        EXPECT_EQ(cv7.surface.pixel(p.first, p.second), kSky) << p.first << "," << p.second;
    // the outline of any cover is a 60-segment circle in the sky colour, and
    // a centre outside the window draws nothing
    Canvas cv0;
    colours();
    ISKY(0, 100, 100, 0, 0, 2.2f);
    const auto& rec = cv0.surface.recorded();
    ASSERT_FALSE(rec.empty());
    EXPECT_EQ(rec.back().colour, kSky);
    cv0.reset();
    ISKY(8, -5, 100, 0, 0, 2.2f);
    EXPECT_TRUE(cv0.surface.recorded().empty());
}

TEST(SkyCover, HalfAndMissing) {
    // Four eighths: the right half filled, the left half open.
    Canvas cv;
    colours();
    ISKY(4, 100, 100, 0, 0, 2.2f);
    EXPECT_EQ(cv.surface.pixel(104, 103), kSky);
    EXPECT_EQ(cv.surface.pixel(104, 97), kSky);
    EXPECT_EQ(cv.surface.pixel(96, 103), kBackground);
    EXPECT_EQ(cv.surface.pixel(96, 97), kBackground);
    // Missing: an M of two uprights at the centre +- 2 and the strokes to
    // the centre, reaching 0.7071 x 8 = 5.66 up and down.
    cv.reset();
    ISKY(10, 100, 100, 0, 0, 2.2f);
    const auto lines = cv.lines();
    EXPECT_EQ(lines.back(), (Stroke{{98, 94}, {98, 106}, {100, 100}, {102, 106}, {102, 94}}));
}

TEST(Colours, SettersAndSymbolColoursOfTheApplicationLayer) {
    Canvas cv;
    colours();
    GINIT();
    auto& a = graphicsState().attributes;
    GSCOLR(500);
    EXPECT_EQ(std::make_pair(a.MajorColour, a.MinorColour), std::make_pair(500, 500));
    GSCOLR(0);  // refused after a positive colour
    EXPECT_EQ(std::make_pair(a.MajorColour, a.MinorColour), std::make_pair(500, 500));
    GSCLR2(7, 9);
    EXPECT_EQ(std::make_pair(a.MajorColour, a.MinorColour), std::make_pair(7, 9));
    GSCOLR(7);
    EXPECT_EQ(a.MinorColour, 7);
    // GWTHR with no points leaves the drawing colour alone
    IGrColourN(int32_t(platform::rgbColour(1, 2, 3)));
    GWTHR(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(cv.surface.colour(), platform::rgbColour(1, 2, 3));
    // each symbol in its colour word
    const float code = 8.0f, x = 100.0f, y = 100.0f;
    const int32_t zero = 0;
    GSKY(1, &code, &x, &y, &zero, &zero);
    EXPECT_EQ(cv.surface.recorded().back().colour, kSky);
    cv.reset();
    const float past = 6.0f;
    GPWTH(1, &past, &x, &y, &zero, &zero);
    ASSERT_FALSE(cv.surface.recorded().empty());
    EXPECT_EQ(cv.surface.recorded().back().colour, kSymbol);
}

TEST(StationModelSizes, InPlotUnitsOfTheSquareArea) {
    // A plot area twice as wide as high, units 0..2 by 0..1: the normalised
    // square is 1 by 0.5 and the x scale 1 / 2, so every size is scaled by 2.
    Canvas cv(400, 200);
    cv.surface.setUnits(0.0, 0.0, 2.0, 1.0);
    float mw, mh, tw, th, bw, bh;
    GQSYSZ(mw, mh, tw, th, bw, bh);
    EXPECT_FLOAT_EQ(mw, 14.0f);
    EXPECT_FLOAT_EQ(tw, 14.0f);
    EXPECT_FLOAT_EQ(th, 18.0f);
    EXPECT_FLOAT_EQ(bw, 40.0f);  // BarbSize 1 x BarbUnit 20 x 2
    // once a barb has been drawn the barb size is 2.2
    const float x = 100.0f, y = 100.0f, speed = 10.0f, dir = 0.0f;
    DBARB(1, &x, &y, &speed, &dir);
    GQSYSZ(mw, mh, tw, th, bw, bh);
    EXPECT_FLOAT_EQ(bw, 88.0f);
    EXPECT_FLOAT_EQ(bh, 88.0f);
}

}  // namespace
}  // namespace kest::test
