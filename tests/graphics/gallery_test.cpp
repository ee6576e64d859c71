// A picture of what the driver layer draws (dash patterns, emulated widths,
// clipped fills, kinked arrows, text symbols), antialiased as on screen,
// saved as gallery.png in the test's folder (kept with KEST_KEEP_SCRATCH=1).
#include <gtest/gtest.h>

#include <string>

#include "../../tools/symbols/chart_sheet.h"
#include "canvas.h"
#include "common/test_support.h"
#include "graphics/device.h"
#include "graphics/driver.h"
#include "settings/state.h"

namespace kest::test {
namespace {

TEST(Gallery, DriverLayerPicture) {
    Canvas cv(640, 420);
    cv.surface.setAntialiasing(true);
    auto& k = kernel();
    DINIT();
    k.TextSize = 1.0f;
    k.TextFont = 31;
    k.TextMode = 1;
    settingsState().colourTable.MapBackgroundColour = int32_t(platform::rgbColour(255, 255, 255));
    settingsState().colourTable.SymbolColours = {0, int32_t(platform::rgbColour(0, 110, 0)), 0, 0, 0, 0, 0,
                                                 0};
    int32_t a, b, c, d;
    IGrColourN(platform::rgbColour(0, 0, 0));

    // line types 2..9 and 12, 27 in software dashes
    int y = 400;
    for (int type : {2, 3, 4, 5, 6, 7, 8, 9, 12, 27}) {
        DSLINE(type, 1, 1, 2, a, b, c, d);
        const int32_t x[] = {20, 300}, yy[] = {y, y};
        ILINE(2, x, yy);
        std::string label = std::to_string(type);
        ITEXT1(310, y, label, int(label.size()), 0, 0, 0.0f, 1.0f);
        y -= 14;
    }
    // widths 1..5 emulated, a zigzag and a dot each
    DSLINE(1, 1, 1, 1, a, b, c, d);
    for (int w = 1; w <= 5; ++w) {
        DSLINE(0, 0, w, 1, a, b, c, d);
        const int32_t x[] = {20 + 60 * (w - 1), 40 + 60 * (w - 1), 60 + 60 * (w - 1)}, yy[] = {200, 240, 200};
        ILINE(3, x, yy);
        const int32_t dx[] = {40 + 60 * (w - 1), 40 + 60 * (w - 1)}, dy[] = {180, 180};
        ILINE(2, dx, dy);
    }
    DSLINE(1, 1, 1, 2, a, b, c, d);

    // a clip window: a triangle cut to a hexagon, and a square enclosing it all
    k.clip = {380, 220, 620, 400, 1, 1};
    IGrColourN(platform::rgbColour(230, 230, 255));
    const int32_t ex[] = {300, 700, 700, 300}, ey[] = {100, 100, 500, 500};
    IFILL(4, ex, ey);
    IGrColourN(platform::rgbColour(40, 90, 220));
    const int32_t tx[] = {500, 680, 320}, ty[] = {150, 380, 380};
    IFILL(3, tx, ty);
    IGrColourN(platform::rgbColour(200, 0, 0));
    const int32_t lx[] = {350, 650}, ly[] = {230, 410};
    ILINE(2, lx, ly);
    k.clip = {0, 0, 639, 419, 1, 1};

    // kinked arrows, open and filled, 24 and 60 pixels long
    IGrColourN(platform::rgbColour(0, 0, 0));
    for (int type : {24, 25}) {
        k.SpecialLineType = type;
        const int base = type == 24 ? 20 : 170;
        const int32_t s1x[] = {base, base + 24}, s1y[] = {120, 120};
        IKINK(2, s1x, s1y);
        const int32_t s2x[] = {base + 40, base + 100}, s2y[] = {100, 140};
        IKINK(2, s2x, s2y);
    }

    // text symbols: pentagons, rectangles, edges; rotated and multi-line text
    const int types[] = {1, 2, 3, 4, 6, 10, 13};
    float x = 360.0f;
    for (int type : types) {
        ITXSY(type, 0.0f, 0, 0, 0, 0.0f, x, 150.0f, "1012", 4);
        x += 40.0f;
    }
    k.TextBorder = 0;
    k.TextJustification = 0;
    std::string two = "TWO\rLINES";
    DTEXT(8, 380.0f, 60.0f, two, int(two.size()), 0.0f, 0, 0);
    std::string turned = "Turned 30";
    DTEXT(8, 480.0f, 40.0f, turned, int(turned.size()), 30.0f, 0, 0);

    ASSERT_EQ(cv.surface.save(scratchDir() / "gallery.png"), 0);
    // nothing of the enclosing square outside its window
    EXPECT_EQ(cv.surface.pixel(370, 300), platform::rgbColour(255, 255, 255));
    EXPECT_EQ(cv.surface.pixel(385, 225), platform::rgbColour(230, 230, 255));
}

// The chart sheet of the symbols (the picture the symbol_chart_sheet tool
// saves): every weather symbol, sky cover, tendency, barbs of 0 to 155 knots
// in both hemispheres, arrows and every front type, saved as chart_sheet.png.
TEST(Gallery, ChartSheetOfSymbolsFrontsAndWinds) {
    installShipped("DATA/spclpatntbl.dat");
    DrawSurface surface(chart::kWidth, chart::kHeight);
    chart::drawChartSheet(surface);
    ASSERT_EQ(surface.save(scratchDir() / "chart_sheet.png"), 0);
    platform::setCurrentSurface(nullptr);
    // the pips of the fronts in their colours, the full sky disc of 8 eighths
    int cold = 0, warm = 0, occluded = 0;
    for (int y = 0; y < chart::kHeight; ++y)
        for (int x = 0; x < chart::kWidth; ++x) {
            const Colour c = surface.pixel(x, y);
            cold += c == platform::rgbColour(0, 0, 255);
            warm += c == platform::rgbColour(255, 0, 0);
            occluded += c == platform::rgbColour(145, 44, 238);
        }
    EXPECT_GT(cold, 200);
    EXPECT_GT(warm, 200);
    EXPECT_GT(occluded, 200);
    EXPECT_EQ(surface.pixel(690 + 30 + 62 * 8, chart::kHeight - 290), platform::rgbColour(0, 0, 0));
}

}  // namespace
}  // namespace kest::test
