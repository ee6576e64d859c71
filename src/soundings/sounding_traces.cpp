/*
 * Draws the traces of a sounding on the skew-T and the tephigram: temperature, virtual
 * temperature, dew point and wet bulb as polylines, the lifted parcel curve, and a column of wind
 * symbols. Each trace is drawn only when its element switch is on. Its points are collected by
 * converting each (temperature, pressure) pair to pixels, then drawn in the element's colour and a
 * line type. A level with a missing value is skipped, so the trace joins the remaining levels.
 * Both parcel routines change t0 in place when it looks like kelvin, and the wind column changes
 * the shared wind-symbol colour for each height band and restores it at the end.
 */
#include "soundings/sounding_traces.h"

#include <cmath>
#include <limits>

#include <cmath>
#include <vector>

#include "core/textio.h"
#include "graphics/device.h"
#include "graphics/state.h"
#include "settings/colour_table.h"
#include "settings/state.h"
#include "soundings/diagram_pen.h"
#include "soundings/skewt_diagram.h"
#include "soundings/state.h"
#include "soundings/tephigram.h"
#include "thermo/adiabats.h"
#include "thermo/parcel_engine.h"
#include "thermo/pseudo_adiabat.h"
#include "thermo/thermo_functions.h"

namespace kest {
namespace {

constexpr float kTraceMissing = -9999.0f;

// The traces' entries in the element colours and switches.
enum TraceElement { kTemperaturePlot = 5, kDewPointPlot = 6, kVirtualPlot = 7, kWetBulbPlot = 8, kParcel = 9 };

const SoundingDisplaySettings& traceDisplay() { return settingsState().settingsStore.soundingDisplaySettings; }
// A switch counts as on only when it holds exactly 1.
bool traceSwitchedOn(int element) { return traceDisplay().ElementSwitches[size_t(element)] == 1; }
void traceElementColour(int element) { soundings::setColour(traceDisplay().ElementColours[size_t(element)]); }

// The second value catches a missing speed after readObservedProfile has scaled it by the knots
// factor.
bool traceMissingSpeed(float s) { return s == kTraceMissing || s == kTraceMissing * 1.9425f; }

// Skew-T trace points, in pixels.
struct SoundingTrace {
    // x and y are parallel pixel lists, one entry per added level, in the order the levels were
    // added.
    std::vector<int32_t> x, y;
    void add(float t, float p) {
        x.push_back(int32_t(TEMP_TO_PIX(t, p)));
        y.push_back(int32_t(PRES_TO_PIX(p)));
    }
    void draw() const { soundings::polylinePixels(x.data(), y.data(), int(x.size())); }
};

// Tephigram trace points (K, hPa) placed in pixels.
struct TephiTrace {
    std::vector<int32_t> x, y;
    // tk is in kelvin. XTEPH and YTEPH give diagram coordinates, which XYCM2PIX turns into pixels.
    void add(float tk, float p) {
        int32_t px, py;
        XYCM2PIX(XTEPH(tk, p), YTEPH(tk, p), px, py);
        x.push_back(px);
        y.push_back(py);
    }
    void draw() const { soundings::polylinePixels(x.data(), y.data(), int(x.size())); }
};

void tephiMove(float tk, float p) {
    int32_t px, py;
    XYCM2PIX(XTEPH(tk, p), YTEPH(tk, p), px, py);
    soundings::moveToPixel(px, py);
}
void tephiLine(float tk, float p) {
    int32_t px, py;
    XYCM2PIX(XTEPH(tk, p), YTEPH(tk, p), px, py);
    soundings::lineToPixel(px, py);
}

// The wind column: a symbol per level with pressure, direction and speed at
// the given column, rows from the given function; band colours in the
// kernel's wind colour, restored at the end.
template <class RowOf>
void windColumn(const float* p, const float* z, const float* dir, const float* spd, int n, float column,
                RowOf rowOf) {
    // The barb size follows the frame's top row. windColour refers to the shared wind-symbol
    // colour, so each symbol is drawn in its level's height-band colour. The saved value is put
    // back after the last level.
    graphicsState().kernel.BarbUnit = soundings::windColumnBarbSize(soundingsState().diagramFrame.top);
    int32_t& windColour = settingsState().colourTable.SymbolColours[7];
    const int32_t saved = windColour;
    for (int i = 0; i < n; ++i) {
        windColour = settings::packRgb(traceDisplay().WindLayerColours[size_t(soundings::windLayer(z[i]))]);
        if (p[i] == kTraceMissing || dir[i] == kTraceMissing || traceMissingSpeed(spd[i])) continue;
        const float row = rowOf(p[i]);
        // A NaN row marks a level the diagram does not reach, and that level is skipped.
        if (!std::isfinite(row)) continue;  // a level the diagram does not reach
        soundings::windSymbol(column, row, spd[i], dir[i]);
    }
    windColour = saved;
}

}  // namespace

namespace soundings {

// A top row above 900 gives 20, above 500 gives 15, otherwise 10.
float windColumnBarbSize(int topRow) { return topRow > 900 ? 20.0f : topRow > 500 ? 15.0f : 10.0f; }

// Heights are banded at 3000, 6000, 9000 and 12000, each bound included in the lower band.
// Example: 4500 gives band 1, and a missing -9999 height gives band 0.
int windLayer(float z) {
    if (z <= 3000.0f) return 0;
    if (z <= 6000.0f) return 1;
    if (z <= 9000.0f) return 2;
    if (z <= 12000.0f) return 3;
    return 4;
}

void windSymbol(float x, float y, float spd, float dir) {
    // The setting is compared trimmed and upper-cased; any value other than "BARB" draws arrows.
    if (core::upper(core::trim(settingsState().settingsStore.WindSymbolType)) == "BARB")
        DBARB(1, &x, &y, &spd, &dir);
    else
        DARRW(1, &x, &y, &spd, &dir);
}

}  // namespace soundings

void PLOT_SKEWTTEMP(const float* p, const float* t, const float* td, int n) {
    // The temperature trace sets no line type and draws with whichever is current. The virtual
    // trace converts TVRK's result with TMKC before plotting, as the skew-T points are placed from
    // deg C.
    if (traceSwitchedOn(kTemperaturePlot)) {
        SoundingTrace tr;
        for (int i = 0; i < n; ++i)
            if (t[i] != kTraceMissing) tr.add(t[i], p[i]);
        traceElementColour(kTemperaturePlot);
        tr.draw();
    }
    if (traceSwitchedOn(kVirtualPlot)) {
        SoundingTrace tr;
        for (int i = 0; i < n; ++i)
            if (t[i] != kTraceMissing && td[i] != kTraceMissing) tr.add(TMKC(TVRK(t[i], td[i], p[i])), p[i]);
        traceElementColour(kVirtualPlot);
        soundings::setLineType(1);
        tr.draw();
    }
    if (traceSwitchedOn(kDewPointPlot)) {
        SoundingTrace tr;
        for (int i = 0; i < n; ++i)
            if (td[i] != kTraceMissing) tr.add(td[i], p[i]);
        traceElementColour(kDewPointPlot);
        soundings::setLineType(0);
        tr.draw();
    }
    if (traceSwitchedOn(kWetBulbPlot)) {
        SoundingTrace tr;
        for (int i = 0; i < n; ++i) {
            if (t[i] == kTraceMissing || td[i] == kTraceMissing) continue;
            float tt = t[i], dd = td[i];
            tr.add(TW(tt, dd, p[i]), p[i]);
        }
        traceElementColour(kWetBulbPlot);
        soundings::setLineType(1);
        tr.draw();
    }
}

// A t0 above 120 is taken as kelvin and converted in place, so the caller's value comes back in
// deg C.
void PLOT_SKEWTPARCEL(const float*, const float*, const float*, float p0, float& t0, float td0) {
    if (traceSwitchedOn(kParcel)) {
        traceElementColour(kParcel);
        soundings::setLineType(1);
        if (t0 > 120.0f) t0 -= 273.16f;
        soundings::moveToPixel(int32_t(TEMP_TO_PIX(t0, p0)), int32_t(PRES_TO_PIX(p0)));
        float lclP = 0.0f, lclT = 0.0f, lclZ = 0.0f;
        DRYLIFT(p0, t0, td0, -1, lclP, lclT, lclZ);
        auto lineTo = [](float t, float p) {
            soundings::lineToPixel(int32_t(TEMP_TO_PIX(t, p)), int32_t(PRES_TO_PIX(p)));
        };
        lineTo(lclT, lclP);
        // Above the LCL the pseudo-adiabat through it, the ascent of the
        // parcel analysis whose levels the markers show.
        thermo::PseudoAdiabat moist(lclP, lclT);
        // Example: an LCL at 870 hPa gives trunc(0.02 × 820 − 1) = 15 steps, with points at 820
        // down to 120 hPa; the line to 100 hPa then closes the curve.
        const int steps = int(std::trunc(0.02f * (lclP - 50.0f) - 1.0f));
        for (int k = 1; k <= steps; ++k) {
            const float p = lclP - 50.0f * float(k);
            lineTo(moist.temperatureAt(p), p);
        }
        lineTo(moist.temperatureAt(100.0f), 100.0f);
    }
    // The line type is reset even when the parcel switch is off.
    soundings::setLineType(0);
}

void PLOT_SKEWTWIND(const float* p, const float* z, const float* dir, const float* spd, int n) {
    const float column = float(soundingsState().diagramFrame.right);
    // Symbols sit at the frame's right pixel column, and the row comes straight from the pressure.
    windColumn(p, z, dir, spd, n, column, [](float pr) { return PRES_TO_PIX(pr); });
}

void PLOT_TEPHITEMP(const float* p, const float* t, const float* td, int n) {
    soundingsState().tephigramFrame.edgeFlag = 0;
    // Values of 100 or more are dropped along with missing ones. The kept deg C values are shifted
    // by 273.16 into the kelvin the tephigram points take.
    auto keptT = [&](int i) { return t[i] != kTraceMissing && t[i] < 100.0f; };
    auto keptTd = [&](int i) { return td[i] != kTraceMissing && td[i] < 100.0f; };
    if (traceSwitchedOn(kTemperaturePlot)) {
        TephiTrace tr;
        for (int i = 0; i < n; ++i)
            if (keptT(i)) tr.add(t[i] + 273.16f, p[i]);
        traceElementColour(kTemperaturePlot);
        soundings::setLineType(0);
        tr.draw();
    }
    if (traceSwitchedOn(kVirtualPlot)) {
        TephiTrace tr;
        for (int i = 0; i < n; ++i)
            if (keptT(i) && keptTd(i)) tr.add(TVRK(t[i], td[i], p[i]), p[i]);
        traceElementColour(kVirtualPlot);
        soundings::setLineType(1);
        tr.draw();
    }
    if (traceSwitchedOn(kDewPointPlot)) {
        TephiTrace tr;
        for (int i = 0; i < n; ++i)
            if (keptTd(i)) tr.add(td[i] + 273.16f, p[i]);
        traceElementColour(kDewPointPlot);
        soundings::setLineType(0);
        tr.draw();
    }
    if (traceSwitchedOn(kWetBulbPlot)) {
        TephiTrace tr;
        for (int i = 0; i < n; ++i) {
            if (!keptT(i) || !keptTd(i)) continue;
            float tk = t[i] + 273.16f, dk = td[i] + 273.16f;
            tr.add(TW(tk, dk, p[i]) + 273.15f, p[i]);
        }
        traceElementColour(kWetBulbPlot);
        soundings::setLineType(1);
        tr.draw();
    }
}

void PLOT_TEPHIPARCEL(float p0, float& t0, float td0) {
    if (traceSwitchedOn(kParcel)) {
        traceElementColour(kParcel);
        soundings::setLineType(1);
        // Same ascent as the skew-T parcel, drawn in kelvin on the tephigram and ending with a
        // segment to 200 hPa.
        if (t0 > 120.0f) t0 -= 273.16f;
        // From the parcel's temperature up its dry adiabat to the LCL, then
        // up the pseudo-adiabat through the LCL, as the parcel analysis
        // lifts it.
        tephiMove(t0 + 273.16f, p0);
        float lclP = 0.0f, lclT = 0.0f, lclZ = 0.0f;
        DRYLIFT(p0, t0, td0, -1, lclP, lclT, lclZ);
        tephiLine(lclT + 273.16f, lclP);
        thermo::PseudoAdiabat moist(lclP, lclT);
        const int steps = int(std::trunc((lclP - 50.0f) * 0.02f - 1.0f));
        for (int k = 1; k <= steps; ++k) {
            const float p = lclP - 50.0f * float(k);
            tephiLine(moist.temperatureAt(p) + 273.16f, p);
        }
        tephiLine(moist.temperatureAt(200.0f) + 273.16f, 200.0f);
    }
    soundings::setLineType(0);
}

void PLOT_TEPHIWIND(const float* p, const float* z, const float* dir, const float* spd, int n) {
    // edge is the diagram x of the right-edge temperature at 1000 hPa. For each pressure, FINDT
    // finds the temperature at that x, so the symbol row follows the sloping edge. A row greater
    // than the frame's top gives NaN, which windColumn skips.
    const float edge = XTEPH(soundingsState().tephigramFrame.RightEdgeTemperature, 1000.0f);
    const float column = float(soundingsState().diagramFrame.right);
    // In a low panel the diagram's right edge leaves the frame's top below
    // the highest levels: their winds are left out, not drawn over the
    // frame.
    const int32_t top = soundingsState().diagramFrame.top;
    windColumn(p, z, dir, spd, n, column, [edge, top](float pr) {
        int32_t px, py;
        XYCM2PIX(edge, YTEPH(FINDT(edge, pr), pr), px, py);
        return py > top ? std::numeric_limits<float>::quiet_NaN() : float(py);
    });
}

}  // namespace kest
