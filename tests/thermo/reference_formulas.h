// Independent reference formulas for the thermodynamic tests. None of these
// calls the library: each is the published formula written out here, so that
// the library is checked against a second, separate computation.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>

namespace kest::ref {

inline constexpr double kRd = 287.04;     // J/(kg K), dry air
inline constexpr double kCp = 1005.7;     // J/(kg K)
inline constexpr double kEps = 0.622;     // Rd/Rv
inline constexpr double kG = 9.80665;     // m/s2
inline constexpr double kKappa = 0.2857;  // Rd/cp

// Goff and Gratch (1946), Smithsonian Meteorological Tables (List 1951):
// saturation vapour pressure (hPa) over plane water, steam point 373.16 K.
inline double goffGratchWater(double tk) {
    const double ts = 373.16;
    const double l = -7.90298 * (ts / tk - 1.0) + 5.02808 * std::log10(ts / tk) -
                     1.3816e-7 * (std::pow(10.0, 11.344 * (1.0 - tk / ts)) - 1.0) +
                     8.1328e-3 * (std::pow(10.0, -3.49149 * (ts / tk - 1.0)) - 1.0) + std::log10(1013.246);
    return std::pow(10.0, l);
}

// Goff and Gratch (1946): saturation vapour pressure (hPa) over ice.
inline double goffGratchIce(double tk) {
    const double t0 = 273.16;
    const double l = -9.09718 * (t0 / tk - 1.0) - 3.56654 * std::log10(t0 / tk) + 0.876793 * (1.0 - tk / t0) +
                     std::log10(6.1071);
    return std::pow(10.0, l);
}

// Mixing ratio (g/kg) of vapour pressure e at p (hPa): 1000 eps e/(p - e).
inline double mixingRatio(double e, double p, double eps = 0.62197) { return 1000.0 * eps * e / (p - e); }

// Root of f on [a, b] by bisection (f(a), f(b) of opposite sign).
inline double bisect(const std::function<double(double)>& f, double a, double b) {
    double fa = f(a);
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (a + b), fm = f(m);
        if ((fm < 0) == (fa < 0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// Dew point (K) of vapour pressure e (hPa) over water, Goff-Gratch inverted.
inline double dewPointGG(double e) {
    return bisect([e](double t) { return goffGratchWater(t) - e; }, 150.0, 400.0);
}

// Bolton (1980) eq. 21: LCL temperature (K) from T (K) and vapour pressure e (hPa).
inline double boltonLclFromE(double tk, double e) {
    return 2840.0 / (3.5 * std::log(tk) - std::log(e) - 4.805) + 55.0;
}

// Bolton (1980) eq. 43 equivalent potential temperature (K), T, Td in K,
// p in hPa, with e by Bolton eq. 10 and TL by eq. 21.
inline double boltonThetaE(double tk, double tdk, double p) {
    const double tdc = tdk - 273.15;
    const double e = 6.112 * std::exp(17.67 * tdc / (tdc + 243.5));
    const double r = mixingRatio(e, p, 0.622);
    const double tl = boltonLclFromE(tk, e);
    return tk * std::pow(1000.0 / p, 0.2854 * (1.0 - 0.00028 * r)) *
           std::exp((3.376 / tl - 0.00254) * r * (1.0 + 0.00081 * r));
}

// Pseudo-adiabatic lapse rate dT/dp (K/hPa), AMS Glossary of Meteorology:
// dT/dp = (Rd T + L r)/(p (cp + L^2 r eps/(Rd T^2))), r = eps e/(p - e),
// e over water by Goff-Gratch, L = 2.501e6 - 2370 Tc.
inline double pseudoAdiabaticDTdp(double tk, double p) {
    const double e = goffGratchWater(tk);
    const double r = kEps * e / (p - e);
    const double l = 2.501e6 - 2370.0 * (tk - 273.15);
    return (kRd * tk + l * r) / (p * (kCp + l * l * r * kEps / (kRd * tk * tk)));
}

// Temperature (K) at p1 on the pseudo-adiabat through (p0, t0), by fourth-order
// Runge-Kutta steps of at most 1 hPa.
inline double moistAdiabat(double p0, double t0, double p1) {
    const int steps = std::max(1, int(std::ceil(std::fabs(p1 - p0))));
    const double h = (p1 - p0) / steps;
    double t = t0, p = p0;
    for (int i = 0; i < steps; ++i) {
        const double k1 = pseudoAdiabaticDTdp(t, p);
        const double k2 = pseudoAdiabaticDTdp(t + 0.5 * h * k1, p + 0.5 * h);
        const double k3 = pseudoAdiabaticDTdp(t + 0.5 * h * k2, p + 0.5 * h);
        const double k4 = pseudoAdiabaticDTdp(t + h * k3, p + h);
        t += h / 6.0 * (k1 + 2 * k2 + 2 * k3 + k4);
        p += h;
    }
    return t;
}

// Poisson: temperature (K) at p on the dry adiabat theta (K), exponent kappa.
inline double dryAdiabat(double theta, double p, double kappa = kKappa) {
    return theta * std::pow(p / 1000.0, kappa);
}

// One line of a reference table: what was computed, the value the library
// gave, the reference value and the tolerance.
struct Check {
    std::string what;
    double got, want, tol;
};

inline void expectTable(std::initializer_list<Check> checks) {
    for (const auto& c : checks) EXPECT_NEAR(c.got, c.want, c.tol) << c.what;
}

}  // namespace kest::ref
