// Dry potential temperature (Poisson's equation) in the variants the system's
// callers are bound to, and its inverses.
#include <cmath>

#include "core/physical_constants.h"
#include "thermo/adiabats.h"
#include "thermo/poisson.h"
#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

namespace {
// The pressure factor of the previous call of THETAK and of TEMPK: a whole
// isobaric grid then costs one power evaluation.
struct KeptFactor {
    float p;
    double factor;
};
KeptFactor thetakKept{9999999.0f, 0.0};
KeptFactor tempkKept{0.0f, 0.0};
}  // namespace

// Poisson: theta = T (1000/p)^0.2857143 (K); T add-below-120 (273.16).
float THETAK(float t, float p) {
    if (p <= 0.0f) return kNoValue;
    if (p != thetakKept.p) thetakKept = {p, std::pow(1000.0 / p, core::kKappa)};
    return float(toKelvinBelow(t) * thetakKept.factor);
}

// Poisson: theta = (T + 273.15)(1000/p)^0.2857143 (K); T in deg C.
float THTA(float t, float p) {
    if (p <= 0.0f) return kNoValue;
    return float((double(t) + kC2K15) * std::pow(1000.0 / p, core::kKappa));
}

// Poisson with kappa 0.286: TK (1000/p)^0.286 - 273.16 (deg C); T add-below-120.
float O(float t, float p) { return PoissonAt(p).theta(t); }

// Poisson to p0 with kappa = Rd/cp = 2/7: TK (p0/p)^kappa - 273.15 (deg C);
// T below 120 gets 273.15.
float THETAFNC(float p, float t, float p0) {
    if (p <= 0.0f) return kNoValue;
    return float(toKelvinBelow(t, 120.0, kC2K15) * std::pow(double(p0) / p, 2.0 / 7.0) - kC2K15);
}

// Inverse Poisson: T = theta (p/1000)^0.2857143 (K); theta add-below-120.
float TEMPK(float theta, float p) {
    if (p != tempkKept.p) tempkKept = {p, std::pow(0.001 * p, core::kKappa)};
    return float(toKelvinBelow(theta) * tempkKept.factor);
}

// Inverse Poisson for the pressure: 1000 (T/theta)^3.5 (hPa); each argument
// add-below-120.
float TH2PRS(float theta, float t) {
    const double th = toKelvinBelow(theta);
    if (th == 0.0) return kNoValue;
    return float(1000.0 * std::pow(toKelvinBelow(t) / th, 3.5));
}

// Temperature on the dry adiabat theta at p with kappa 0.286:
// thetaK (p/1000)^0.286 - 273.16 (deg C); theta add-below-120.
float TDA(float theta, float p) { return float(toKelvinBelow(theta) * std::pow(0.001 * p, 0.286) - kC2K16); }

// Bolton (1980) eq. 7: theta = T (1000/p)^(0.2854 - 7.9912e-5 w) (K), the
// mixing ratio w = 1000 Rd/Rv e/(p - e) (g/kg) from e = VP(Td, ice).
// T in K (no test), Td add-below-120.
float POTTEMP(float t, float td, float p, int ice) {
    if (p <= 0.0f) return kNoValue;
    const double e = VP(float(toKelvinBelow(td)), ice);
    if (p - e == 0.0) return kNoValue;
    const double w = 621.9784357212612 * e / (p - e);
    return float(double(t) * std::pow(1000.0 / double(p), 0.2854 - 7.9912e-05 * w));
}

}  // namespace kest
