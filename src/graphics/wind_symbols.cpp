// Driver layer: wind barbs, wind arrows, arcs and circles in integer device
// pixels. Angles run counterclockwise from +x in degrees; offsets carry the
// axis signs of the clip window.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/driver.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "graphics/wind_symbols.h"
#include "settings/state.h"

namespace kest {

namespace {

// π/180 to single precision.
constexpr double kWindDegree = 0.017453292;  // radians per degree

struct WindPoint {
    int32_t x, y;
};

// The point at angle a (degrees) and distance r from p.
WindPoint toward(WindPoint p, double a, double r) {
    const auto& k = graphicsState().kernel;
    return {p.x + k.clip.sx * graphics::roundHalfAway(r * std::cos(a * kWindDegree)),
            p.y + k.clip.sy * graphics::roundHalfAway(r * std::sin(a * kWindDegree))};
}

// Inside the clip window, its edges included.
bool windInWindow(int32_t x, int32_t y) {
    const auto& w = graphicsState().kernel.clip;
    return (int64_t(x) - w.xmin) * w.sx >= 0 && (int64_t(x) - w.xmax) * w.sx <= 0 &&
           (int64_t(y) - w.ymin) * w.sy >= 0 && (int64_t(y) - w.ymax) * w.sy <= 0;
}

void windLine(std::initializer_list<WindPoint> pts) {
    std::vector<int32_t> x, y;
    for (const WindPoint& p : pts) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    ILINE(int(x.size()), x.data(), y.data());
}

// word is 1-based: word 1 is SymbolColours[0].
int32_t windSymbolColour(int word) { return settingsState().colourTable.SymbolColours[size_t(word - 1)]; }

}  // namespace

namespace graphics {

BarbFlags barbFlags(double knots) {
    BarbFlags f;
    // Adding 2.5 before the whole divisions rounds to the nearest 5. For example, 63 knots gives
    // 65.5: one pennant, one feather (15.5) and a half (5.5).
    double r = knots + 2.5;
    // The negated test also catches NaN, and the cap keeps the counts well inside int.
    if (!(r >= 5.0)) return f;  // calm, negative or not a number
    r = std::min(r, 1.0E6);
    f.pennants = int(std::floor(r / 50.0));
    r -= 50.0 * f.pennants;
    f.feathers = int(std::floor(r / 10.0));
    r -= 10.0 * f.feathers;
    f.halves = r >= 5.0 ? 1 : 0;
    return f;
}

}  // namespace graphics

int IBARB(int32_t x, int32_t y, float speed, float direction, int32_t side, const int32_t style[3],
          float size) {
    const WindPoint s{x, y};
    // The calm circle needs style[2] equal to 1. Otherwise a slow wind gets a bare staff, since
    // barbFlags gives no flags under 2.5 knots.
    if (speed < 0.5f && style[2] == 1) {
        if (windInWindow(x, y)) {
            IGrColourN(windSymbolColour(1));
            ICIRC(x, y, 0.13f * size, 40);
        }
        return 0;
    }
    const graphics::BarbFlags flags = graphics::barbFlags(speed);
    const int pennants = flags.pennants, barbs = flags.feathers, half = flags.halves;
    const double d = size / 6.0, e = size / 3.0;
    double length = size;
    const int slots = 2 * pennants + barbs + half;
    // A pennant takes two slots of size/6. Beyond six slots the staff grows by one slot each, so
    // the last slot stays off the station.
    if (slots > 6) length += (slots - 6) * d;
    // A station outside the window draws nothing.
    if (!windInWindow(x, y)) return 0;

    IGrColourN(windSymbolColour(8));
    windLine({s, toward(s, direction, length)});
    // Flags leave the staff 70 degrees off its direction, on the side chosen by side, and are
    // size/3 long.
    const double phi = double(direction) - double(side) * 70.0;
    const auto& k = graphicsState().kernel;
    const WindPoint vec{k.clip.sx * graphics::roundHalfAway(e * std::cos(phi * kWindDegree)),
                    k.clip.sy * graphics::roundHalfAway(e * std::sin(phi * kWindDegree))};
    // Slot 0 is the staff's far end; each further slot steps size/6 toward the station.
    auto slot = [&](int j) { return toward(s, direction, length - j * d); };
    auto plus = [&](WindPoint p) { return WindPoint{p.x + vec.x, p.y + vec.y}; };
    for (int i = 0; i < pennants; ++i) {
        const WindPoint a = slot(2 * i), b = slot(2 * i + 1);
        // A pennant is the open line from slot 2i+1 out to the flag tip and back to slot 2i; its
        // base lies on the staff.
        windLine({b, plus(b), a});
    }
    for (int i = 0; i < barbs; ++i) {
        const WindPoint p = slot(2 * pennants + i);
        windLine({p, plus(p)});
    }
    if (half == 1) {
        const int j = 2 * pennants + barbs;
        // A half feather with no other flags moves from the end to slot 1; it is size/6 long, half
        // a feather.
        const WindPoint p = slot(j == 0 ? 1 : j);
        windLine({p, toward(p, phi, d)});
    }
    return 0;
}

int IARRW(int32_t x, int32_t y, float speed, float direction, const int32_t style[3], float scale,
          float headSize) {
    // Below 0.5 the staff has no length, but the head is still drawn.
    const double l = speed < 0.5f ? 0.0 : double(scale) * speed * 0.5;
    if (!windInWindow(x, y)) return 0;
    const WindPoint s{x, y};
    IGrColourN(windSymbolColour(8));
    windLine({s, toward(s, direction, l)});
    const double g = double(headSize) * 0.8660254;
    // A filled head is g = headSize × cos 30° deep. Its tip is pushed 0.75 g past the staff end,
    // so the staff ends inside the head.
    const double a = style[0] == 2 ? l + 0.75 * g : l;
    const WindPoint tip = toward(s, direction, a);
    // The barbs point back at ±150 degrees from the direction.
    const WindPoint b1 = toward(tip, double(direction) - 150.0, headSize);
    const WindPoint b2 = toward(tip, double(direction) + 150.0, headSize);
    const int32_t hx[3] = {b1.x, tip.x, b2.x}, hy[3] = {b1.y, tip.y, b2.y};
    if (style[0] == 2)
        IFILL(3, hx, hy);
    else
        ILINE(3, hx, hy);
    return 0;
}

int IARC(int32_t x, int32_t y, float rx, float ry, int segments, float start, float end, float ends[4],
         bool fill, bool close) {
    // The arc gets segments + 1 points, from 2 to 9999; for example, 40 segments of a full circle
    // step 9 degrees.
    const int n = std::min(std::max(segments + 1, 2), 9999);
    const double a0 = double(start) * kWindDegree;
    double span = (double(end) - double(start)) * kWindDegree;
    if (std::fabs(span) > 6.2831855) span = 6.2831855;
    const double step = span / (n - 1);
    const auto& k = graphicsState().kernel;
    // One spare place holds the closing point.
    std::vector<int32_t> px(size_t(n) + 1), py(size_t(n) + 1);
    for (int i = 0; i < n; ++i) {
        px[size_t(i)] = x + k.clip.sx * graphics::roundHalfAway(std::cos(a0 + i * step) * std::fabs(rx));
        py[size_t(i)] = y + k.clip.sy * graphics::roundHalfAway(std::sin(a0 + i * step) * std::fabs(ry));
    }
    // ends receives the first and last arc points, before any closing point.
    ends[0] = float(px[0]);
    ends[1] = float(py[0]);
    ends[2] = float(px[size_t(n - 1)]);
    ends[3] = float(py[size_t(n - 1)]);
    int m = n;
    if (close) {
        px[size_t(m)] = px[0];
        py[size_t(m)] = py[0];
        ++m;
    }
    if (fill)
        IFILL(m, px.data(), py.data());
    else
        ILINE(m, px.data(), py.data());
    return 0;
}

int ICIRC(int32_t x, int32_t y, float r, int segments) {
    float ends[4];
    // At least 8 segments are used; on a full turn the last point falls back on the first, so no
    // closing point is added.
    return IARC(x, y, r, r, std::max(8, segments), 0.0f, 360.0f, ends, false, false);
}

}  // namespace kest
