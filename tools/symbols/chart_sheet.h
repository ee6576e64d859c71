// The chart sheet: every present-weather and past-weather symbol, the
// special symbols, sky cover and pressure tendency, wind barbs from 0 to 155
// knots in both hemispheres, wind arrows, and every front type with a
// trough and pressure centres, drawn through the graphics kernel's own
// routines onto a surface. Shared by the symbol_chart_sheet tool and the
// graphics gallery test.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "graphics/application.h"
#include "graphics/device.h"
#include "graphics/driver.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "maps/state.h"
#include "platform/draw_surface.h"
#include "settings/state.h"

namespace kest::chart {

// Size of the sheet in pixels; the clip rectangle, the window geometry and the toLat/toLon
// conversions below all derive from these two values, so changing them keeps the fronts aligned
// with their pixel layout.
constexpr int kWidth = 1500;
constexpr int kHeight = 1480;

inline void label(int x, int y, const std::string& text, float size = 1.3f) {
    IGrColourN(platform::rgbColour(90, 90, 90));
    ITEXT1(x, y, text, int(text.size()), 0, 0, 0.0f, size);
}

inline void heading(int x, int y, const std::string& text) {
    IGrColourN(platform::rgbColour(0, 0, 0));
    ITEXT1(x, y, text, int(text.size()), 0, 0, 0.0f, 1.6f);
}

// Draws the sheet on the surface (made current, units set to latitude and
// longitude for the fronts).
inline void drawChartSheet(DrawSurface& surface) {
    // The surface is made current before it is cleared and before the kernel is initialised, and
    // the window geometry is assigned before the three init calls.
    platform::setCurrentSurface(&surface);
    surface.clear(platform::rgbColour(255, 255, 255));
    // Plot units: east longitude and latitude over the whole sheet, so that
    // the fronts can be given as latitude/longitude points.
    surface.setUnits(-180.0, -90.0, 180.0, 90.0);
    graphicsState().windowGeometry = {kWidth, kHeight};
    DINIT();
    GINIT();
    HINIT();
    auto& k = graphicsState().kernel;
    // The clip spans the whole sheet, from pixel 0 to kWidth-1 and kHeight-1.
    k.clip = {0, 0, kWidth - 1, kHeight - 1, 1, 1};
    k.TextSize = 1.0f;
    k.TextFont = 31;
    k.TextMode = 1;
    settingsState().colourTable.MapBackgroundColour = int32_t(platform::rgbColour(255, 255, 255));
    // Eight symbol colours; index 1 is overwritten near the end to colour the high and the low.
    settingsState().colourTable.SymbolColours = {
        int32_t(platform::rgbColour(0, 0, 0)),   int32_t(platform::rgbColour(0, 0, 0)),
        int32_t(platform::rgbColour(190, 0, 0)), int32_t(platform::rgbColour(0, 0, 0)),
        int32_t(platform::rgbColour(0, 0, 0)),   int32_t(platform::rgbColour(0, 0, 0)),
        int32_t(platform::rgbColour(0, 0, 170)), int32_t(platform::rgbColour(0, 0, 0))};
    // Six front colours, used by index: 2 for cold, 3 for warm, both for stationary, 4 for
    // occluded, 5 for the trough, 0 for the high and 1 for the low.
    graphicsState().frontPatternState.colours = {
        int32_t(platform::rgbColour(0, 0, 255)),    int32_t(platform::rgbColour(255, 0, 0)),
        int32_t(platform::rgbColour(0, 0, 255)),    int32_t(platform::rgbColour(255, 0, 0)),
        int32_t(platform::rgbColour(145, 44, 238)), int32_t(platform::rgbColour(139, 71, 38))};
    mapsState().mapProjection.ProjectionCode = Word("LTLN");

    // Passed as both offset pointers, so each symbol sits exactly on its given point.
    const int32_t zero = 0;
    // Present weather, ten to a row, large.
    heading(20, kHeight - 22, "PRESENT WEATHER WW 00-99 AND 103 104 105 107 201 202 203");
    k.WeatherUnit = 4.5f;
    k.WeatherWidth = 3;
    // Ten columns per row: code 37 is in column 7 and row 3, giving cx = 20 + 434 + 31 = 485 and
    // cy = 1430 - 162 - 27 = 1241.
    const int cellW = 62, cellH = 54, top = kHeight - 50;
    auto weather = [&](int code, int cx, int cy) {
        label(cx - 28, cy + 22, std::to_string(code), 1.1f);
        const float c = float(code), x = float(cx), y = float(cy);
        // Each call draws one symbol; the count is 1 and every argument points at a single value.
        GWTHR(1, &c, &x, &y, &zero, &zero);
    };
    for (int code = 0; code < 100; ++code)
        weather(code, 20 + cellW * (code % 10) + cellW / 2, top - cellH * (code / 10) - cellH / 2);
    // The seven extra codes form an eleventh row (row index 10), centred at y 863, ending at x
    // 423.
    const int extras[] = {103, 104, 105, 107, 201, 202, 203};
    for (int i = 0; i < 7; ++i) weather(extras[i], 20 + cellW * i + cellW / 2, top - cellH * 10 - cellH / 2);
    // The same at the size of a station model.
    k.WeatherUnit = 2.0f;
    k.WeatherWidth = 2;
    // Codes 60-99 form two rows of 20 at station size, 20 px apart, starting at x 470 so they sit
    // to the right of the extra codes.
    label(470, top - cellH * 10 - 8, "STATION SIZE 60-99:");
    for (int code = 60; code < 100; ++code) {
        const float c = float(code), x = float(470 + 20 * ((code - 60) % 20)),
                    y = float(top - cellH * 10 - 30 - 22 * ((code - 60) / 20));
        GWTHR(1, &c, &x, &y, &zero, &zero);
    }

    // Past weather and special symbols.
    const int rx = 690;
    heading(rx, kHeight - 22, "PAST WEATHER W 3-9");
    k.WeatherUnit = 4.5f;
    int32_t a1, a2, a3, a4;
    DSLINE(0, 0, 3, 0, a1, a2, a3, a4);
    for (int code = 3; code <= 9; ++code) {
        // Codes 3 to 9 land 60 px apart, from x 720 to 1080.
        const int cx = rx + 30 + 60 * (code - 3), cy = kHeight - 75;
        label(cx - 28, cy + 22, std::to_string(code), 1.1f);
        const float c = float(code), x = float(cx), y = float(cy);
        GPWTH(1, &c, &x, &y, &zero, &zero);
    }
    DSLINE(0, 0, 1, 0, a1, a2, a3, a4);
    heading(rx, kHeight - 130, "SPECIAL SYMBOLS 0-13");
    // Symbol size and colour are set once here and apply to all fourteen special symbols.
    GSSPCL(1.2f, 2);
    GSCOLR(int32_t(platform::rgbColour(0, 120, 0)));
    for (int code = 0; code <= 13; ++code) {
        const int cx = rx + 30 + 56 * (code % 14), cy = kHeight - 180;
        label(cx - 26, cy + 26, std::to_string(code), 1.1f);
        const float c = float(code), x = float(cx), y = float(cy);
        DSPCL(1, &c, &x, &y, &zero, &zero);
    }

    // Sky cover and pressure tendency.
    heading(rx, kHeight - 240, "SKY COVER N 0-9 AND MISSING");
    // Sky cover is drawn at unit 2.0 and the unit is returned to 1.0 before the tendency; code 10
    // is labelled M.
    k.SymbolUnit = 2.0f;
    for (int code = 0; code <= 10; ++code) {
        const int cx = rx + 30 + 62 * code, cy = kHeight - 290;
        label(cx - 24, cy + 28, code == 10 ? "M" : std::to_string(code), 1.1f);
        const float c = float(code), x = float(cx), y = float(cy);
        GSKY(1, &c, &x, &y, &zero, &zero);
    }
    k.SymbolUnit = 1.0f;
    heading(rx, kHeight - 350, "PRESSURE TENDENCY A 0-8 WITH CHANGE");
    // The thousands digit runs 0 to 8 with the loop index, and the last three digits hold the
    // change; for example, 3023 is tendency 3 with change 023.
    const int tendency[] = {23, 1015, 2030, 3023, 4000, 5999, 6012, 7010, 8040};
    // placed as in a station model: text at slot 4, the figure beyond it
    for (int i = 0; i < 9; ++i) {
        const int cx = rx - 10 + 85 * i, cy = kHeight - 400;
        label(cx + 10, cy + 24, std::to_string(tendency[i]), 1.1f);
        const float c = float(tendency[i]), x = float(cx), y = float(cy);
        const int32_t ox = 8, oy = 1;
        GPTND(1, &c, &x, &y, &ox, &oy);
    }
    // A station model: cover, weather, tendency, past weather, barb, values.
    heading(rx, kHeight - 440, "STATION MODEL");
    {
        const float sx = float(rx + 120), sy = float(kHeight - 520), lat = 45.0f, lon = 100.0f;
        // Takes any of the symbol routines with this argument order; code, ox and oy are copied
        // into parameters so that their addresses can be passed. Every part is placed relative to
        // the same station point.
        auto part = [&](auto fn, float code, int ox, int oy) { fn(1, &code, &sx, &sy, &ox, &oy); };
        part(GSKY, 6.0f, 0, 0);
        part(GWTHR, 63.0f, -6, 0);
        part(GPTND, 3023.0f, 8, 1);
        part(GPWTH, 6.0f, 6, -3);
        const float speed = 25.0f, dir = 300.0f;
        // The barb also receives a latitude and longitude of 45 and 100.
        GBARB(1, &sx, &sy, &lat, &lon, &speed, &dir);
        std::string t = "12", d = "8", p = "132";
        // The x offsets are written as -1 - 2n, with n the character count: -5 for the two-digit
        // temperature and -3 for the one-digit dew point.
        GTEXT(4, sx, sy, t, 0.0f, -1 - 2 * 2, 3);
        GTEXT(5, sx, sy, d, 0.0f, -1 - 2 * 1, -3);
        GTEXT(8, sx, sy, p, 0.0f, 3, 3);
    }

    // Wind arrows.
    heading(rx + 300, kHeight - 440, "WIND ARROWS 5-60 KT");
    for (int i = 0; i < 6; ++i) {
        // Three columns by two rows; speeds run 5, 16 … 60 and directions run 45, 105 … 345.
        const float x = float(rx + 320 + 75 * (i % 3)), y = float(kHeight - 490 - 60 * (i / 3));
        const float speed = 5.0f + 11.0f * i, dir = 45.0f + 60.0f * i;
        DARRW(1, &x, &y, &speed, &dir);
        label(int(x) - 10, int(y) - 18, std::to_string(int(speed)), 1.0f);
    }

    // Barbs 0..155 knots, wind from the north, both hemispheres.
    const int barbTop = top - cellH * 11 - 80;
    heading(20, barbTop + 10, "WIND BARBS 0-155 KT FROM THE NORTH: NORTHERN HEMISPHERE, THEN SOUTHERN");
    // There are 32 barbs, with speeds from 0 to 155 in steps of 5 and x from 40 to 1435. The
    // southern row passes the negated speed and sits 100 px below the northern row, at y 576.
    for (int i = 0; i < 32; ++i) {
        const float speed = 5.0f * i, dir = 0.0f;
        const float x = float(40 + 45 * i), y = float(barbTop - 80);
        DBARB(1, &x, &y, &speed, &dir);
        label(int(x) - 8, int(y) - 16, std::to_string(int(speed)), 1.0f);
        const float south = -speed;
        const float y2 = float(barbTop - 180);
        DBARB(1, &x, &y2, &south, &dir);
    }

    // Fronts: every front code the device layer knows, as curved lines
    // through latitude/longitude points, with a trough and pressure centres.
    const int frontTop = barbTop - 230;
    heading(20, frontTop, "FRONTS (CODE, PATTERN TYPE)");
    k.SmoothType = 2;
    struct FrontKind {
        int code;
        const char* name;
    };
    const FrontKind fronts[] = {
        {400, "COLD 400"},        {405, "COLD FORMING 405"}, {408, "COLD DISSOLVING 408"},
        {200, "WARM 200"},        {205, "WARM FORMING 205"}, {208, "WARM DISSOLVING 208"},
        {6, "STATIONARY 6"},      {5, "STAT FORMING 5"},     {8, "STAT DISSOLVING 8"},
        {600, "OCCLUDED 600"},    {605, "OCCL FORMING 605"}, {608, "OCCL DISSOLVING 608"},
        {700, "SQUALL LINE 700"}, {800, "ITCZ 800"},         {809, "ITCZ DOUBTFUL 809"},
        {900, "CONVERGENCE 900"}};
    // Maps pixels to plot units: py 0 gives -90 and py 1479 gives 90. px 0 gives 180, px 1499
    // gives -180 and px 749.5 gives 0.
    auto toLat = [&](double py) { return float(py / (kHeight - 1) * 180.0 - 90.0); };
    auto toLon = [&](double px) { return float(-(px / (kWidth - 1) * 360.0 - 180.0)); };
    // Latitudes sit in the first half at a stride of kFrontRows, and longitudes in the second
    // half; frontLine fills only eight points and rewrites the same entries on each call, so it
    // needs kFrontPoints of at least 8.
    std::vector<float> table(size_t(2 * kFrontRows * kFrontPoints), 0.0f);
    auto frontLine = [&](double x0, double y0) {
        for (int j = 0; j < 8; ++j) {
            // Points are 40 px apart with a sine wiggle; for j = 2, py = y0 + 12·sin 1.8 ≈ y0 +
            // 11.7.
            const double px = x0 + 40.0 * j, py = y0 + 12.0 * std::sin(j * 0.9);
            table[size_t(kFrontRows * j)] = toLat(py);
            table[size_t(kFrontRows * kFrontPoints + kFrontRows * j)] = toLon(px);
        }
    };
    for (int i = 0; i < 16; ++i) {
        // Four columns 365 px apart and four rows 78 px apart; i = 5 gives x0 = 395 and y0 = 388.
        const double x0 = 30 + 365 * (i % 4), y0 = frontTop - 60 - 78 * (i / 4);
        label(int(x0), int(y0) + 30, fronts[i].name, 1.1f);
        frontLine(x0, y0);
        const auto& colours = graphicsState().frontPatternState.colours;
        // The hundreds digit chooses the colour. Codes 700, 800, 809 and 900 fall through to dark
        // grey.
        if (fronts[i].code / 100 == 4)
            GSCOLR(colours[2]);
        else if (fronts[i].code / 100 == 2)
            GSCOLR(colours[3]);
        else if (fronts[i].code / 100 == 0)
            GSCLR2(colours[2], colours[3]);
        else if (fronts[i].code / 100 == 6)
            GSCOLR(colours[4]);
        else
            GSCOLR(int32_t(platform::rgbColour(40, 40, 40)));
        // The front code is kernel state that must be set before each GFRNT call, which draws the
        // eight points.
        k.FrontCode = fronts[i].code;
        GFRNT(table.data(), 1, 8);
    }
    // Trough, high and low.
    const double ty = frontTop - 60 - 78 * 4;
    // The trough is placed in a fifth row, at ty = 154, below the sixteen fronts.
    label(30, int(ty) + 30, "TROUGH", 1.1f);
    frontLine(30, ty);
    IGrColourN(graphicsState().frontPatternState.colours[5]);
    // This line setting applies only to the trough and is restored to (1,0,1,0) right after.
    GSLINE(25, 0, 4, 0);
    GLINE(table.data(), 1, 8);
    GSLINE(1, 0, 1, 0);
    GSSPCL(3.0f, 2);
    GSCOLR(graphicsState().frontPatternState.colours[0]);
    // The symbol colour at index 1 is set to match GSCOLR before each centre: the high is 1032.4
    // with code 12 at px 500, and the low is 987.9 with code 13 at px 640.
    settingsState().colourTable.SymbolColours[1] = graphicsState().frontPatternState.colours[0];
    float lat = toLat(ty), lon = toLon(500);
    GSPCL(&lat, &lon, 1, 1032.4f, 1, 12.0f);
    GSCOLR(graphicsState().frontPatternState.colours[1]);
    settingsState().colourTable.SymbolColours[1] = graphicsState().frontPatternState.colours[1];
    lon = toLon(640);
    GSPCL(&lat, &lon, 1, 987.9f, 1, 13.0f);
    // Text border and justification are reset so later kernel text starts from zero; the flush
    // comes last.
    k.TextBorder = 0;
    k.TextJustification = 0;
    surface.flush();
}

}  // namespace kest::chart
