// Driver layer text: stroke text in the two fonts and the boxes behind text
// blocks.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "graphics/driver.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "graphics/stroke_font.h"
#include "settings/state.h"

namespace kest {

// Font numbers 1 and 2 pick StrokeTextFont[0] and [1], and each table is indexed from code 33, so
// code 65 is entry 32.
const StrokeGlyph* graphics::strokeGlyph(int font, int code) {
    if (font < 1 || font > 2 || code < kFirstGlyphCode || code > kLastGlyphCode) return nullptr;
    return &StrokeTextFont[size_t(font - 1)][size_t(code - kFirstGlyphCode)];
}

// Slot k shifts text in half-cell steps of the 7 x 9 cell. Even k moves k/2 whole cells; odd k
// moves (k-1)/2 cells and a further 4 columns (X) or 5 rows (Y). So slotX 3 gives 7 + 4 = 11 and
// slotY 3 gives 9 + 5 = 14.
int32_t graphics::slotOffsetX(int32_t k) { return k % 2 == 0 ? 7 * (k / 2) : 7 * ((k - 1) / 2) + 4; }
int32_t graphics::slotOffsetY(int32_t k) { return k % 2 == 0 ? 9 * (k / 2) : 9 * ((k - 1) / 2) + 5; }

namespace {

// Draws count characters of text, each glyph stroke as one polyline. a and w are the pen's column
// and row offsets in glyph units: the pen moves 7 per character and 9 per line. The result is
// always 0.
int strokeText(int font, int32_t x, int32_t y, std::string_view text, int count, int32_t slotX, int32_t slotY,
               float angle, float size) {
    const auto& k = graphicsState().kernel;
    const double rad = double(angle) * std::numbers::pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    // Only font 1 stretches x by the device aspect scale, and it does so after the rotation.
    const double aspect = font == 1 ? double(k.DeviceAspectScale) : 1.0;
    const int32_t xoff = graphics::slotOffsetX(slotX), yoff = graphics::slotOffsetY(slotY);
    const int32_t sx = k.clip.sx, sy = k.clip.sy;
    // With a = w = 1 and both slots 0, the first glyph's column 3 and row 4 land on (x, y): u = (3
    // + 0 + 1 - 4) size = 0 and v = (4 - 0 + 1 - 5) size = 0.
    int a = 1, w = 1;
    std::vector<int32_t> px, py;
    // Draws the collected points as one polyline and empties them; an empty stroke draws nothing.
    auto drawStroke = [&]() {
        if (!px.empty()) ILINE(int(px.size()), px.data(), py.data());
        px.clear();
        py.clear();
    };
    // A negative count draws nothing, and a count past the end of text stops at its last
    // character.
    const int n = std::max(0, std::min(count, int(text.size())));
    for (int i = 0; i < n; ++i) {
        const int ch = static_cast<unsigned char>(text[size_t(i)]);
        // Only codes 33 to 126 and 176 are looked up, so strokeGlyph cannot answer null here.
        if ((ch >= 33 && ch <= 126) || ch == 176) {
            const StrokeGlyph* g = graphics::strokeGlyph(font, ch);
            // The stroke count is clamped to 0..17 so a glyph never reads past its 18 integers.
            const int codes = std::max(0, std::min(int((*g)[0]), kGlyphInts - 1));
            for (int j = 1; j <= codes; ++j) {
                const int32_t code = (*g)[size_t(j)];
                // A negative code ends the stroke drawn so far and starts the next one at its own
                // point.
                if (code < 0 && !px.empty()) drawStroke();
                const int32_t X = std::abs(code) / 10, Y = std::abs(code) % 10;
                const double u = double(X + xoff + a - 4) * size;
                const double v = double(Y - yoff + w - 5) * size;
                // v grows down the cell, so it enters y with a minus sign; sx and sy then turn the
                // rotated offsets into the clip window's axis directions.
                px.push_back(x + sx * graphics::roundHalfAway(aspect * (u * c + v * s)));
                py.push_back(y + sy * graphics::roundHalfAway(u * s - v * c));
            }
            drawStroke();
            a += 7;
        } else if (ch == 8) {
            a -= 7;
        } else if (ch == 10) {
            w += 9;
        } else if (ch == 13) {
            a = 0;
        } else {
            a += 7;
        }
    }
    return 0;
}

}  // namespace

int ITEXT1(int32_t x, int32_t y, std::string_view text, int count, int32_t slotX, int32_t slotY, float angle,
           float size) {
    return strokeText(1, x, y, text, count, slotX, slotY, angle, size);
}

int ITEXT2(int32_t x, int32_t y, std::string_view text, int count, int32_t slotX, int32_t slotY, float angle,
           float size) {
    return strokeText(2, x, y, text, count, slotX, slotY, angle, size);
}

// Gives the unrotated rectangle of a block of columns x lines characters in pixels. w0..w1 are the
// block's cell columns around x: left-justified for TextJustification 1, right-justified for 3,
// centred otherwise. A quarter cell is added on every side. For 4 centred columns, w0 = -2 and w1
// = 2, so x runs over (±15.75 × 7/7 cells, i.e. ±15.75 + xoff) times TextSize * SymbolUnit,
// rounded.
void graphics::textBlockBox(float x, float y, int32_t slotX, int32_t slotY, int columns, int lines, double& x0,
                            double& y0, double& x1, double& y1) {
    const auto& k = graphicsState().kernel;
    double w0 = -columns / 2.0, w1 = columns / 2.0;
    if (k.TextJustification == 1) {
        w0 = -0.5;
        w1 = columns - 0.5;
    } else if (k.TextJustification == 3) {
        w0 = 0.5 - columns;
        w1 = 0.5;
    }
    const double d = lines * 0.5;
    const double scale = double(k.TextSize) * double(k.SymbolUnit);
    const double xoff = slotOffsetX(slotX), yoff = slotOffsetY(slotY);
    const double xa = x + k.clip.sx * roundHalfAway(((w0 - 0.25) * 7.0 + xoff) * scale);
    const double xb = x + k.clip.sx * roundHalfAway(((w1 + 0.25) * 7.0 + xoff) * scale);
    const double ya = y + k.clip.sy * roundHalfAway(((-d - 0.25) * 9.0 + yoff) * scale);
    const double yb = y + k.clip.sy * roundHalfAway(((d + 0.25) * 9.0 + yoff) * scale);
    // Sorting the corners gives x0 <= x1 and y0 <= y1 whichever signs the clip axes carry.
    x0 = std::min(xa, xb);
    x1 = std::max(xa, xb);
    y0 = std::min(ya, yb);
    y1 = std::max(ya, yb);
}

// Draws the box behind a text block, rotated by angle around (x, y), from TextBorder's three
// digits: hundreds 2 draws an outline, tens 2 fills with the map background, and the units digit
// picks the shape.
int ITXBOX(float x, float y, int32_t slotX, int32_t slotY, int columns, int lines, int32_t& colour,
           float angle) {
    const auto& k = graphicsState().kernel;
    double w0, w1;
    if (k.TextJustification == 1) {
        w0 = -0.5;
        w1 = columns - 0.5;
    } else if (k.TextJustification == 3) {
        w0 = 0.5 - columns;
        w1 = 0.5;
    } else {
        w0 = -columns / 2.0;
        w1 = columns / 2.0;
    }
    const double d = lines * 0.5;
    const int h = (k.TextBorder / 100) % 10, t = (k.TextBorder / 10) % 10, u = k.TextBorder % 10;

    std::vector<std::array<double, 2>> cells;
    // Units 2 and 3 add a fifth point a whole line below (-d) or above (+d) the middle, giving a
    // pointed box, and replace colour with SymbolColours[1]; otherwise colour is left as given.
    if (u == 2) {
        cells = {{w0 - 0.25, -d + 0.25},
                 {w0 - 0.25, d + 0.25},
                 {w1 + 0.25, d + 0.25},
                 {w1 + 0.25, -d + 0.25},
                 {(w0 + w1) / 2, -d - 0.75}};
        colour = settingsState().colourTable.SymbolColours[1];
    } else if (u == 3) {
        cells = {{w0 - 0.25, d - 0.25},
                 {w0 - 0.25, -d - 0.25},
                 {w1 + 0.25, -d - 0.25},
                 {w1 + 0.25, d - 0.25},
                 {(w0 + w1) / 2, d + 0.75}};
        colour = settingsState().colourTable.SymbolColours[1];
    } else {
        // Corners run from (w0, -d) through (w1, -d) and (w1, d) to (w0, d), so units 5 and 6
        // below draw only the -d edge or only the +d edge.
        cells = {
            {w0 - 0.25, -d - 0.25}, {w1 + 0.25, -d - 0.25}, {w1 + 0.25, d + 0.25}, {w0 - 0.25, d + 0.25}};
    }

    const double rad = double(angle) * std::numbers::pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const double scale = double(k.TextSize) * double(k.SymbolUnit);
    const double xoff = graphics::slotOffsetX(slotX), yoff = graphics::slotOffsetY(slotY);
    std::vector<int32_t> bx, by;
    for (const auto& cell : cells) {
        const double U = (cell[0] * 7.0 + xoff) * scale, V = (cell[1] * 9.0 + yoff) * scale;
        // Unlike in the stroke text, V is rotated without a sign change. Each sum is then
        // truncated toward zero to a whole pixel.
        const double X = U * c - V * s, Y = U * s + V * c;
        bx.push_back(int32_t(std::trunc(double(x) + k.clip.sx * graphics::roundHalfAway(X))));
        by.push_back(int32_t(std::trunc(double(y) + k.clip.sy * graphics::roundHalfAway(Y))));
    }
    const int corners = int(bx.size());

    // The fill comes first so that the outline is drawn over it.
    if (t == 2) {
        IGrColourN(settingsState().colourTable.MapBackgroundColour);
        IFILL(corners, bx.data(), by.data());
    }
    // The driver colour is left at colour even when no outline is drawn.
    IGrColourN(colour);
    if (h == 2) {
        if (u == 5) {
            ILINE(2, bx.data(), by.data());
        } else if (u == 6) {
            ILINE(2, bx.data() + 2, by.data() + 2);
        } else {
            // A full outline repeats the first corner to close the ring.
            bx.push_back(bx[0]);
            by.push_back(by[0]);
            ILINE(corners + 1, bx.data(), by.data());
        }
    }
    return 0;
}

}  // namespace kest
