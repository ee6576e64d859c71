// Driver layer: the station-model symbols around a station, placed by
// position slots: present and past weather and special symbols (stroke
// tables), the pressure-tendency figure and the sky-cover circle.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graphics/device.h"
#include "graphics/driver.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "graphics/symbol_tables.h"
#include "settings/state.h"

namespace kest {

namespace {

// Radians per degree, used to turn stroke angles and arc angles into radians.
constexpr double kDegree = 0.017453292;

// A pixel position on the device surface.
struct Point {
    int32_t x, y;
};

// The symbol centre of the position slots about (x, y).
Point slotCentre(int32_t x, int32_t y, int32_t slotX, int32_t slotY) {
    const auto& k = graphicsState().kernel;
    // Slot offsets are in symbol units scaled by the text size; multiplying by clip.sx and clip.sy
    // makes a positive offset run along each axis's positive sense whatever way the device's
    // pixels count.
    const double unit = double(k.SymbolUnit) * double(k.TextSize);
    return {x + k.clip.sx * graphics::roundHalfAway(graphics::slotOffsetX(slotX) * unit),
            y + k.clip.sy * graphics::roundHalfAway(graphics::slotOffsetY(slotY) * unit)};
}

// Inside the clip window, its edges included.
bool inWindow(Point p) {
    const auto& w = graphicsState().kernel.clip;
    // The 64-bit differences keep the products from overflowing for pixel values far outside the
    // window.
    return (int64_t(p.x) - w.xmin) * w.sx >= 0 && (int64_t(p.x) - w.xmax) * w.sx <= 0 &&
           (int64_t(p.y) - w.ymin) * w.sy >= 0 && (int64_t(p.y) - w.ymax) * w.sy <= 0;
}

// p moved by the offset (dx, dy) in the axis directions.
Point offset(Point p, double dx, double dy) {
    const auto& k = graphicsState().kernel;
    return {p.x + k.clip.sx * graphics::roundHalfAway(dx), p.y + k.clip.sy * graphics::roundHalfAway(dy)};
}

// Draws the points as one polyline with the current colour and line settings.
void line(std::initializer_list<Point> pts) {
    std::vector<int32_t> x, y;
    for (const Point& p : pts) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    ILINE(int(x.size()), x.data(), y.data());
}

// Colour words are counted from 1: word 1 is used for the sky circle, 3 for present weather and
// most special symbols, 7 for past weather.
int32_t stationSymbolColour(int word) { return settingsState().colourTable.SymbolColours[size_t(word - 1)]; }
int32_t backgroundColour() { return settingsState().colourTable.MapBackgroundColour; }

// Sets DevLineWidth alone.
void setLineWidth(int32_t width) {
    int32_t a, b, c, d;
    // Type and mode are passed as 0 and the four returned values are not used.
    DSLINE(0, 0, width, 0, a, b, c, d);
}

}  // namespace

// Codes 0..99 index the table directly; the seven extra codes take rows 100..106 in the order of
// kExtra, so 201 gives row 104; any other code gives null, and IWTHR then draws nothing.
const SymbolRow* graphics::presentWeatherRow(int32_t code) {
    if (code >= 0 && code <= 99) return &PresentWeatherSymbolTable[size_t(code)];
    static constexpr int32_t kExtra[] = {103, 104, 105, 107, 201, 202, 203};
    for (size_t i = 0; i < std::size(kExtra); ++i)
        if (code == kExtra[i]) return &PresentWeatherSymbolTable[100 + i];
    return nullptr;
}

int ISYMB(int32_t x, int32_t y, int32_t slotX, int32_t slotY, float scale, int32_t& width,
          const int32_t* codes, int32_t colour) {
    // codes[0] holds the number of stroke codes that follow; each later code with absolute value a
    // % 10000 places a point at ((a / 100) - 6, (a % 100) - 6) times scale from the slot centre,
    // so 1208 lands 6 scale units along x and 2 along y.
    const Point centre = slotCentre(x, y, slotX, slotY);
    const int count = std::max(0, int(codes[0]));
    const int32_t w = width;
    struct Pass {
        int32_t width, colour;
        bool halo;
    };
    std::vector<Pass> passes;
    // A width of 100 or more draws a halo: first width w / 100 + r in the background colour, then
    // r in the symbol colour, with r = w % 100 or 1 when that is 0; w = 203 gives 5 then 3, and w
    // = 200 gives 3 then 1.
    if (w < 100) {
        passes.push_back({w, colour, false});
    } else {
        const int32_t r = w % 100 == 0 ? 1 : w % 100;
        passes.push_back({w / 100 + r, backgroundColour(), true});
        passes.push_back({r, colour, false});
    }
    auto& k = graphicsState().kernel;
    std::vector<int32_t> sx, sy;
    for (const Pass& pass : passes) {
        width = pass.width;
        IGrColourN(pass.colour);
        sx.clear();
        sy.clear();
        bool lastMarked = false;
        auto drawStroke = [&]() {
            ILINE(int(sx.size()), sx.data(), sy.data());
            // When the stroke's last point had a code of 10000 or more, the device line width is
            // set back to this pass's width after the stroke is drawn.
            if (lastMarked && pass.width != 0) setLineWidth(pass.width);
        };
        for (int i = 1; i <= count; ++i) {
            const int32_t c = codes[i];
            // A negative code lifts the pen: the points gathered so far are drawn and the new
            // stroke starts at this code's point.
            if (c < 0 && !sx.empty()) {
                drawStroke();
                sx.clear();
                sy.clear();
            }
            // A zero code closes a polygon, which is filled in the symbol pass but only outlined
            // in the halo pass.
            if (c == 0) {
                if (!sx.empty()) {
                    if (pass.halo) {
                        ILINE(int(sx.size()), sx.data(), sy.data());
                    } else {
                        const float fillSize = k.FillSize;
                        const int32_t fillType = k.FillType;
                        float f;
                        int32_t t;
                        // DSFILL changes the kernel's fill size and type, so both are saved before
                        // it and put back after the fill.
                        DSFILL(1.0f, 1, f, t);
                        IFILL(int(sx.size()), sx.data(), sy.data());
                        k.FillSize = fillSize;
                        k.FillType = fillType;
                    }
                }
                sx.clear();
                sy.clear();
                continue;
            }
            const int32_t a = std::abs(c) % 10000;
            const Point p = offset(centre, (a / 100 - 6) * double(scale), (a % 100 - 6) * double(scale));
            sx.push_back(p.x);
            sy.push_back(p.y);
            lastMarked = std::abs(c) >= 10000;
        }
        if (!sx.empty()) drawStroke();
    }
    // The caller's width is restored, since each pass overwrote it.
    width = w;
    return 0;
}

int IWTHR(int32_t code, int32_t x, int32_t y, int32_t slotX, int32_t slotY, float scale) {
    const SymbolRow* row = graphics::presentWeatherRow(code);
    if (!row) return 0;
    int32_t width = graphicsState().kernel.WeatherWidth;
    // The width comes from WeatherWidth, so a value of 100 or more gives the symbol a background
    // halo.
    return ISYMB(x, y, slotX, slotY, scale, width, row->data(), stationSymbolColour(3));
}

int IPWTH(int32_t code, int32_t x, int32_t y, int32_t slotX, int32_t slotY, float scale) {
    // Only codes 3..9 have a symbol. Width 0 gives a single pass and never resets the device line
    // width.
    if (code < 3 || code > 9) return 0;
    int32_t width = 0;
    return ISYMB(x, y, slotX, slotY, scale, width, PastWeatherSymbolTable[size_t(code)].data(),
                 stationSymbolColour(7));
}

int ISPCL(int32_t code, int32_t x, int32_t y, int32_t slotX, int32_t slotY, float scale) {
    if (code < 0 || code > 50) return 0;
    // Special symbols 11 to 13 take the application's major colour; all others take symbol colour
    // word 3.
    const int32_t colour =
        (code >= 11 && code <= 13) ? graphicsState().attributes.MajorColour : stationSymbolColour(3);
    int32_t width = graphicsState().kernel.SpecialSymbolWidth;
    return ISYMB(x, y, slotX, slotY, scale, width, SpecialSymbolTable[size_t(code)].data(), colour);
}

int IPTND(int32_t code, int32_t x, int32_t y, int32_t slotX, int32_t slotY, float size) {
    // Angles of the main stroke and of the second stroke (none: 999).
    static constexpr int kMain[9] = {50, 50, 50, 50, 0, 130, 130, 130, 130};
    // The main stroke has length size through the slot centre. A positive second angle hangs a
    // stroke of 0.4 size from the main stroke's start, a negative one from its end, and 999 adds
    // none.
    static constexpr int kSecond[9] = {-50, 0, 999, 130, 999, 50, 360, 999, -130};
    if (code < 0 || code > 8) return 0;
    const Point c = slotCentre(x, y, slotX, slotY);
    // The whole figure is left out when its centre falls outside the clip window; the strokes
    // themselves are not clipped here.
    if (!inWindow(c)) return 0;
    const double l1 = 0.5 * size, l2 = 0.4 * size;
    const double a1 = kMain[code] * kDegree;
    const Point p = offset(c, -l1 * std::cos(a1), -l1 * std::sin(a1));
    const Point q = offset(c, l1 * std::cos(a1), l1 * std::sin(a1));
    const int second = kSecond[code];
    if (second == 999) {
        line({p, q});
    } else {
        const double a2 = second * kDegree;
        if (second > 0)
            line({offset(p, l2 * std::cos(a2), l2 * std::sin(a2)), p, q});
        else
            line({p, q, offset(q, l2 * std::cos(a2), l2 * std::sin(a2))});
    }
    return 0;
}

// Shades the sector between angles start and end with horizontal lines from the vertical axis,
// offset by xGap, out to the circle, with x stretched by DeviceAspectScale.
int IQUAD(int32_t x, int32_t y, float radius, int32_t start, int32_t end, int32_t xGap, int32_t yGap) {
    const auto& k = graphicsState().kernel;
    const double span = double(end) - double(start);
    // About one line per pixel of arc: radius 10 over 90 degrees gives trunc(15.7) + 1 = 16 lines,
    // 6 degrees apart.
    const long n = long(std::trunc(span * double(radius) * 0.017453294)) + 1;
    if (n < 1) return 0;
    const double step = n > 1 ? span / double(n - 1) : 0.0;
    for (long i = 0; i < n; ++i) {
        const double a = (double(start) + double(i) * step) * kDegree;
        const int32_t ox =
            graphics::roundHalfAway(double(radius) * std::cos(a) * double(k.DeviceAspectScale));
        const int32_t oy = graphics::roundHalfAway(double(radius) * std::sin(a));
        // Samples nearer the horizontal axis than yGap, or within xGap of the vertical axis, are
        // skipped; with xGap 0 the points on the vertical axis are skipped.
        if (std::abs(oy) < yGap || std::abs(ox) <= xGap) continue;
        const int32_t side = ox > 0 ? 1 : -1;
        const Point p{x + k.clip.sx * ox, y + k.clip.sy * oy};
        line({{x + k.clip.sx * side * xGap, p.y}, p});
    }
    return 0;
}

int ISKY(int32_t cover, int32_t x, int32_t y, int32_t slotX, int32_t slotY, float size) {
    const Point c = slotCentre(x, y, slotX, slotY);
    if (!inWindow(c)) return 0;
    // The circle radius in pixels: size 2 gives round(7.49) = 7.
    const int32_t r = graphics::roundHalfAway(double(size) * 3.5 + 0.49);
    // The gap and the half-width of the M, at least one pixel.
    const int32_t g = std::max(1, graphics::roundHalfAway(size));
    const float rf = float(r);
    auto fullDisc = [&]() {
        // The quarters overlap by 10 degrees so that no sample line between them is lost.
        IQUAD(c.x, c.y, rf, 0, 100, 0, 0);
        IQUAD(c.x, c.y, rf, 90, 190, 0, 0);
        IQUAD(c.x, c.y, rf, 180, 280, 0, 0);
        IQUAD(c.x, c.y, rf, 270, 370, 0, 0);
    };
    // The disc is blanked in the background colour, then outlined.
    IGrColourN(backgroundColour());
    ICIRC(c.x, c.y, rf, 60);
    fullDisc();
    IGrColourN(stationSymbolColour(1));
    ICIRC(c.x, c.y, rf, 60);
    // The right half, filled for four eighths and more.
    auto rightHalf = [&]() {
        IQUAD(c.x, c.y, rf, 270, 360, 1, 0);
        IQUAD(c.x, c.y, rf, 0, 90, 1, 0);
    };
    // The offset of the 45-degree points on the circle, used by the cross and the M.
    const double d = 0.7071 * r;
    switch (cover) {
        case 0:
            break;
        case 1:
            line({offset(c, 0, r / 2.0), offset(c, 0, -r / 2.0)});
            break;
        case 2:
            IQUAD(c.x, c.y, rf, 0, 90, 1, 0);
            break;
        case 3:
            IQUAD(c.x, c.y, rf, 0, 90, 1, 0);
            line({offset(c, 1, 1), offset(c, 1, -r)});
            break;
        case 4:
            rightHalf();
            break;
        case 5:
            rightHalf();
            line({offset(c, -1, 0), offset(c, -r, 0)});
            break;
        case 6:
            rightHalf();
            IQUAD(c.x, c.y, rf, 180, 270, 1, 0);
            break;
        case 7:
            // Four arcs with an x gap of g leave a clear vertical band through the centre.
            IQUAD(c.x, c.y, rf, -5, 77, g, 0);
            IQUAD(c.x, c.y, rf, 103, 180, g, 0);
            IQUAD(c.x, c.y, rf, 175, 257, g, 0);
            IQUAD(c.x, c.y, rf, 283, 360, g, 0);
            break;
        case 8:
            fullDisc();
            break;
        case 9:
            line({offset(c, d, -d), offset(c, -d, d)});
            line({offset(c, d, d), offset(c, -d, -d)});
            break;
        default:
            // Missing: an M.
            line({offset(c, -g, -d), offset(c, -g, d), c, offset(c, g, d), offset(c, g, -d)});
            break;
    }
    return 0;
}

}  // namespace kest
