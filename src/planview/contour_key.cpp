// The colour key of kit-filled plots.
#include "planview/contour_key.h"

#include <algorithm>
#include <cmath>

#include "planview/contour_kit.h"

namespace kest::planview {

namespace {

// Passed to setTextStyle, and also the gap between the label baseline and the bottom of the boxes.
constexpr int kTextHeight = 12;  // pixels: labels stay at least 10 high
constexpr double kBoxHeight = 10.0;
constexpr double kLabelGap = 4.0;  // pixels between two labels
// Pixels kept between a label and the window's edge: a glyph reaches a
// little beyond its advance (the minus of "-32.00"), and is not cut there.
constexpr double kEdgeGap = 3.0;

// The five points go round the rectangle and back to the first, each converted from pixels to
// units, since the surface draws in units.
void outline(DrawSurface& s, double x0, double y0, double x1, double y1, Colour ink) {
    double ux[5], uy[5];
    const double px[5] = {x0, x1, x1, x0, x0}, py[5] = {y0, y0, y1, y1, y0};
    for (int k = 0; k < 5; ++k) s.pixelsToUnits(px[k], py[k], ux[k], uy[k]);
    s.setColour(ink);
    s.setLineStyle(LineStyle::Solid);
    s.polyline(ux, uy, 5);
}

// The ramp passes equal x corners for its one-pixel columns, and the hatched boxes pass equal
// corners for single pixels.
void fillPixels(DrawSurface& s, double x0, double y0, double x1, double y1, Colour c) {
    double ux0, uy0, ux1, uy1;
    s.pixelsToUnits(x0, y0, ux0, uy0);
    s.pixelsToUnits(x1, y1, ux1, uy1);
    s.fillRect(ux0, uy0, ux1, uy1, c);
}

void label(DrawSurface& s, double cx, double baseline, const std::string& text, Colour ink) {
    double ux, uy;
    s.pixelsToUnits(cx, baseline, ux, uy);
    s.setColour(ink);
    s.text(ux, uy, text, 0.0, TextAlign::Centre);
}

}  // namespace

// Example: stripRows 2 gives baseline 7 and boxes from 19 to 29; with the plot bottom at pixel 50,
// spare is 18, the lift caps at 12, giving 19, 31 and 41. Without spare room the key stays at its
// lowest.
KeyLayout keyLayout(const DrawSurface& s, const KeyFrame& f) {
    KeyLayout k;
    k.textHeight = kTextHeight;
    double px = 0, plotBottom = 0;
    s.unitsToPixels(0.0, f.plotBottom, px, plotBottom);
    // From the bottom: the colour bar, the labels (with room for their
    // descenders), the boxes; the whole key as high up towards the plot as
    // the room allows, never higher than two pixels below it.
    const double lowest = double(f.stripRows) + 1.0;
    k.labelBaseline = lowest + 4.0;
    k.boxBottom = k.labelBaseline + double(kTextHeight);
    k.boxTop = k.boxBottom + kBoxHeight;
    const double spare = plotBottom - 3.0 - k.boxTop;
    if (spare > 0.0) {
        const double lift = std::min(spare, 12.0);
        k.labelBaseline += lift;
        k.boxBottom += lift;
        k.boxTop += lift;
    }
    return k;
}

// Centres are first clamped in place, and the caller then draws at the clamped positions; a label
// wider than the window keeps its left edge kEdgeGap inside. Then t runs from 1: with 3 labels
// where 0 and 1 overlap, t 1 gives {0, 1, 2} and fails, and t 2 gives {0, 2}.
std::vector<int> thinnedLabels(std::vector<double>& xs, const std::vector<double>& widths, int width) {
    const int n = int(xs.size());
    for (int i = 0; i < n; ++i) {
        const double h = 0.5 * widths[size_t(i)];
        const double lo = h + kEdgeGap;
        xs[size_t(i)] = std::clamp(xs[size_t(i)], lo, std::max(lo, double(width - 1) - h - kEdgeGap));
    }
    if (n <= 1) return n == 1 ? std::vector<int>{0} : std::vector<int>{};
    auto clear = [&](int a, int b) {
        return xs[size_t(a)] + 0.5 * widths[size_t(a)] + kLabelGap <= xs[size_t(b)] - 0.5 * widths[size_t(b)];
    };
    for (int t = 1; t < n; ++t) {
        std::vector<int> chosen;
        for (int i = 0; i < n - 1; i += t) chosen.push_back(i);
        // The last is kept; the one before gives way to it.
        while (!chosen.empty() && chosen.back() != 0 && !clear(chosen.back(), n - 1)) chosen.pop_back();
        chosen.push_back(n - 1);
        bool ok = true;
        for (size_t k = 1; k < chosen.size() && ok; ++k) ok = clear(chosen[k - 1], chosen[k]);
        if (ok) return chosen;
    }
    return {0};  // not even the first and last fit side by side
}

void drawBandKey(DrawSurface& s, const KeyFrame& f, const std::vector<Colour>& colours,
                 const std::vector<std::string>& labels, Colour ink, const std::vector<HatchStyle>* hatches) {
    const int n = int(colours.size());
    if (n == 0) return;
    const KeyLayout k = keyLayout(s, f);
    double x0 = 0, x1 = 0, y = 0;
    s.unitsToPixels(f.left, 0.0, x0, y);
    s.unitsToPixels(f.right, 0.0, x1, y);
    const double w = (x1 - x0) / n;
    // The text style is set before the label widths are measured, so the widths are taken at the
    // key's text height.
    s.setTextStyle(k.textHeight, false);
    for (int i = 0; i < n; ++i) {
        const double a = x0 + i * w, b = x0 + (i + 1) * w;
        if (hatches == nullptr) {
            fillPixels(s, a, k.boxBottom, b, k.boxTop, colours[size_t(i)]);
        } else if (size_t(i) < hatches->size()) {
            const HatchStyle& h = (*hatches)[size_t(i)];
            for (int py = int(std::ceil(k.boxBottom)); py <= int(std::floor(k.boxTop)); ++py)
                for (int px = int(std::ceil(a)); px <= int(std::floor(b)); ++px)
                    if (onHatchLine(h, px, py)) fillPixels(s, px, py, px, py, colours.front());
        }
        outline(s, a, k.boxBottom, b, k.boxTop, ink);
    }
    std::vector<double> xs, widths;
    // Labels beyond the box count are ignored; with fewer labels, the last boxes stay unlabelled.
    const int m = std::min(n, int(labels.size()));
    for (int i = 0; i < m; ++i) {
        // Each label sits at the left edge of its box, so labels stand under the box boundaries,
        // the first at the key's left end.
        xs.push_back(x0 + i * w);
        widths.push_back(s.textWidthPixels(labels[size_t(i)]));
    }
    for (int i : thinnedLabels(xs, widths, s.width()))
        label(s, xs[size_t(i)], k.labelBaseline, labels[size_t(i)], ink);
}

// Each one-pixel column takes the blend at (px - a) / (b - a), so column a is the start colour and
// column b the end colour; when b equals a, the single column is the start colour. If "Min" and
// "Max" overlap, thinnedLabels keeps only "Min".
void drawRampKey(DrawSurface& s, const KeyFrame& f, Colour start, Colour end, Colour ink) {
    const KeyLayout k = keyLayout(s, f);
    double x0 = 0, x1 = 0, y = 0;
    s.unitsToPixels(f.left, 0.0, x0, y);
    s.unitsToPixels(f.right, 0.0, x1, y);
    const int a = int(std::ceil(x0)), b = int(std::floor(x1));
    for (int px = a; px <= b; ++px)
        fillPixels(s, px, k.boxBottom, px, k.boxTop,
                   blend(start, end, b > a ? double(px - a) / (b - a) : 0.0));
    outline(s, a, k.boxBottom, b, k.boxTop, ink);
    s.setTextStyle(k.textHeight, false);
    std::vector<double> xs{double(a), double(b)};
    const std::vector<std::string> texts{"Min", "Max"};
    std::vector<double> widths{s.textWidthPixels(texts[0]), s.textWidthPixels(texts[1])};
    for (int i : thinnedLabels(xs, widths, s.width()))
        label(s, xs[size_t(i)], k.labelBaseline, texts[size_t(i)], ink);
}

}  // namespace kest::planview
