// Equivalent potential temperature (Bolton 1980) and its inversions.
#include <cmath>
#include <string>

#include "core/log.h"
#include "core/physical_constants.h"
#include "thermo/adiabats.h"
#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

// Bolton (1980), Mon. Wea. Rev. 108, eq. 43:
// thetaE = TK (1000/p)^(0.2854 - 7.9912e-5 w) exp((3.376/TL - 0.00254) w (1 + 0.00081 w)),
// w = APXMIXR(p, Td) (g/kg), TL = TCON(T, Td) + 273.16 (eq. 15). T add-below-120;
// deg C out (-273.16).
float EPT(float t, float td, float p) {
    if (p <= 0.0f) return kNoValue;
    const double w = APXMIXR(p, td);
    const double tk = toKelvinBelow(t);
    const double tl = double(TCON(t, td)) + kC2K16;
    return float(tk * std::pow(1000.0 / p, 0.2854 - 7.9912e-05 * w) *
                     std::exp((3.376 / tl - 0.00254) * w * (1.0 + 0.00081 * w)) -
                 kC2K16);
}

// Bolton (1980) eq. 43 with w = AMIXR(Td, p), the dry exponent
// 0.2857143 - 8.0000005e-5 w and the eq. 15 LCL temperature; T, Td in deg C;
// deg C out. Writes each working value to the log.
float THTAE(float p, float t, float td) {
    core::logLine("THTAE START " + freeValue(p) + freeValue(t) + freeValue(td));
    const double w = AMIXR(td, p);
    core::logLine("THTAE: MIXR  = " + freeValue(w));
    const double thetaM = (double(t) + kC2K15) * std::pow(1000.0 / p, core::kKappa - 8.0000005e-05 * w);
    core::logLine("THTAE: THTAM = " + freeValue(thetaM));
    const double tk = double(t) + kC2K15, tdk = double(td) + kC2K15;
    const double tl = (800.0 * tdk - 44800.0) / ((tdk - 56.0) * std::log(tk / tdk) + 800.0) - 217.16;
    core::logLine("THTAE: TLCL = " + freeValue(tl));
    core::logLine("THTAE: TLCL = " + freeValue(TCON(t, td)));
    const double e = (3.376 / (tl + kC2K16) - 0.00254) * w * (1.0 + 0.00081 * w);
    core::logLine("THTAE: E = " + freeValue(e));
    core::logLine("THTAE: EXP = " + freeValue(std::exp(e)));
    const double thetaE = thetaM * std::exp(e) - kC2K15;
    core::logLine("THTAE: THTAE = " + freeValue(thetaE));
    core::logLine("THTAE: END");
    return float(thetaE);
}

// Saturated equivalent potential temperature T exp(2740 ws/T) (K), ws = 0.622
// es/(p - es), es = exp(26.66082 - 6106.396/T - 0.009137902 T) (hPa). T in K.
float ADIABATIC_TE(float t, float p) {
    const double tk = t;
    if (tk <= 0.0) return kNoValue;
    const double es = std::exp(26.66082 - 6106.396 / tk - 0.009137902 * tk);
    if (p - es == 0.0) return kNoValue;
    const double ws = 0.622 * es / (p - es);
    return float(tk * std::exp(2740.0 * ws / tk));
}

// Potential temperature (K) of the saturated parcel at p whose equivalent
// potential temperature is thetaE (K): secant steps on the squares of
// Y = theta exp(2.5 ws/T) (ws in g/kg, so 2.5 ws/T is L ws/(cp T)); at most 21 passes.
float THOTHE(float p, float thetaE, float guess, float tolerance) {
    if (p <= 0.0f) return kNoValue;
    const double tol = tolerance < 0.01f ? 0.01 : double(tolerance);
    const double te = thetaE;
    const double pf = std::pow(1000.0 / p, core::kKappa);
    double theta;
    if (guess >= 0.1f) {
        theta = guess;
    } else {
        const double pp = p;
        const double b = -56.5666 + 0.1973568 * pp - 0.0001705 * pp * pp + 5.98e-08 * pp * pp * pp;
        const double a = 0.3380093 * pp - 0.0002889 * pp * pp + 9.6e-08 * pp * pp * pp;
        const double t0 = b - (380.0 - te) * (b - a + 135.01805) * 0.012987013 + kC2K16;
        theta = t0 * pf;
    }
    auto limited = [te](double v) { return v > te ? te : v; };
    double theta3 = theta;
    for (int pass = 1; pass <= 21; ++pass) {
        const double t = theta / pf;
        const double y1 = theta * std::exp(2.5 * AMIXR(float(t), p) / t);
        const double t2 = 0.5 * (t + t * te / y1);
        const double theta2 = t2 * pf;
        const double y2 = theta2 * std::exp(2.5 * AMIXR(float(t2), p) / t2);
        if (std::fabs(y2 - y1) < 0.01 * tol) return float(limited(theta));
        const double denom = y2 * y2 - y1 * y1;
        if (denom == 0.0) return float(limited(theta));
        theta3 = theta + (theta2 - theta) * (te * te - y1 * y1) / denom;
        if (std::fabs(theta3 - theta) <= tol || std::fabs(theta2 - theta3) <= tol)
            return float(limited(theta3));
        theta = theta3;
    }
    return float(theta3);
}

// Temperature (deg C) on the moist adiabat thetaE (deg C) at p: steps of 10 K
// from 25 deg C toward thetaE, stepping back and dividing the step by ten
// whenever the error changes side, until EPT(T, T, p) lies within 0.1 of
// thetaE. A target it cannot reach (a missing value, a value below every
// moist adiabat) gives -9999.0 after a bounded number of steps.
float TMLAPS(float thetaE, float p) {
    constexpr int kMaxSteps = 400;
    double t = 25.0;
    double e = EPT(float(t), float(t), p);
    if (!std::isfinite(e)) return kNoValue;
    if (std::fabs(e - thetaE) < 0.1) return float(t);
    const bool firstWarm = thetaE < e;
    double step = firstWarm ? -10.0 : 10.0;
    for (int n = 0; n < kMaxSteps; ++n) {
        t += step;
        e = EPT(float(t), float(t), p);
        if (!std::isfinite(e) || t < -273.0) return kNoValue;
        if (std::fabs(e - thetaE) < 0.1) return float(t);
        const bool warm = thetaE < e;
        if (warm != firstWarm) {
            t -= step;
            step *= 0.1;
        }
    }
    return kNoValue;
}

}  // namespace kest
