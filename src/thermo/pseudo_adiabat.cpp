// The pseudo-adiabat of a saturated parcel by RK4 integration of its lapse rate.
#include "thermo/pseudo_adiabat.h"

#include <algorithm>
#include <cmath>

#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest::thermo {
namespace {
constexpr double kRd = 287.04, kCpd = 1005.7, kLv = 2.501e6, kEps = 0.62197;
constexpr double kPressureStep = 2.0;  // hPa

// dT/dp (K/hPa) of saturated air at (p hPa, t K).
double lapse(double p, double t) {
    const double e = VP(float(t - kC2K15), 1);
    const double rs = kEps * e / (p - e);
    return (kRd * t + kLv * rs) / (p * (kCpd + kLv * kLv * rs * kEps / (kRd * t * t)));
}
}  // namespace

PseudoAdiabat::PseudoAdiabat(float p0, float t0)
    : p0_(p0), t0_(double(t0) + kC2K15), pLast_(p0), tLast_(double(t0) + kC2K15) {}

float PseudoAdiabat::temperatureAt(float pTarget) {
    const double p = pTarget;
    if (!(p > 0.0) || !(p0_ > 0.0) || !std::isfinite(t0_)) return kNoValue;
    // From the nearer of the start and the last point reached.
    if (std::fabs(p - p0_) < std::fabs(p - pLast_)) {
        pLast_ = p0_;
        tLast_ = t0_;
    }
    const int steps = std::max(1, int(std::ceil(std::fabs(p - pLast_) / kPressureStep)));
    const double h = (p - pLast_) / steps;
    double t = tLast_, pp = pLast_;
    for (int i = 0; i < steps && h != 0.0; ++i) {
        const double k1 = lapse(pp, t), k2 = lapse(pp + h / 2, t + h / 2 * k1),
                     k3 = lapse(pp + h / 2, t + h / 2 * k2), k4 = lapse(pp + h, t + h * k3);
        t += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
        pp += h;
    }
    pLast_ = p;
    tLast_ = t;
    return float(t - kC2K15);
}

}  // namespace kest::thermo
