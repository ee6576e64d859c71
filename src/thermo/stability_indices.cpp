// The classical stability indices of every grid point from fields at 850,
// 700 and 500 hPa, or at the two levels of the current layer for the lifted
// index. Each builder fetches its own inputs; a missing input ends it with
// that input's status and leaves the result untouched.
#include <cmath>

#include "core/grid.h"
#include "core/log.h"
#include "maps/state.h"
#include "thermo/adiabats.h"
#include "thermo/grid_builders.h"
#include "thermo/grid_fetch.h"
#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

namespace {

// Stored temperature (K) at a pressure level, made Celsius.
int temperatureAt(const char* level, int16_t hour, std::vector<float>& t, int32_t nx, int32_t ny) {
    // Temperature is read with storedField rather than fetchField. Missing values stay missing;
    // the rest go through TMKC.
    const int st = storedField(Word("TEMP"), Word(level), hour, t, nx, ny);
    if (st == 0)
        for (float& v : t)
            if (!core::isMissing(v)) v = TMKC(v);
    return st;
}

// Dew point (deg C) at a level: the field request's, else from the mixing
// ratio (kg/kg, made g/kg) and the pressure.
int dewPointAt(Word level, int16_t hour, std::vector<float>& td, int32_t nx, int32_t ny) {
    // A failed DWPT fetch is not reported; the status returned is that of the MIXR or PRES fetch.
    if (fetchField(Word("DWPT"), level, hour, td, nx, ny) == 0) return 0;
    std::vector<float> w = grid(nx, ny), p = grid(nx, ny);
    int st = fetchField(Word("MIXR"), level, hour, w, nx, ny);
    if (st == 0) st = fetchField(Word("PRES"), level, hour, p, nx, ny);
    if (st != 0) return st;
    for (float& v : w)
        if (!core::isMissing(v)) v *= 1000.0f;
    DPTEMP(w.data(), p.data(), nx, ny, td.data());
    return 0;
}

struct Totals {
    // t700 and td700 are only allocated when the 700 hPa pair is asked for.
    std::vector<float> t850, td850, t500, t700, td700;
};

// T850, Td850, T500 (and with the 700 hPa pair T700, Td700).
int fetchTotals(Totals& f, int32_t nx, int32_t ny, int16_t hour, bool with700) {
    f.t850 = grid(nx, ny);
    f.td850 = grid(nx, ny);
    f.t500 = grid(nx, ny);
    // Fetches run in the order 850 temperature, 850 dew point, the optional 700 pair, then 500
    // temperature. The first failure stops the rest, and its status is returned.
    int st = temperatureAt(" 850", hour, f.t850, nx, ny);
    if (st == 0) st = dewPointAt(Word(" 850"), hour, f.td850, nx, ny);
    if (st == 0 && with700) {
        f.t700 = grid(nx, ny);
        f.td700 = grid(nx, ny);
        st = temperatureAt(" 700", hour, f.t700, nx, ny);
        if (st == 0) st = dewPointAt(Word(" 700"), hour, f.td700, nx, ny);
    }
    if (st == 0) st = temperatureAt(" 500", hour, f.t500, nx, ny);
    return st;
}

// Shared by the totals-style indices. It fetches the inputs, writes kMissing wherever any input is
// missing, and otherwise stores formula(t850, td850, t500, t700, td700).
template <class F>
int totalsIndex(const char* name, std::span<float> out, int32_t nx, int32_t ny, int16_t hour, bool with700,
                F formula) {
    core::traceStart(name);
    Totals f;
    const int st = fetchTotals(f, nx, ny, hour, with700);
    if (st != 0) return st;
    const size_t n = size_t(nx) * size_t(ny);
    for (size_t k = 0; k < n; ++k) {
        bool missing =
            core::isMissing(f.t850[k]) || core::isMissing(f.td850[k]) || core::isMissing(f.t500[k]);
        if (with700) missing = missing || core::isMissing(f.t700[k]) || core::isMissing(f.td700[k]);
        // Without the 700 hPa pair the formula receives zeros in its last two arguments.
        out[k] = missing ? kMissing
                         : formula(f.t850[k], f.td850[k], f.t500[k], with700 ? f.t700[k] : 0.0f,
                                   with700 ? f.td700[k] : 0.0f);
    }
    core::traceEnd(name);
    return 0;
}

// Speed (knots) and the direction the wind comes from (north 360, calm 360).
void speedDirection(float u, float v, float& speed, float& dir) {
    speed = float(std::sqrt(double(u) * u + double(v) * v) * 1.9425);
    // atan2 of the negated components gives the direction the wind blows from. u = -10, v = 0
    // (from the east) gives 90; u = 0, v = -10 (from the north) gives 0, which becomes 360.
    double d = std::atan2(-double(u), -double(v)) * 57.29577951308232;
    if (d <= 0.0) d += 360.0;
    dir = float(d);
}

}  // namespace

int CALCTOTL(std::span<float> out, int32_t nx, int32_t ny, int16_t hour) {
    // T850 + Td850 - 2*T500: 20, 14 and -15 give 64.
    return totalsIndex("CALCTOTL", out, nx, ny, hour, false,
                       [](float t8, float td8, float t5, float, float) { return t8 + td8 - 2.0f * t5; });
}

int CALCCTOTL(std::span<float> out, int32_t nx, int32_t ny, int16_t hour) {
    // Td850 - T500: 14 and -15 give 29.
    return totalsIndex("CALCCTOTL", out, nx, ny, hour, false,
                       [](float, float td8, float t5, float, float) { return td8 - t5; });
}

int CALCVTOTL(std::span<float> out, int32_t nx, int32_t ny, int16_t hour) {
    // T850 - T500: 20 and -15 give 35.
    return totalsIndex("CALCVTOTL", out, nx, ny, hour, false,
                       [](float t8, float, float t5, float, float) { return t8 - t5; });
}

int CALCKINDX(std::span<float> out, int32_t nx, int32_t ny, int16_t hour) {
    // (T850 - T500) + Td850 - (T700 - Td700): with 20, 14, -15 and a 700 hPa pair of 5 and -2,
    // this is 35 + 14 - 7 = 42.
    return totalsIndex(
        "CALCKINDX", out, nx, ny, hour, true,
        [](float t8, float td8, float t5, float t7, float td7) { return (t8 - t5) + td8 - (t7 - td7); });
}

// The 850 hPa parcel lifted as saturated to 500 hPa (Stipanuk OS adiabat).
int CALCSHOW(std::span<float> out, int32_t nx, int32_t ny, int16_t hour) {
    return totalsIndex("CALCSHOW", out, nx, ny, hour, false, [](float t8, float, float t5, float, float) {
        // T500 goes through TMCK. The OS value of the 850 temperature is offset by 273.15 before
        // TMST evaluates it at 500 hPa.
        return TMCK(t5) - TMST(float(double(OS(t8, 850.0f)) + 273.15), 500.0f, 0.0f);
    });
}

float thermo::sweatIndex(float t850, float td850, float t500, float f850, float d850, float f500,
                         float d500) {
    // tt is T850 + Td850 - 2*T500, and only its excess over 49 counts, twenty times.
    const float tt = (td850 - t500) + (t850 - t500);
    const float term = tt < 49.0f ? 0.0f : 20.0f * (tt - 49.0f);
    float shear = 0.0f;
    const bool inRange = d850 >= 130.0f && d850 <= 250.0f && d500 >= 210.0f && d500 <= 310.0f;
    // The direction term needs the 850 wind from 130 to 250, the 500 wind from 210 to 310, both
    // speeds at least 15 knots, and d500 greater than d850.
    if (inRange && f850 >= 15.0f && f500 >= 15.0f && d500 - d850 > 0.0f)
        shear = float(125.0 * std::sin((double(d500) - d850) * 0.017453292519943295) + 25.0);
    // A negative Td850 adds nothing.
    const float td = td850 < 0.0f ? 0.0f : td850;
    // Example: T850 20, Td850 14, T500 -15, 850 wind 20 knots from 180 and 500 wind 30 knots from
    // 240 give 300 + 168 + 40 + 30 + 133.25 = 671.25.
    return term + 12.0f * td + 2.0f * f850 + f500 + shear;
}

int CALCSWET(std::span<float> out, int32_t nx, int32_t ny, int16_t hour) {
    core::traceStart("CALCSWET");
    std::vector<float> t8 = grid(nx, ny), td8 = grid(nx, ny), u8 = grid(nx, ny), v8 = grid(nx, ny),
                       t5 = grid(nx, ny), u5 = grid(nx, ny), v5 = grid(nx, ny);
    int st = temperatureAt(" 850", hour, t8, nx, ny);
    if (st == 0) st = dewPointAt(Word(" 850"), hour, td8, nx, ny);
    // Winds are read with storedField. speedDirection turns them into knots and directions before
    // sweatIndex uses them.
    if (st == 0) st = storedField(Word("UGRD"), Word(" 850"), hour, u8, nx, ny);
    if (st == 0) st = storedField(Word("VGRD"), Word(" 850"), hour, v8, nx, ny);
    if (st == 0) st = temperatureAt(" 500", hour, t5, nx, ny);
    if (st == 0) st = storedField(Word("UGRD"), Word(" 500"), hour, u5, nx, ny);
    if (st == 0) st = storedField(Word("VGRD"), Word(" 500"), hour, v5, nx, ny);
    if (st != 0) return st;
    const size_t n = size_t(nx) * size_t(ny);
    for (size_t k = 0; k < n; ++k) {
        if (core::isMissing(t8[k]) || core::isMissing(td8[k]) || core::isMissing(t5[k]) ||
            core::isMissing(u8[k]) || core::isMissing(v8[k]) || core::isMissing(u5[k]) ||
            core::isMissing(v5[k])) {
            out[k] = kMissing;
            continue;
        }
        float f8, d8, f5, d5;
        speedDirection(u8[k], v8[k], f8, d8);
        speedDirection(u5[k], v5[k], f5, d5);
        out[k] = sweatIndex(t8[k], td8[k], t5[k], f8, d8, f5, d5);
    }
    core::traceEnd("CALCSWET");
    return 0;
}

int CALCLIFT(std::span<float> out, int32_t nx, int32_t ny, int16_t hour) {
    core::traceStart("CALCLIFT");
    const auto& fs = griddataState().fieldSelection;
    // In display mode M the lower level is the first layer level; otherwise it is the current
    // level code. The upper level is always the second layer level.
    const bool plan = mapsState().sectionAndDisplayState.DisplayModeChar == 'M';
    const Word level1 = plan ? fs.LayerLevels[0] : fs.CurrentLevelCode;
    const Word level2 = fs.LayerLevels[1];
    std::vector<float> p1 = grid(nx, ny), t1 = grid(nx, ny), td1 = grid(nx, ny), p2 = grid(nx, ny),
                       t2 = grid(nx, ny);
    int st = fetchField(Word("PRES"), level1, hour, p1, nx, ny);
    if (st == 0) st = fetchField(Word("TEMP"), level1, hour, t1, nx, ny);
    if (st == 0) st = fetchField(Word("DWPT"), level1, hour, td1, nx, ny);
    if (st == 0) st = fetchField(Word("PRES"), level2, hour, p2, nx, ny);
    if (st == 0) st = fetchField(Word("TEMP"), level2, hour, t2, nx, ny);
    if (st != 0) return st;
    const size_t n = size_t(nx) * size_t(ny);
    for (size_t k = 0; k < n; ++k) {
        if (core::isMissing(p1[k]) || core::isMissing(t1[k]) || core::isMissing(td1[k]) ||
            core::isMissing(p2[k]) || core::isMissing(t2[k])) {
            out[k] = kMissing;
            continue;
        }
        // EPT takes level1's temperature, dew point and pressure, and TSA turns that value into a
        // parcel temperature at level2's pressure. The result is level2's temperature minus that
        // parcel temperature.
        out[k] = t2[k] - TSA(EPT(t1[k], td1[k], p1[k]), p2[k]);
    }
    core::traceEnd("CALCLIFT");
    return 0;
}

}  // namespace kest
