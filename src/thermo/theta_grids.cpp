// Potential temperature grids: theta and equivalent potential temperature of
// a level, and the point-by-point converters between temperature, potential
// temperature, equivalent potential temperature and the LCL.
#include <algorithm>
#include <cmath>

#include "core/grid.h"
#include "core/log.h"
#include "core/physical_constants.h"
#include "thermo/adiabats.h"
#include "thermo/grid_builders.h"
#include "thermo/grid_fetch.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

// Returns 0 with potential temperature in the first nx*ny values of out, or else the first failing
// fetch status; 99 rejects an isentropic code whose last three characters are not all digits. The
// sources are tried in order: the level code itself, then a stored THTA grid, then THTMPP of
// temperature and pressure.
int THETA(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour) {
    core::traceStart("theta");
    const size_t n = size_t(nx) * size_t(ny);
    // An isentropic level such as 'I310' names its own theta, so every point gets 100*3 + 10*1 + 0
    // = 310 without any grid being read.
    if (level.at(0) == 'I') {
        const char a = level.at(1), b = level.at(2), c = level.at(3);
        auto digit = [](char x) { return x >= '0' && x <= '9'; };
        if (!digit(a) || !digit(b) || !digit(c)) return 99;
        std::fill_n(out.begin(), n, float(100 * (a - '0') + 10 * (b - '0') + (c - '0')));
        core::traceEnd("theta");
        return 0;
    }
    if (storedField(Word("THTA"), level, hour, out.first(n), nx, ny) == 0) {
        core::traceEnd("theta");
        return 0;
    }
    std::vector<float> t = grid(nx, ny), p = grid(nx, ny);
    int st = storedField(Word("TEMP"), level, hour, t, nx, ny);
    // Temperature falls back to the 2 m grid and then the 10 m grid, while pressure must still
    // come from the requested level.
    if (st != 0) st = storedField(Word("TEMP"), Word("  2M"), hour, t, nx, ny);
    if (st != 0) st = storedField(Word("TEMP"), Word(" 10M"), hour, t, nx, ny);
    if (st != 0) return st;
    st = storedField(Word("PRES"), level, hour, p, nx, ny);
    if (st != 0) return st;
    // THTMPP writes kMissing wherever temperature or pressure is missing.
    THTMPP(t.data(), p.data(), nx, ny, out.data());
    core::traceEnd("theta");
    return 0;
}

// A stored THTE grid is used as is. Otherwise form 1 takes the dew point from DWPT, or derives it
// from MIXR and PRES, and form 2 puts TEMP in its place, so every point counts as saturated. Any
// other form returns the nonzero status of the THTE lookup.
int THETAE(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour, int form) {
    core::traceStart("thetae");
    const size_t n = size_t(nx) * size_t(ny);
    int st = storedField(Word("THTE"), level, hour, out.first(n), nx, ny);
    if (st == 0) {
        core::traceEnd("thetae");
        return 0;
    }
    std::vector<float> td = grid(nx, ny), t = grid(nx, ny), p = grid(nx, ny);
    if (form == 1) {
        if (fetchField(Word("DWPT"), level, hour, td, nx, ny) != 0) {
            // The dew point of the mixing ratio, which the field request
            // gives in kg/kg and DPTEMP takes in g/kg.
            std::vector<float> w = grid(nx, ny);
            st = fetchField(Word("MIXR"), level, hour, w, nx, ny);
            if (st == 0) st = fetchField(Word("PRES"), level, hour, p, nx, ny);
            if (st != 0) return st;
            for (float& v : w)
                if (!core::isMissing(v)) v *= 1000.0f;
            DPTEMP(w.data(), p.data(), nx, ny, td.data());
        }
    } else if (form == 2) {
        st = fetchField(Word("TEMP"), level, hour, td, nx, ny);
        if (st != 0) return st;
    } else {
        return st;
    }
    // The formulas below need the air temperature in kelvin, so TMPK is fetched, while the dew
    // point stays in deg C.
    st = fetchField(Word("TMPK"), level, hour, t, nx, ny);
    if (st == 0) st = fetchField(Word("PRES"), level, hour, p, nx, ny);
    if (st != 0) return st;
    for (size_t k = 0; k < n; ++k) {
        if (core::isMissing(td[k]) || core::isMissing(t[k]) || core::isMissing(p[k])) {
            out[k] = kMissing;
            continue;
        }
        const double dc = td[k], T = t[k], P = p[k];
        // Bolton (1980): vapour pressure eq. 10 with the enhancement factor,
        // LCL temperature eq. 22 and equivalent potential temperature eq. 43.
        const double e = 6.112 * std::exp(17.67 * dc / (dc + 243.5)) * (1.0006223 + 3.777778e-6 * P);
        // The floor of 1e-5 g/kg keeps the mixing ratio above zero at very dry points.
        const double w = std::max(621.97 * e / (P - e), 1.0e-5);
        const double tdk = dc + 273.15;
        const double thetaM = T * std::pow(1000.0 / P, core::kKappa - 0.00008 * w);
        // This is the LCL temperature in kelvin. For Td 20 deg C (293.15 K) and T 303.15 K it is
        // 1/(1/237.15 + ln(303.15/293.15)/800) + 56, about 290.8 K.
        const double tl = 1.0 / (1.0 / (tdk - 56.0) + std::log(T / tdk) / 800.0) + 56.0;
        out[k] = float(thetaM * std::exp((3.376 / tl - 0.00254) * w * (1.0 + 0.00081 * w)));
    }
    core::traceEnd("thetae");
    return 0;
}

namespace {
// Applies f to each pair a[k], b[k] of the nx*ny points, and writes kMissing instead when either
// input is missing.
template <class F>
void eachPoint(const float* a, const float* b, int32_t nx, int32_t ny, float* out, F f) {
    const size_t n = size_t(nx) * size_t(ny);
    for (size_t k = 0; k < n; ++k)
        out[k] = (core::isMissing(a[k]) || core::isMissing(b[k])) ? kMissing : f(a[k], b[k]);
}
}  // namespace

void THTMPP(const float* t, const float* p, int32_t nx, int32_t ny, float* out) {
    core::traceStart("thtmpp");
    eachPoint(t, p, nx, ny, out, [](float a, float b) { return THETAK(a, b); });
    core::traceEnd("thtmpp");
}

void TMPTHP(const float* theta, const float* p, int32_t nx, int32_t ny, float* out) {
    core::traceStart("tmpthp");
    eachPoint(theta, p, nx, ny, out, [](float a, float b) { return TEMPK(a, b); });
    core::traceEnd("tmpthp");
}

void TMPTHE(const float* thetaE, const float* p, int32_t nx, int32_t ny, float* out) {
    core::traceStart("tmpthe");
    // THOTHE takes pressure first and theta-e second and gives theta, which TEMPK turns into a
    // temperature at the same pressure.
    eachPoint(thetaE, p, nx, ny, out, [](float a, float b) { return TEMPK(THOTHE(b, a, 0.0f, 0.0f), b); });
    core::traceEnd("tmpthe");
}

// At each point LCLTP puts the LCL temperature into tl and the LCL pressure into pl; any missing
// input sets both to kMissing.
void TPLCL(const float* t, const float* td, const float* p, int32_t nx, int32_t ny, float* tl, float* pl) {
    core::traceStart("tplcl");
    const size_t n = size_t(nx) * size_t(ny);
    for (size_t k = 0; k < n; ++k) {
        const float T = t[k], TD = td[k], P = p[k];
        if (core::isMissing(T) || core::isMissing(TD) || core::isMissing(P)) {
            tl[k] = pl[k] = kMissing;
            continue;
        }
        float a = 0.0f, b = 0.0f;
        LCLTP(T, TD, P, a, b);
        tl[k] = a;
        pl[k] = b;
    }
    core::traceEnd("tplcl");
}

}  // namespace kest
