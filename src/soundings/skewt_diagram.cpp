#include "soundings/skewt_diagram.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/physical_constants.h"
#include "core/textio.h"
#include "settings/state.h"
#include "soundings/diagram_pen.h"
#include "soundings/internal.h"
#include "soundings/state.h"
#include "thermo/adiabats.h"
#include "thermo/thermo_functions.h"

namespace kest {
namespace {

constexpr float kIsobarLevels[10] = {1050, 1000, 850, 700, 600, 500, 400, 300, 200, 100};
constexpr float kMixingRatioLines[8] = {20, 12, 8, 5, 3, 2, 1, 0.4f};

// The row of 100 hPa: 0.97994 of the frame's top.
float topRow() {
    const float y1 = float(soundingsState().diagramFrame.top);
    return y1 - 0.02006018f * y1;
}

int32_t column(float t, float p) { return int32_t(TEMP_TO_PIX(t, p)); }
int32_t row(float p) { return int32_t(PRES_TO_PIX(p)); }

}  // namespace

float PRES_TO_PIX(float p) {
    const DiagramFrame& f = soundingsState().diagramFrame;
    const float x0 = float(f.left), y0 = float(f.bottom);
    const float base = y0 + 20.0f * y0 / x0;
    const float top = topRow();
    const float frac = 2.958501f - 0.42528307f * std::log(p);
    return std::trunc(base - (base - top) * frac);
}

float TEMP_TO_PIX(float t, float p) {
    const SoundingsState& st = soundingsState();
    const DiagramFrame& f = st.diagramFrame;
    const float r = PRES_TO_PIX(p);
    const float width = std::trunc(float(f.right - f.left));
    const float b = topRow();
    float tr = f.rightEdgeTemperature;
    if (st.DiagramKind == 1) {
        const float y0 = 1.3f * float(f.bottom);
        tr = f.rightEdgeTemperature - f.skew * (y0 - r) / (y0 - b);
    }
    return std::trunc(float(f.left) + b - width * (tr - t) / f.temperatureSpan);
}

namespace {

// Span, skew and Tr by the frame's size.
void chooseRangeByFrame() {
    DiagramFrame& f = soundingsState().diagramFrame;
    if (f.right > 600) {
        f.temperatureSpan = 100.0f;
        f.rightEdgeTemperature = 60.0f;
    } else if (f.right > 500) {
        f.temperatureSpan = 90.0f;
        f.rightEdgeTemperature = f.left == 50 ? 70.0f : 60.0f;
    } else {
        f.temperatureSpan = 100.0f;
        f.rightEdgeTemperature = 70.0f;
    }
    f.skew = 80.0f;
}

// How far the temperature at the frame's right edge lies below Tr at
// pressure p: the skew of the Skew-T, nothing for the upright Stuve.
float skewBelowTr(float p) {
    const SoundingsState& st = soundingsState();
    if (st.DiagramKind != 1) return 0.0f;
    const DiagramFrame& f = st.diagramFrame;
    const float y0 = 1.3f * float(f.bottom);
    return f.skew * (y0 - PRES_TO_PIX(p)) / (y0 - topRow());
}

// Moves Tr (and widens the Stuve's span) so that the sounding's
// temperatures between 1050 and 100 hPa lie inside the frame with a margin:
// by whole tens of degrees where that suffices, else centred. A sounding
// that fits keeps the range the frame's size gives.
void fitRangeToSounding(const float* p, const float* t, const float* td, int n) {
    constexpr float kMargin = 2.0f;
    SoundingsState& st = soundingsState();
    DiagramFrame& f = st.diagramFrame;
    // Each temperature as the Tr' it needs, measured along its pressure's
    // row: lo and hi are the coldest and warmest.
    float lo = 1.0e30f, hi = -1.0e30f;
    auto take = [&](float value, float pressure) {
        const float v = value + skewBelowTr(pressure);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (int i = 0; i < n; ++i) {
        if (p[i] == kProfileMissing || p[i] > 1050.0f || p[i] < 100.0f) continue;
        if (t[i] != kProfileMissing) take(t[i], p[i]);
        if (td[i] != kProfileMissing) take(td[i], p[i]);
        if (t[i] != kProfileMissing && td[i] != kProfileMissing) take(TMKC(TVRK(t[i], td[i], p[i])), p[i]);
    }
    if (lo > hi) return;
    const float width = std::trunc(float(f.right - f.left));
    const float b = topRow();
    if (width <= 0.0f) return;
    if (st.DiagramKind != 1) {
        const float needed = hi - lo + 2.0f * kMargin;
        if (needed > f.temperatureSpan) f.temperatureSpan = 10.0f * std::ceil(needed / 10.0f);
    }
    const float span = f.temperatureSpan;
    // The frame's left edge shows Tr' - b span / width, its right edge
    // Tr' - (b - width) span / width.
    const float highest = lo + b * span / width - kMargin;
    const float lowest = hi + (b - width) * span / width + kMargin;
    float& tr = f.rightEdgeTemperature;
    if (tr >= lowest && tr <= highest) return;
    if (lowest > highest) {
        tr = 0.5f * (lowest + highest);
        return;
    }
    const float shifted = tr < lowest ? tr + 10.0f * std::ceil((lowest - tr) / 10.0f)
                                      : tr - 10.0f * std::ceil((tr - highest) / 10.0f);
    tr = shifted >= lowest && shifted <= highest ? shifted : 0.5f * (lowest + highest);
}

void drawFamilies() {
    const int32_t saved = soundings::currentColourValue();
    if (soundings::switchedOn(soundings::kPressure)) {
        soundings::elementColour(soundings::kPressure);
        ISOBAR(0);
    }
    if (soundings::switchedOn(soundings::kTemperature)) {
        soundings::elementColour(soundings::kTemperature);
        ISOTHERM();
    }
    if (soundings::switchedOn(soundings::kDryAdiabats)) {
        soundings::elementColour(soundings::kDryAdiabats);
        DRY_ADIABAT();
    }
    if (soundings::switchedOn(soundings::kSaturatedAdiabats)) {
        soundings::elementColour(soundings::kSaturatedAdiabats);
        soundings::setLineType(2);
        SAT_ADIABAT();
    }
    if (soundings::switchedOn(soundings::kMixingRatios)) {
        soundings::elementColour(soundings::kMixingRatios);
        soundings::setLineType(2);
        DRAW_MIX_RATIO();
    }
    soundings::setColourValue(saved);
    soundings::setLineType(0);
}

}  // namespace

void DRAW_SKEWT() {
    chooseRangeByFrame();
    drawFamilies();
}

void soundings::drawSkewTBackgroundFor(const float* p, const float* t, const float* td, int n) {
    chooseRangeByFrame();
    fitRangeToSounding(p, t, td, n);
    drawFamilies();
}

void ISOBAR(int /*mode*/) {
    const DiagramFrame& f = soundingsState().diagramFrame;
    for (float p : kIsobarLevels) {
        const int32_t y = row(p);
        soundings::moveToPixel(f.right, y);
        soundings::lineToPixel(f.left, y);
    }
    // The labels at the lines' left ends; a label whose next line up lies
    // closer than a text line goes under its own line.
    const int32_t line = soundings::labelLinePixels();
    for (size_t k = 0; k < std::size(kIsobarLevels); ++k) {
        const int value = int(kIsobarLevels[k]);
        const int32_t y = row(kIsobarLevels[k]);
        const bool crowded = k + 1 < std::size(kIsobarLevels) && row(kIsobarLevels[k + 1]) - y < line;
        const std::pair<int32_t, int32_t> on{f.left, y}, under{f.left, y - line};
        soundings::placeLabelAtPixels(crowded ? std::vector{under, on} : std::vector{on, under},
                                      core::fmtI(value, value >= 1000 ? 4 : 3));
    }
}

void ISOTHERM() {
    const DiagramFrame& f = soundingsState().diagramFrame;
    const int32_t bottomRow = row(1050.0f);
    for (int t = 50; t >= -130; t -= 10) {
        if (t == 0)
            soundings::setColourValue(int32_t(0 + 256 * 100 + 65536 * 100));
        else
            soundings::elementColour(soundings::kTemperature);
        const int32_t x0 = column(float(t), 1050.0f), x1 = column(float(t), 80.0f);
        soundings::moveToPixel(x0, bottomRow);
        soundings::lineToPixel(x1, f.top);
        if (t >= -40) {
            soundings::setColour(soundings::displaySettings().SoundingInfoText);
            const int width = t == 0 ? 1 : t > 0 ? 2 : 3;
            // At the line's lower end; where another label stands there,
            // under the lowest isobar, else a little way up its own line.
            const int32_t line = soundings::labelLinePixels();
            std::vector<std::pair<int32_t, int32_t>> places{{x0, bottomRow}, {x0, bottomRow - line}};
            for (int k = 1; k <= 4 && f.top > bottomRow; ++k) {
                const int32_t y = bottomRow + k * line;
                places.push_back({x0 + int32_t(std::lround(double(x1 - x0) * (y - bottomRow) / (f.top - bottomRow))), y});
            }
            // Where the winds stand at the line's foot (the warmest lines
            // end beside the right edge), a little left along the bottom.
            const std::string label = core::fmtI(t, width);
            const int32_t wide = int32_t(std::ceil(soundings::textWidthPixels(label)));
            for (int k = 1; k <= 4; ++k) places.push_back({x0 - k * wide / 2, bottomRow});
            // A place left of the frame would put the label outside the
            // diagram (off the window in a small one). A line whose label
            // has no place that is inside and free gets none.
            std::erase_if(places, [&](const std::pair<int32_t, int32_t>& p) { return p.first < f.left; });
            if (!places.empty()) soundings::placeLabelAtPixels(places, label, true);
        }
    }
    soundings::elementColour(soundings::kTemperature);
}

void DRY_ADIABAT() {
    for (int theta = -70; theta <= 350; theta += 10) {
        for (int k = 0; k < 20; ++k) {
            const float p = 1050.0f - 50.0f * float(k);
            const float t = (float(theta) + 273.15f) / std::pow(1000.0f / p, float(core::kKappa)) - 273.15f;
            if (k == 0)
                soundings::moveToPixel(column(t, p), row(p));
            else
                soundings::lineToPixel(column(t, p), row(p));
        }
    }
}

void SAT_ADIABAT() {
    int32_t xs[86], ys[86];
    for (int t0 = 40; t0 >= -12; t0 -= 4) {
        const float os = OS(float(t0) + 273.16f, 1000.0f);
        for (int k = 0; k < 86; ++k) {
            const float p = 1050.0f - 10.0f * float(k);
            const float t = TSA(os + 273.16f, p);  // kelvin: TSA takes an OS below 220 for Celsius
            xs[k] = column(t, p);
            ys[k] = row(p);
        }
        soundings::polylinePixels(xs, ys, 86);
    }
}

void DRAW_MIX_RATIO() {
    for (float w : kMixingRatioLines) {
        soundings::moveToPixel(column(TMR(w, 1050.0f), 1050.0f), row(1050.0f));
        soundings::lineToPixel(column(TMR(w, 700.0f), 700.0f), row(700.0f));
    }
}

}  // namespace kest
