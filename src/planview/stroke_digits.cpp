// Stroke digits.
#include "planview/stroke_digits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/textio.h"
#include "graphics/pen.h"
#include "graphics/text_boxes.h"
#include "planview/external_words.h"
#include "planview/plan_map.h"
#include "settings/state.h"

namespace kest {

namespace {

// Glyphs of "-+0123456789" on a grid 4 wide and 8 high. A code k is the
// point (|k| div 10, |k| mod 10); negative codes move there, others draw.
constexpr std::string_view kDigitChars = "-+0123456789";
struct Glyph {
    int n;
    int codes[8];
};
constexpr Glyph kDigitGlyphs[12] = {
    {2, {-4, 44}},                       // -
    {4, {-4, 44, -22, 26}},              // +
    {5, {-8, 48, 40, 0, 8}},             // 0
    {2, {-20, 28}},                      // 1
    {6, {-8, 48, 44, 4, 0, 40}},         // 2
    {7, {-8, 48, 44, 4, 44, 40, 0}},     // 3
    {5, {-8, 4, 44, 48, 40}},            // 4
    {6, {-48, 8, 4, 44, 40, 0}},         // 5
    {5, {-8, 0, 40, 44, 4}},             // 6
    {3, {-8, 48, 40}},                   // 7
    {8, {-8, 48, 44, 4, 44, 40, 0, 8}},  // 8
    {5, {-40, 48, 8, 4, 44}},            // 9
};

// The character advance and the glyph's stroke units (a glyph is 4 units
// wide and 8 high: cx and 2 cy pixels) of digits of the given size in a
// window of width x height pixels.
struct DigitPixels {
    int advance, cx, cy;
};
DigitPixels digitPixels(float size, int width, int height) {
    double s = std::max(double(size), 0.002);
    const int advance = int(std::lround(width * s));
    int cx = 6, cy = 5;
    if (advance <= 10) {
        s = 0.6 * s;
        cx = int(std::lround(width * s));
        cy = int(std::lround(height * s * 1.1));
    }
    return {advance, cx, cy};
}

// The text PLOTDG draws: trunc(|value| + 0.5) right-justified in nine
// places, the sign just before the first digit; empty when the number and
// its sign do not fit in nine places.
std::string digitText(float value, int signMode) {
    const double magnitude = std::trunc(std::fabs(double(value)) + 0.5);
    if (!(magnitude <= 999999999.0)) return {};
    std::string text = core::fmtI(static_cast<long long>(magnitude), 9);
    char sign = ' ';
    if (magnitude != 0.0) {
        if (value < 0.0f && signMode != 1) sign = '-';
        if (value > 0.0f && signMode != 0) sign = '+';
    }
    if (sign != ' ') {
        const size_t first = text.find_first_not_of(' ');
        if (first == 0) return {};
        text[first - 1] = sign;
    }
    return text;
}

}  // namespace

void planview::digitTextExtent(float value, float size, int signMode, double& width, double& height) {
    int w = 1, h = 1;
    graphics::penWindowPixels(w, h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    const DigitPixels m = digitPixels(size, w, h);
    const std::string text = digitText(value, signMode);
    const size_t first = text.find_first_not_of(' ');
    const int chars = first == std::string::npos ? 0 : int(text.size() - first);
    width = double(std::max(chars - 1, 0) * m.advance + m.cx) / w;
    height = double(2 * m.cy) / h;
}

void PLTDIG(float x, float y, float value, float size) {
    auto& ct = settingsState().colourTable;
    const bool suspend = ct.LineTypeOverride != 0 || ct.CurrentColourCode > 16;
    if (!suspend) {
        PLOTDG(x, y, value, size, ct.PlusSignOption);
        return;
    }
    const int32_t saved = ct.LineTypeOverride;
    ct.LineTypeOverride = -1;
    SETCOLR(int16_t(ct.CurrentColourCode));
    PLOTDG(x, y, value, size, ct.PlusSignOption);
    ct.LineTypeOverride = saved;
    SETCOLR(int16_t(ct.CurrentColourCode));
}

void PLOTDG(float x, float y, float value, float size, int signMode) {
    // 1. The text: the rounded magnitude right-justified in nine places and
    // the sign just before its first digit.
    const std::string text = digitText(value, signMode);
    if (text.empty()) return;  // too wide for nine places: not drawn
    // 2.
    PLOTPX(0.0f, 0.0f, 19);
    // 3. Character advance and stroke unit sizes in pixels.
    int width = 1, height = 1;
    graphics::penWindowPixels(width, height);
    const DigitPixels unit = digitPixels(size, width, height);
    const int advance = unit.advance, cx = unit.cx, cy = unit.cy;
    // 4. The characters from the first non-blank one.
    int x0 = int(std::lround(double(width) * x));
    const int y0 = int(std::lround(double(height) * y));
    const bool sectionMap = planview::mapPlotMode() > 3;
    const size_t first = text.find_first_not_of(' ');
    graphics::openTextBox(text);
    for (size_t k = (first == std::string::npos ? text.size() : first); k < text.size(); ++k) {
        const size_t g = kDigitChars.find(text[k]);
        if (g != std::string_view::npos) {
            const Glyph& glyph = kDigitGlyphs[g];
            for (int m = 0; m < glyph.n; ++m) {
                const int code = glyph.codes[m];
                const int px = std::abs(code) / 10, py = std::abs(code) % 10;
                const int16_t pen = code < 0 ? 3 : 2;
                const float sx = float(x0 + (px * cx) / 4);
                const float sy = float(y0 + (py * cy) / 4);
                if (sectionMap) planview::planMap().recordSegment(sx / float(width), sy / float(height), pen);
                PLOTPX(sx, sy, pen);
            }
        }
        x0 += advance;
    }
    graphics::closeTextBox();
    // 5.
    PLOTPX(0.0f, 1.0f, 19);
}

}  // namespace kest
