// Convective energy, updraft and level diagnostics of a sounding: the energy
// deficit for free convection, the one-dimensional updraft profile and its
// maximum, the hail-size estimate, the heights where the D value changes
// sign, the freezing level and the cloud top of an updraft.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/log.h"
#include "core/physical_constants.h"
#include "soundings/sounding_indices.h"
#include "thermo/adiabats.h"
#include "thermo/thermo_functions.h"

namespace kest {

// Sums dz times the excess of O(convt, P[0]) over each layer's mean O, divided by that mean plus
// 273.15, up to the first level reaching it, then scales by kBuoyancyGravity; layers whose mean is
// not below it add nothing.
float SOUNDINGDEFICIT(const float* P, const float* Z, const float* T, float convt, int32_t N) {
    if (N < 1 || convt == kProfileMissing) return kProfileMissing;
    const float thetaC = O(convt, P[0]);
    int top = -1;
    for (int k = 0; k < N; ++k) {
        if (T[k] == kProfileMissing) continue;
        if (O(T[k], P[k]) >= thetaC) {
            top = k;
            break;
        }
    }
    // No level reaches it: returns 8888, after a log line.
    if (top < 0) {
        core::logLine(" Intersection of THETA and ENV not found");
        return 8888.0f;
    }
    // The levels up to the intersection, then mid-height levels inserted
    // until no gap exceeds a twenty-fifth of the layer (at most 200 levels).
    struct Level {
        float p, z, t;
    };
    std::vector<Level> lv;
    lv.reserve(kProfileLevels);
    for (int k = 0; k <= top; ++k)
        if (T[k] != kProfileMissing) lv.push_back({P[k], Z[k], T[k]});
    // If the intersection is the lowest kept level, lv has one entry and the result is 0.
    const float dz = 0.04f * (lv.back().z - lv.front().z);
    for (size_t k = 0; k + 1 < lv.size();) {
        // A gap splits until it is at most 4% of the depth, or until the list holds kProfileLevels
        // entries, which ends the refinement with wider gaps left.
        if (lv[k + 1].z - lv[k].z > dz && lv.size() < size_t(kProfileLevels)) {
            const Level& a = lv[k];
            const Level& b = lv[k + 1];
            const Level mid{0.5f * (a.p + b.p), 0.5f * (a.z + b.z), 0.5f * (a.t + b.t)};
            lv.insert(lv.begin() + long(k) + 1, mid);
        } else {
            ++k;
        }
    }
    double sum = 0.0;
    for (size_t k = 0; k + 1 < lv.size(); ++k) {
        const double thetaM = 0.5 * (double(O(lv[k].t, lv[k].p)) + O(lv[k + 1].t, lv[k + 1].p));
        if (thetaC > thetaM) sum += double(lv[k + 1].z - lv[k].z) * (thetaC - thetaM) / (thetaM + 273.15);
    }
    return float(core::kBuoyancyGravity * sum);
}

float SOUNDINGVVEL(float elP, const float* P, const float* Z, const float* T, float mixingRatio, int32_t N,
                   float* w) {
    if (N < 1) return kProfileMissing;
    const size_t n = size_t(N);
    std::vector<double> qc(n), theta(n), thetaES(n);
    for (int k = 0; k < N; ++k) {
        float t = T[k];
        qc[size_t(k)] = mixingRatio - W(t, P[k]);
        theta[size_t(k)] = THTA(T[k], P[k]);
        thetaES[size_t(k)] = TMCK(OS(T[k], P[k]));
    }
    w[0] = 0.0f;
    float vvmax = 0.0f;
    for (int k = 0; k + 1 < N; ++k) {
        const double dz = double(Z[k + 1]) - Z[k];
        const double thetaM = 0.5 * (theta[size_t(k)] + theta[size_t(k + 1)]);  // K
        const double thetaESM = 0.5 * (thetaES[size_t(k)] + thetaES[size_t(k + 1)]);
        // Buoyancy comes from the mean layer values, less a loading term from the two levels' qc.
        const double b = 0.67 * (thetaESM - thetaM) / thetaM - 0.000165 * (qc[size_t(k)] + qc[size_t(k + 1)]);
        // The squared speed grows by 19.6 times dz times b; a negative result stops the updraft at
        // 0, from which a later buoyant layer can start it again.
        const double w2 = double(w[k]) * w[k] + 19.6 * dz * b;
        w[k + 1] = w2 > 0.0 ? float(std::sqrt(w2)) : 0.0f;
        // Only levels at or below the EL pressure (all of them when elP is missing) count toward
        // the maximum, which starts at 0; w must hold N values.
        if ((elP == kProfileMissing || P[k + 1] >= elP) && w[k + 1] > vvmax) vvmax = w[k + 1];
    }
    return vvmax;
}

float SOUNDINGHAILSIZ(float vvmax) {
    // Quadratic in vvmax: 40 gives about 7.51.
    return vvmax == kProfileMissing ? kProfileMissing : 0.0046923044f * vvmax * vvmax;
}

// t = -5, td = -6 gives -3; t = 10, td = 5 gives -50, which is raised to the floor of -14.9.
float soundings::soundingDValue(float t, float td) { return std::max(-(t + 8.0f * (t - td)), -14.9f); }

void SOUNDINGDVALUE(float zsfc, const float* Z, const float* T, const float* TD, int32_t N, float* dvalz) {
    std::vector<float> d(size_t(std::max(N, 0)));
    std::vector<bool> ok(size_t(std::max(N, 0)));
    for (int k = 0; k < N; ++k) {
        ok[size_t(k)] = T[k] != kProfileMissing && TD[k] != kProfileMissing;
        d[size_t(k)] = ok[size_t(k)] ? soundings::soundingDValue(T[k], TD[k]) : 0.0f;
    }
    // Alternately finds the next level with d at or above 0 and the next with d below 0, skipping
    // levels with a missing T or TD and writing each found height above zsfc in turn.
    int found = 0;
    int i = 0;
    bool lookForPositive = true;
    while (i < N) {
        while (i < N && (!ok[size_t(i)] || (lookForPositive ? d[size_t(i)] < 0.0f : d[size_t(i)] >= 0.0f)))
            ++i;
        if (i >= N) break;
        float z = Z[i];
        // d = -2 at 1000 m and 3 at 1500 m put the zero at 1000 + 500 × 2 / 5 = 1200 m; with the
        // level below missing or equal, the level's own height is used.
        if (i > 0 && ok[size_t(i - 1)] && d[size_t(i)] != d[size_t(i - 1)])
            z = Z[i - 1] + (Z[i] - Z[i - 1]) * (0.0f - d[size_t(i - 1)]) / (d[size_t(i)] - d[size_t(i - 1)]);
        dvalz[found++] = z - zsfc;
        lookForPositive = !lookForPositive;
        ++i;
    }
}

void SOUNDINGFRZLEV(float zsfc, const float* P, const float* Z, const float* T, int32_t N, float& frzp,
                    float& frzlvl) {
    if (N < 1 || T[0] == kProfileMissing) return;
    // A surface at or below 0 gives the surface pressure and a height of 0; a missing surface
    // temperature, or no level at or below 0, leaves both outputs untouched.
    if (T[0] <= 0.0f) {
        frzp = P[0];
        frzlvl = 0.0f;
        return;
    }
    for (int a = 1; a < N; ++a) {
        if (T[a] == kProfileMissing || T[a] > 0.0f) continue;
        int b = a - 1;
        while (b > 0 && T[b] == kProfileMissing) --b;
        const float z = Z[b] + (Z[a] - Z[b]) * (0.0f - T[b]) / (T[a] - T[b]);
        frzp = Z[a] == Z[b] ? P[a] : P[b] + (P[a] - P[b]) * (z - Z[b]) / (Z[a] - Z[b]);
        frzlvl = z - zsfc;
        return;
    }
}

float SOUNDINGCTOP(const float* P, const float* Z, const float* w, float baseP, int32_t N) {
    int i = 0;
    while (i < N && P[i] > baseP) ++i;
    // Returns 88888 when the base is at or past the last level, and 99999 when w never drops below
    // 0.01 from there.
    if (i >= N - 1) return 88888.0f;
    for (int k = i; k < N; ++k)
        if (w[k] < 0.01f) return Z[k];
    return 99999.0f;
}

}  // namespace kest
