// A parcel analysis on virtual temperatures worked from textbook formulas,
// for checking the program's parcel against: the most unstable parcel of
// the lowest layers (the highest wet-bulb temperature by Normand's rule, in
// 1 hPa steps linear in p through the layers up to the one holding the level
// 150 hPa above the ground), the Bolton (1980) LCL, the dry ascent keeping
// the mixing ratio, the pseudo-adiabat by RK4 of its lapse rate (AMS
// glossary), Tv = T (1 + w/eps)/(1 + w) (Doswell and Rasmussen 1994), the
// environment's T and Td linear in ln p, and Rd (Tv_parcel - Tv_env) d ln p
// summed in 0.05 hPa steps: CAPE between the LFC and the EL, CIN the
// negative area below the LFC, and the top of the parcel: the pressure above
// the EL where the negative area reached from it uses up the CAPE.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace kest::test::virtual_parcel {

inline constexpr double kRd = 287.04, kCp = 1005.7, kLv = 2.501e6, kEps = 0.622;

inline double es(double tc) { return 6.112 * std::exp(17.67 * tc / (tc + 243.5)); }  // Bolton eq. 10, hPa
inline double ws(double tk, double p) {
    const double e = es(tk - 273.15);
    return kEps * e / (p - e);
}
inline double virtualT(double tk, double w) { return tk * (1.0 + w / kEps) / (1.0 + w); }

// Pseudo-adiabatic dT/dp (K/hPa) of saturated air at (p, T).
inline double moistLapse(double p, double t) {
    const double r = ws(t, p);
    return (kRd * t + kLv * r) / (p * (kCp + kLv * kLv * r * kEps / (kRd * t * t)));
}

struct Column {
    std::vector<double> p, t, td;  // hPa, deg C
    // Temperature and dew point at pp, linear in ln p between the levels.
    bool at(double pp, double& te, double& tde) const {
        for (size_t k = 0; k + 1 < p.size(); ++k)
            if (p[k] >= pp && pp >= p[k + 1]) {
                const double f = std::log(pp / p[k]) / std::log(p[k + 1] / p[k]);
                te = t[k] + f * (t[k + 1] - t[k]);
                tde = td[k] + f * (td[k + 1] - td[k]);
                return true;
            }
        return false;
    }
};

struct Analysis {
    double parcelP = 0, lclP = 0, lfcP = -1, elP = -1, cape = 0, cin = 0;
    double parcelT = 0, parcelTd = 0, lclT = 0;  // K
    double topP = -1;                            // -1: the CAPE is not used up inside the column
};

// The Bolton (1980) LCL (eq. 15, K) of a parcel at (p, T, Td K) and its
// pressure by Poisson with kappa 0.2854 (1 - 0.28 r).
inline void boltonLcl(double p, double T, double Td, double& tl, double& pl) {
    tl = 1.0 / (1.0 / (Td - 56.0) + std::log(T / Td) / 800.0) + 56.0;
    pl = p * std::pow(tl / T, 1.0 / (0.2854 * (1.0 - 0.28 * ws(Td, p))));
}

// The saturated parcel at (p0, t0 K) carried along the pseudo-adiabat to p1
// by RK4 steps of at most 1 hPa.
inline double moistAdiabat(double p0, double t0, double p1) {
    const int steps = std::max(1, int(std::ceil(std::fabs(p1 - p0))));
    const double d = (p1 - p0) / steps;
    double t = t0, p = p0;
    for (int i = 0; i < steps; ++i) {
        const double k1 = moistLapse(p, t), k2 = moistLapse(p + d / 2, t + d / 2 * k1),
                     k3 = moistLapse(p + d / 2, t + d / 2 * k2), k4 = moistLapse(p + d, t + d * k3);
        t += d / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
        p += d;
    }
    return t;
}

// Wet-bulb temperature (K) by Normand's rule: down the pseudo-adiabat from
// the LCL to the parcel's own pressure.
inline double wetBulb(double p, double tc, double tdc) {
    double tl, pl;
    boltonLcl(p, tc + 273.15, tdc + 273.15, tl, pl);
    return moistAdiabat(pl, tl, p);
}

inline Analysis analyse(const Column& c) {
    Analysis a;
    // The most unstable parcel: the highest wet-bulb temperature met in
    // 1 hPa steps (linear in p) through the layers from the ground up to the
    // one holding the level 150 hPa above it.
    double best = -1.0, pt = 0, ptd = 0;
    size_t top = 0;
    while (top < c.p.size() && !(c.p[top] < c.p[0] - 150.0)) ++top;
    const size_t layers = std::max<size_t>(2, top);
    for (size_t k = 0; k < layers && k + 1 < c.p.size(); ++k)
        for (int j = 0; j < 150; ++j) {
            const double pj = c.p[k] - j, f = (pj - c.p[k + 1]) / (c.p[k] - c.p[k + 1]);
            const double tj = c.t[k + 1] + f * (c.t[k] - c.t[k + 1]),
                         tdj = c.td[k + 1] + f * (c.td[k] - c.td[k + 1]);
            const double v = wetBulb(pj, tj, tdj);
            if (v > best) {
                best = v;
                a.parcelP = pj;
                pt = tj;
                ptd = tdj;
            }
            if (pj <= c.p[k + 1]) break;
        }
    // The dry ascent to the LCL keeps the mixing ratio.
    const double T0 = pt + 273.15, Td0 = ptd + 273.15, w0 = ws(Td0, a.parcelP);
    const double kappa = 0.2854 * (1.0 - 0.28 * w0);
    double tl;
    boltonLcl(a.parcelP, T0, Td0, tl, a.lclP);
    a.parcelT = T0;
    a.parcelTd = Td0;
    a.lclT = tl;
    // Buoyancy Tv_parcel - Tv_env from the parcel up in small steps.
    const double h = -0.05;
    std::vector<double> ps, bs;
    double tm = tl, pm = a.lclP;  // the saturated parcel, carried up by RK4 steps
    for (double pp = a.parcelP; pp > c.p.back(); pp += h) {
        double tvp;
        if (pp >= a.lclP) {
            tvp = virtualT(T0 * std::pow(pp / a.parcelP, kappa), w0);
        } else {
            const double d = pp - pm;
            const double k1 = moistLapse(pm, tm), k2 = moistLapse(pm + d / 2, tm + d / 2 * k1),
                         k3 = moistLapse(pm + d / 2, tm + d / 2 * k2), k4 = moistLapse(pm + d, tm + d * k3);
            tm += d / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
            pm = pp;
            tvp = virtualT(tm, ws(tm, pp));
        }
        double te, tde;
        if (!c.at(pp, te, tde)) break;
        ps.push_back(pp);
        bs.push_back(tvp - virtualT(te + 273.15, ws(tde + 273.15, pp)));
    }
    size_t lfc = 0, el = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
        if (lfc == 0 && ps[i] < a.lclP && bs[i] >= 0.0)
            lfc = i;
        else if (lfc != 0 && bs[i] < 0.0) {
            el = i;
            break;
        }
    }
    if (lfc == 0) return a;
    a.lfcP = ps[lfc];
    if (el != 0) a.elP = ps[el];
    for (size_t i = 0; i + 1 < ps.size(); ++i) {
        const double d = kRd * 0.5 * (bs[i] + bs[i + 1]) * std::log(ps[i] / ps[i + 1]);
        if (i < lfc)
            a.cin += std::min(d, 0.0);
        else if (el == 0 || i < el)
            a.cape += std::max(d, 0.0);
    }
    if (el == 0) return a;
    double left = a.cape;
    for (size_t i = el; i + 1 < ps.size(); ++i) {
        left += kRd * 0.5 * (bs[i] + bs[i + 1]) * std::log(ps[i] / ps[i + 1]);
        if (left <= 0.0) {
            a.topP = ps[i + 1];
            break;
        }
    }
    return a;
}

}  // namespace kest::test::virtual_parcel
