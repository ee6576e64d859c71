// An independent pseudo-adiabatic parcel for the index checks: Bolton (1980)
// eq. 10 vapour pressure and eq. 15 condensation level, Poisson to it, then
// the AMS glossary pseudo-adiabatic lapse rate integrated with RK4.
#pragma once
#include <cmath>

namespace kest::test {

// Saturation vapour pressure (hPa) over water, T in deg C (Bolton eq. 10).
inline double esBolton(double tc) { return 6.112 * std::exp(17.67 * tc / (tc + 243.5)); }

// The temperature (deg C) at p of a parcel lifted from p0 with temperature t0
// and dew point td0 (deg C).
inline double referenceParcelAt(double p0, double t0, double td0, double p) {
    const double T = t0 + 273.15, Td = td0 + 273.15;
    const double TL = 1.0 / (1.0 / (Td - 56.0) + std::log(T / Td) / 800.0) + 56.0;
    const double pL = p0 * std::pow(TL / T, 1.0 / 0.2857);
    if (pL <= p) return T * std::pow(p / p0, 0.2857) - 273.15;
    auto dTdp = [](double pp, double t) {
        const double Rd = 287.04, cp = 1005.7, L = 2.501e6, eps = 0.622;
        const double es = esBolton(t - 273.15), rs = eps * es / (pp - es);
        return (Rd * t + L * rs) / (pp * (cp + L * L * rs * eps / (Rd * t * t)));
    };
    double t = TL, pp = pL;
    const int steps = 2000;
    const double h = (p - pL) / steps;
    for (int i = 0; i < steps; ++i) {
        const double k1 = dTdp(pp, t), k2 = dTdp(pp + h / 2, t + h / 2 * k1),
                     k3 = dTdp(pp + h / 2, t + h / 2 * k2), k4 = dTdp(pp + h, t + h * k3);
        t += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
        pp += h;
    }
    return t - 273.15;
}

}  // namespace kest::test
