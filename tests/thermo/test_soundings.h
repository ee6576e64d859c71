// The test soundings of the parcel engine, bottom up (pressure hPa, T and Td
// deg C), with heights in hydrostatic balance. The loaded gun and the
// dry-adiabatic column are also those of tools/gen_thermo_reference.ncl.
#pragma once
#include <cmath>
#include <utility>
#include <vector>

#include "thermo/parcel_engine.h"
#include "thermo/reference_formulas.h"

namespace kest::test {

// A sounding, bottom up; heights hydrostatic from z0 (Rd Tmean/g ln(p1/p2)).
struct Sounding {
    std::vector<float> p, t, td, z;
    Sounding(std::vector<float> p_, std::vector<float> t_, std::vector<float> td_, double z0 = 0.0)
        : p(std::move(p_)), t(std::move(t_)), td(std::move(td_)), z(p.size()) {
        z[0] = float(z0);
        for (size_t i = 1; i < p.size(); ++i) {
            const double tm = 0.5 * (t[i - 1] + t[i]) + 273.15;
            z[i] = float(z[i - 1] + ref::kRd * tm / ref::kG * std::log(double(p[i - 1]) / p[i]));
        }
    }
    int n() const { return int(p.size()); }
    // Environment temperature (K) at pp, linear in ln p.
    double envT(double pp) const {
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            if (p[i] >= pp && pp >= p[i + 1]) {
                const double f = std::log(pp / p[i]) / std::log(double(p[i + 1]) / p[i]);
                return t[i] + f * (double(t[i + 1]) - t[i]) + 273.15;
            }
        }
        return NAN;
    }
    int run(int selector, ParcelResultSet& r, int agl = 0, int level = 1) {
        return CALCCONVECT(selector, agl, p.data(), t.data(), td.data(), z.data(), n(), level, r);
    }
};

// The classic loaded gun: a warm moist boundary layer under a capping
// inversion from 875 to 825 hPa, a steep lapse rate aloft, the tropopause at
// 200 hPa and an isothermal stratosphere above.
inline Sounding loadedGun(double z0 = 0.0) {
    return Sounding(
        {1000, 975, 950, 925, 900, 875, 850, 825, 800, 750, 700, 650, 600,
         550,  500, 450, 400, 350, 300, 250, 200, 175, 150, 125, 100},
        {30,    27.8f,  25.6f,  23.4f,  21.2f,  21.0f,  22.0f,  23.0f,  21.0f,  16.0f,  11.0f,  6.0f,  0.5f,
         -5.0f, -11.0f, -17.5f, -25.0f, -33.5f, -43.0f, -52.0f, -57.0f, -57.0f, -57.0f, -57.0f, -57.0f},
        {22,  21.5f, 21,  20.5f, 20,  15,  5,   0,   -5,  -8,  -12, -16, -20,
         -25, -30,   -35, -40,   -45, -50, -60, -70, -75, -80, -85, -90},
        z0);
}

// A dry-adiabatic column (theta 303.16 K) with a 25 K dew-point depression.
inline Sounding dryAdiabaticColumn() {
    std::vector<float> p, t, td;
    for (float pp :
         {1000, 950, 900, 850, 800, 750, 700, 650, 600, 550, 500, 450, 400, 350, 300, 250, 200, 150, 100}) {
        p.push_back(pp);
        t.push_back(float(303.16 * std::pow(pp / 1000.0, 0.286) - 273.16));
        td.push_back(t.back() - 25.0f);
    }
    return Sounding(p, t, td);
}

// A saturated column: 20 C at 1000 hPa under a saturated inversion to 22 C
// at 990 hPa, then the pseudo-adiabat through that point. The surface
// parcel, saturated at once, stays about 2 K colder all the way up.
inline Sounding saturatedColumn() {
    std::vector<float> p = {1000.0f, 990.0f}, t = {20.0f, 22.0f};
    for (int pp = 950; pp >= 200; pp -= 50) {
        p.push_back(float(pp));
        t.push_back(float(ref::moistAdiabat(990.0, 295.15, pp) - 273.15));
    }
    return Sounding(p, t, t);
}

// Dry air under a deep warm layer: no level of free convection.
inline Sounding noLfcSounding() {
    std::vector<float> p, t, td;
    for (int pp = 1000; pp >= 100; pp -= 50) {
        p.push_back(float(pp));
        t.push_back(pp >= 500 ? 10.0f : 10.0f - 0.005f * (500 - pp));
        td.push_back(t.back() - 20.0f);
    }
    return Sounding(p, t, td);
}

}  // namespace kest::test
