// Pressure and height in the standard atmosphere.
#include <cmath>

#include "thermo/profile_utilities.h"
#include "thermo/thermo_constants.h"

namespace kest {
using namespace thermo;

// Standard atmosphere (US 1976): below 11 km the troposphere with lapse rate
// 6.5 K/km from 288.15 K, p = 1013.2 (1 - 2.2569446e-5 z)^5.256; above it the
// isothermal layer at 216.65 K, p = 226.0971 10^(0.75342464 - 6.849315e-5 z).
// z in m; hPa out; -9999.0 above 99998 m.
float ZTOPSA(float z) {
    if (z > 99998.0f) return kNoValue;
    if (z < 11000.0f) return float(1013.2 * std::pow(1.0 - 2.2569446e-05 * z, 5.256));
    return float(226.0971 * std::pow(10.0, 0.75342464 - 6.849315e-05 * z));
}

// Inverse of ZTOPSA by fixed-point steps z += (ZTOPSA(z)/p - 1) H with
// H = 6000 + 2.6 p, from z = ln(1012/p)(0.65 H + 3010). m out; -9999.0 for
// p <= 0 and when 19 passes do not bring the step below 1e-6.
float PSATOZ(float p) {
    if (!(p > 0.0f)) return kNoValue;
    const double h = 6000.0 + 2.6000001 * p;
    double z = std::log(1012.0 / p) * (0.65 * h + 3010.0);
    for (int pass = 1; pass <= 20; ++pass) {
        const double d = double(ZTOPSA(float(z))) / p - 1.0;
        z += d * h;
        if (pass == 20) return kNoValue;
        if (std::fabs(d) <= 1.0e-6) return float(z);
    }
    return kNoValue;
}

}  // namespace kest
