// Mixing ratio in five variants and the temperature of a mixing-ratio line.
#include <cmath>

#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

// w = eps e/(p - e) (g/kg) with eps = 621.97 g/kg; e = VP(T, ice) with the
// enhancement factor (1 + 5e-7 p); ice below 0 deg C.
// T above 120 made Celsius (273.16); p in hPa.
float AMIXR(float t, float p) {
    const float tc = float(toCelsiusAbove(t));
    const int ice = tc < 0.0f ? -1 : 1;
    const double e = double(VP(tc, ice)) * (1.0 + 5.0e-7 * p);
    if (p - e == 0.0) return kNoValue;
    return float(621.97 * e / (p - e));
}

// Tetens vapour pressure with the enhancement factor
// F = 1 + 4.5e-6 p + 0.0014 (0.02 (T + 7500/p) - 0.25)^2; w = 1000 eps e/(p - e).
// Pressure first; T above 120 made Celsius (273.16), the test applied again
// before the exponential. g/kg.
float APXMIXR(float p, float t) {
    if (p == 0.0f) return kNoValue;
    double tc = toCelsiusAbove(t);
    const double f = 1.0 + 4.5e-6 * p + 0.0014 * std::pow(0.02 * (tc + 7500.0 / p) - 0.25, 2);
    tc = toCelsiusAbove(tc);
    if (tc + 237.3 == 0.0) return kNoValue;
    const double e = 6.1078 * f * std::exp(17.26939 * tc / (tc + 237.3));
    if (p - e == 0.0) return kNoValue;
    return float(1000.0 * 0.62197 * e / (p - e));
}

// Bolton (1980) eq. 10 vapour pressure times the enhancement factor
// 1.0006223 + 3.777778e-6 p; w = 0.62197 e/(p - e) in kg/kg.
// Td above 120 is made Celsius (273.16) and written back.
float DPMIXR(float& td, float p) {
    if (td > 120.0f) td = float(td - kC2K16);
    const double t = td;
    if (t + 243.5 == 0.0) return kNoValue;
    const double e = 6.112 * std::exp(17.67 * t / (t + 243.5)) * (1.0006223 + 3.777778e-6 * p);
    if (p - e == 0.0) return kNoValue;
    return float(0.62197 * e / (p - e));
}

// w = 1000 Rd/Rv e/(p - e) with Rd = 287.0586, Rv = 461.525 (g/kg);
// e = VP(Td, ice). Td below 120 made kelvin (273.16).
float DMIXR(float td, float p, int ice) {
    const float tdk = float(toKelvinBelow(td));
    const double e = VP(tdk, ice);
    if (p - e == 0.0) return kNoValue;
    return float(621.9784357212612 * e / (p - e));
}

// Stipanuk (1973), Algorithms for generating a skew-T log p diagram:
// w = 622 es/(p - es) with es as ESAT (g/kg).
// T above 200 is made Celsius (273.16) and written back; then below 120 kelvin.
float W(float& t, float p) {
    if (t > 200.0f) t = float(t - kC2K16);
    const double es = ESAT(float(toKelvinBelow(t)));
    if (p - es == 0.0) return kNoValue;
    return float(622.0 * es / (p - es));
}

// Stipanuk (1973): temperature (deg C) on the mixing-ratio line w (g/kg) at p:
// X = log10(w p/(w + 622));
// T = 10^(0.049864646 X + 2.4082966) - 280.23474 + 38.9114 (10^(0.0915 X) - 1.2035)^2.
float TMR(float w, float p) {
    if (w <= 0.0f || p <= 0.0f) return kNoValue;
    const double x = std::log10(double(w) * p / (w + 622.0));
    const double q = std::pow(10.0, 0.0915 * x) - 1.2035;
    return float(std::pow(10.0, 0.049864646 * x + 2.4082966) - 280.23474 + 38.9114 * q * q);
}

}  // namespace kest
