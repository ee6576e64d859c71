// Wet-bulb temperature by three methods.
#include <cmath>

#include "thermo/adiabats.h"
#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

// Stipanuk (1973): wet-bulb temperature (deg C). The parcel is lifted along
// its dry adiabat until the mixing-ratio line of its dew point is reached (the
// LCL, at most 10 passes of PI = PI 2^X), then brought down the saturated
// adiabat to p. T and Td above 200 are made Celsius (273.16) in place.
float TW(float& t, float& td, float p) {
    if (t > 200.0f) t = float(t - kC2K16);
    if (td > 200.0f) td = float(td - kC2K16);
    const float aw = W(td, p);
    // Theta and the OS value go on in kelvin: in Celsius a value of 120 or
    // more (theta above 393 K, ordinary in the stratosphere) would be taken
    // for kelvin by the next routine's scale test.
    const float ao = float(double(O(t, p)) + kC2K16);
    double pi = p;
    for (int pass = 0; pass < 10; ++pass) {
        const double x = 0.02 * (double(TMR(aw, float(pi))) - TDA(ao, float(pi)));
        if (std::fabs(x) < 0.01) break;
        pi *= std::pow(2.0, x);
    }
    const float ti = TDA(ao, float(pi));
    return TSA(float(double(OS(ti, float(pi))) + kC2K16), p);
}

// Wet-bulb potential temperature as the parcel choice ranks parcels:
// TSA(OS(TW(T, Td, p), p), p) (deg C). T and Td above 200 are made Celsius
// (273.16) in place.
float OW(float& t, float& td, float p) {
    if (t > 200.0f) t = float(t - kC2K16);
    if (td > 200.0f) td = float(td - kC2K16);
    float tc = t, tdc = td;
    return TSA(float(double(OS(TW(tc, tdc, p), p)) + kC2K16), p);
}

// Psychrometric wet-bulb temperature (K): solves (T - Tw) A = es(Tw) - es(Td),
// A = 0.0006355 p (hPa/K), es from ln es = 26.66082 - 6106.396/x - 0.009137902 x
// (hPa), by at most 10 Newton steps. T, Td in K.
float MYTW(float t, float td, float p) {
    const double tk = t;
    double tdk = td;
    if (tdk >= tk) return float(0.5 * (tk + tdk));
    if (tk < 100.0) return t;
    auto lnEs = [](double x) { return 26.66082 - 6106.396 / x - 0.009137902 * x; };
    if (lnEs(tk) > 10.0) return float(0.5 * (tk + tdk));
    if (lnEs(tdk) < -50.0) tdk += 10.0;
    const double a = 0.0006355 * p;
    const double esT = std::exp(lnEs(tk)), esTd = std::exp(lnEs(tdk));
    const double s = (esT - esTd) / (tk - tdk);
    if (a + s == 0.0) return kNoValue;
    double tw = (a * tk + s * tdk) / (a + s);
    for (int step = 0; step < 10; ++step) {
        const double l = lnEs(tw);
        if (l < -50.0 || l > 10.0) break;
        const double esTw = std::exp(l);
        const double f = (tk - tw) * a + esTd - esTw;
        if (std::fabs(f / esTw) < 1.0e-5) break;
        const double df = (0.009137902 - 6106.396 / (tw * tw)) * esTw - a;
        if (df == 0.0) break;
        tw -= f / df;
    }
    return float(tw);
}

}  // namespace kest
