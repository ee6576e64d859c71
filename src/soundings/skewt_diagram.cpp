#include "soundings/skewt_diagram.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "core/textio.h"
#include "settings/state.h"
#include "soundings/diagram_pen.h"
#include "soundings/state.h"
#include "thermo/adiabats.h"
#include "thermo/thermo_functions.h"

namespace kest {
namespace {

constexpr float kIsobarLevels[10] = {1050, 1000, 850, 700, 600, 500, 400, 300, 200, 100};
constexpr float kMixingRatioLines[8] = {20, 12, 8, 5, 3, 2, 1, 0.4f};

// The families' entries in the element colours and switches.
enum Element { kPressure = 0, kTemperature, kDryAdiabats, kSaturatedAdiabats, kMixingRatios };

const SoundingDisplaySettings& display() { return settingsState().settingsStore.soundingDisplaySettings; }
bool switchedOn(int element) { return display().ElementSwitches[size_t(element)] == 1; }
void elementColour(int element) { soundings::setColour(display().ElementColours[size_t(element)]); }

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

void DRAW_SKEWT() {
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

    const int32_t saved = soundings::currentColourValue();
    if (switchedOn(kPressure)) {
        elementColour(kPressure);
        ISOBAR(0);
    }
    if (switchedOn(kTemperature)) {
        elementColour(kTemperature);
        ISOTHERM();
    }
    if (switchedOn(kDryAdiabats)) {
        elementColour(kDryAdiabats);
        DRY_ADIABAT();
    }
    if (switchedOn(kSaturatedAdiabats)) {
        elementColour(kSaturatedAdiabats);
        soundings::setLineType(2);
        SAT_ADIABAT();
    }
    if (switchedOn(kMixingRatios)) {
        elementColour(kMixingRatios);
        soundings::setLineType(2);
        DRAW_MIX_RATIO();
    }
    soundings::setColourValue(saved);
    soundings::setLineType(0);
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
            elementColour(kTemperature);
        const int32_t x0 = column(float(t), 1050.0f), x1 = column(float(t), 80.0f);
        soundings::moveToPixel(x0, bottomRow);
        soundings::lineToPixel(x1, f.top);
        if (t >= -40) {
            soundings::setColour(display().SoundingInfoText);
            const int width = t == 0 ? 1 : t > 0 ? 2 : 3;
            // At the line's lower end; where another label stands there,
            // under the lowest isobar, else a little way up its own line.
            const int32_t line = soundings::labelLinePixels();
            std::vector<std::pair<int32_t, int32_t>> places{{x0, bottomRow}, {x0, bottomRow - line}};
            for (int k = 1; k <= 4 && f.top > bottomRow; ++k) {
                const int32_t y = bottomRow + k * line;
                places.push_back({x0 + int32_t(std::lround(double(x1 - x0) * (y - bottomRow) / (f.top - bottomRow))), y});
            }
            // A place left of the frame would put the label outside the
            // diagram (off the window in a small one). A line whose label
            // has no place that is inside and free gets none.
            std::erase_if(places, [&](const std::pair<int32_t, int32_t>& p) { return p.first < f.left; });
            if (!places.empty()) soundings::placeLabelAtPixels(places, core::fmtI(t, width), true);
        }
    }
    elementColour(kTemperature);
}

void DRY_ADIABAT() {
    for (int theta = -70; theta <= 350; theta += 10) {
        for (int k = 0; k < 20; ++k) {
            const float p = 1050.0f - 50.0f * float(k);
            const float t = (float(theta) + 273.15f) / std::pow(1000.0f / p, 0.2857143f) - 273.15f;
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
