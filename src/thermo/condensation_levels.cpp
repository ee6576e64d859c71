// Lifting and convective condensation levels.
#include <cmath>

#include "thermo/adiabats.h"
#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

namespace {
// Bolton (1980) eq. 15 in deg C: 1/(1/(Td - 56) + ln(T/Td)/800) + 56 - 273.16.
double boltonLclC(double tk, double tdk) {
    if (tk <= 0.0 || tdk <= 0.0) return kNoValue;
    const double den = (tdk - 56.0) * std::log(tk / tdk) + 800.0;
    if (den == 0.0) return kNoValue;
    return (800.0 * tdk - 44800.0) / den - 217.16;
}
}  // namespace

// Bolton (1980) eq. 15 LCL temperature (deg C); arguments below 180 get 273.15.
float TCON(float t, float td) {
    return float(boltonLclC(toKelvinBelow(t, 180.0, kC2K15), toKelvinBelow(td, 180.0, kC2K15)));
}

// Bolton (1980) eq. 15 LCL temperature (deg C); T, Td in deg C (+273.15).
float TLCL(float t, float td) { return float(boltonLclC(double(t) + kC2K15, double(td) + kC2K15)); }

// Empirical LCL temperature (deg C) from the dew-point depression d = T - Td:
// T - d (1.2185 + 0.001278 T + d (-0.00219 + 1.173e-5 d - 5.2e-6 T)), truncated.
int LCLTEMP(float t, float td) {
    const double tc = t;
    const double d = tc - td;
    return int(tc - d * (1.2185 + 0.001278 * tc + d * (-0.00219 + 1.173e-05 * d - 5.2e-06 * tc)));
}

// LCL pressure by Poisson with 1/kappa = 3.5037: p (TL/T)^3.5037 (hPa);
// T and TL add-below-120.
float PCON(float p, float t, float tl) {
    const double tk = toKelvinBelow(t);
    if (tk <= 0.0) return kNoValue;
    return float(double(p) * std::pow(toKelvinBelow(tl) / tk, 3.5037));
}

// LCL pressure: p (TL/(T + 273.15))^3.4999998 (hPa); T deg C, TL K.
float PRLCL(float t, float p, float tl) {
    const double tk = double(t) + kC2K15;
    if (tk <= 0.0) return kNoValue;
    return float(double(p) * std::pow(double(tl) / tk, 3.4999998));
}

// Convective temperature (deg C): the temperature at ps on the dry adiabat
// through the point where the mixing-ratio line w (g/kg) reaches pc.
float CT(float w, float pc, float ps) { return TDA(O(TMR(w, pc), pc), ps); }

// Pressure (hPa) of the convective condensation level: the layer-mean
// mixing ratio wbar (g/kg, weighted in ln p) from the surface to pm is
// followed up its mixing-ratio line to where it meets the temperature curve
// (searched from the top down over levels of 300 hPa and more, then narrowed
// by ten halvings). 0.0 when there is no crossing. Levels bottom up; T, Td deg C.
float PCCL(float pm, const float* p, const float* t, float* td, float& wbar, int n) {
    wbar = 0.0f;
    if (n < 2) return 0.0f;
    // The sounding's own mixing ratio at a level (W converts Td in place).
    auto wAt = [&](int i) { return double(W(td[i - 1], p[i - 1])); };
    auto P = [&](int i) { return double(p[i - 1]); };
    auto T = [&](int i) { return double(t[i - 1]); };
    bool layerMean = true;
    if (pm == p[0]) {
        wbar = float(wAt(1));
        if (std::fabs(T(1) - td[0]) < 0.05) return pm;
        layerMean = false;
    }
    if (layerMean) {
        // K: the last level below pm. pm must lie inside the profile.
        int k = 0;
        for (int i = 1; i <= n; ++i)
            if (P(i) > pm) k = i;
        if (k == 0 || k == n || pm <= 0.0f) return 0.0f;
        double sum = 0.0;
        for (int i = 1; i <= k - 1; ++i) sum += (wAt(i) + wAt(i + 1)) * std::log(P(i) / P(i + 1));
        const double tq =
            td[k - 1] + (double(td[k]) - td[k - 1]) * std::log(pm / P(k)) / std::log(P(k + 1) / P(k));
        float tqf = float(tq);
        sum += (wAt(k) + W(tqf, pm)) * std::log(P(k) / pm);
        wbar = float(sum / (2.0 * std::log(P(1) / pm)));
    }
    // From the top down: the first level (of 300 hPa or more) where the
    // mixing-ratio line is not warmer than the sounding.
    int found = 0;
    for (int i = n; i >= 1; --i) {
        if (P(i) < 300.0) continue;
        if (TMR(wbar, p[i - 1]) - T(i) <= 0.0) {
            found = i;
            break;
        }
    }
    if (found == 0 || found == n) return 0.0f;  // no crossing inside the profile
    const int l = found, u = found + 1;
    if (P(l) <= P(u)) return 0.0f;
    double del = P(l) - P(u);
    double pc = P(u) + 0.5 * del;
    const double a = (T(u) - T(l)) / std::log(P(l) / P(u));
    for (int pass = 0; pass < 10; ++pass) {
        del *= 0.5;
        const double x = TMR(wbar, float(pc)) - T(l) - a * std::log(P(l) / pc);
        pc += x >= 0.0 ? del : -del;
    }
    return float(pc);
}

}  // namespace kest
