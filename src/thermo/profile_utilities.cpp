// Profile search and interpolation and the maximum parcel level.
#include "thermo/profile_utilities.h"
#include "core/physical_constants.h"
#include "thermo/poisson.h"
#include "thermo/saturated_adiabat.h"

#include <cmath>
#include <vector>

#include "core/log.h"
#include "thermo/adiabats.h"
#include "thermo/parcel_energy.h"
#include "thermo/pseudo_adiabat.h"
#include "thermo/thermo_constants.h"

namespace kest {
using namespace thermo;

float EMPL(const float* p, const float* z, const float* t, int n, float os, float p0, float t0, float z0,
           float e0, const VirtualParcel* vp) {
    // The first level at or above p0.
    int k = 0;
    for (int i = 1; i <= n; ++i) {
        if (p[i - 1] <= p0) {
            k = i;
            break;
        }
    }
    if (k == 0) {
        // Nothing of the profile lies above the start: the energy cannot be
        // used up inside it. (No index of an earlier call is reused.)
        core::logLine(" SZARBAN A HAZA!!!!!!!!!!!!!!");
        return kGridMissing;
    }
    // Work profile: the start, then the levels above it, refined so that no
    // layer is deeper than a twenty-fifth of the column.
    int m = n - k + 2;
    const int capacity = m + 128;
    std::vector<float> wp(static_cast<size_t>(capacity)), wz(wp.size()), wt(wp.size());
    wp[0] = p0;
    wz[0] = z0;
    wt[0] = t0;
    for (int i = k; i <= n; ++i) {
        wp[size_t(i - k + 1)] = p[i - 1];
        wz[size_t(i - k + 1)] = z[i - 1];
        wt[size_t(i - k + 1)] = t[i - 1];
    }
    if (vp) {  // inserted levels at pressures linear in ln p, as height goes
        for (int j = 0; j < m; ++j) wp[size_t(j)] = wp[size_t(j)] > 0.0f ? std::log(wp[size_t(j)]) : -1.0e30f;
    }
    INTPOS((z[n - 1] - z0) * 0.04f, wz.data(), wp.data(), wt.data(), m, capacity);
    if (vp) {
        for (int j = 0; j < m; ++j) wp[size_t(j)] = wp[size_t(j)] > -1.0e29f ? std::exp(wp[size_t(j)]) : 0.0f;
    }
    // Buoyancy in potential temperature: parcel on its saturated adiabat, or
    // the virtual temperature of the parcel on its pseudo-adiabat.
    double sum = 0.0;
    thermo::SaturatedAdiabat parcel(os);
    thermo::PseudoAdiabat pseudo(vp ? vp->lclP : 0.0f, vp ? vp->lclT : 0.0f);
    auto parcelAt = [&](float pp) {
        return vp ? virtualOfSaturated(pseudo.temperatureAt(pp), pp) : parcel.temperatureAt(pp);
    };
    const PoissonAt start(wp[0]);
    double thP0 = start.theta(parcelAt(wp[0]));
    double thE0 = start.theta(wt[0]);
    for (int j = 1; j < m; ++j) {
        const PoissonAt level(wp[size_t(j)]);
        const double thP1 = level.theta(parcelAt(wp[size_t(j)]));
        const double thE1 = level.theta(wt[size_t(j)]);
        const double mp = 0.5 * (thP0 + thP1), me = 0.5 * (thE0 + thE1);
        sum +=
            core::kGravityTwoPlaces * (double(wz[size_t(j)]) - wz[size_t(j - 1)]) * (mp - me) / (me + kC2K15);
        if (sum + e0 <= 0.0) return float(0.5 * (double(wz[size_t(j - 1)]) + wz[size_t(j)]));
        thP0 = thP1;
        thE0 = thE1;
    }
    return kGridMissing;
}

float HCOUNT(const float* p, const float* x, int n, float pp) {
    if (pp <= 0.0f) return kNoHeight;
    for (int i = 1; i <= n - 1; ++i) {
        if (p[i - 1] >= pp && pp > p[i]) {
            if (p[i] <= 0.0f) return kNoHeight;
            const double lp = std::log(double(pp)), l1 = std::log(double(p[i - 1])),
                         l2 = std::log(double(p[i]));
            return float(x[i - 1] + (lp - l1) * (double(x[i]) - x[i - 1]) / (l2 - l1));
        }
    }
    return kNoHeight;
}

int PFIND(float pp, const float* p, int n) {
    if (n < 1 || pp > p[0]) return 1;
    for (int i = 1; i <= n - 1; ++i)
        if (p[i] < pp) return i;
    return n;
}

float INTERP(float y1, float y2, float x1, float x, float x2) {
    if (x2 == x1) return kNoValue;
    return float(y1 + (double(y2) - y1) * (double(x) - x1) / (double(x2) - x1));
}

float INTERP1(float y1, float y2, float x1, float x, float x2) { return INTERP(y1, y2, x1, x, x2); }

float POW(float x, float y) { return std::pow(x, y); }

}  // namespace kest
