// Stability indices of a sounding: K index (George 1960), Vertical, Cross
// and Total Totals (Miller 1972), Showalter index (Showalter 1953) and SWEAT
// (Miller 1972). The lower reference level is 850 hPa for a sounding whose
// first level lies at 900 hPa or more, 800 hPa for one starting between 800
// and 900 hPa; a sounding starting above 800 hPa gets none of them. Values at
// a standard pressure are interpolated linearly in ln p.
#include <algorithm>
#include <cmath>

#include "gridmath/wind_direction.h"
#include "soundings/sounding_indices.h"
#include "soundings/sounding_profile_math.h"
#include "thermo/adiabats.h"
#include "thermo/parcel_engine.h"
#include "thermo/pseudo_adiabat.h"

namespace kest {
namespace {

float lowerReference(const float* P) { return P[0] >= 900.0f ? 850.0f : 800.0f; }

}  // namespace

namespace soundings {

float valueAtPressure(const float* P, const float* Y, int32_t N, float p) {
    if (N < 1 || !(p > 0.0f)) return kProfileMissing;
    if (p >= P[0]) return p == P[0] ? Y[0] : kProfileMissing;
    int c = 1;
    while (c < N && P[c] > p) ++c;
    if (c >= N) return kProfileMissing;
    if (P[c] == p) return Y[c];
    if (Y[c - 1] == kProfileMissing || Y[c] == kProfileMissing || !(P[c] > 0.0f) || P[c - 1] == P[c])
        return kProfileMissing;
    const double f = (std::log(double(p)) - std::log(double(P[c - 1]))) /
                     (std::log(double(P[c])) - std::log(double(P[c - 1])));
    return float(Y[c - 1] + (double(Y[c]) - Y[c - 1]) * f);
}

namespace {

// A parcel from (p0, t0, td0) lifted to p: up the dry adiabat to its LCL,
// then along the moist ascent `moist`(LCL pressure, LCL temperature, p).
template <class MoistAscent>
float liftToPressure(float p0, float t0, float td0, float p, MoistAscent moist) {
    if (t0 == kProfileMissing || td0 == kProfileMissing || !(p0 > 0.0f)) return kProfileMissing;
    float t = t0, lclP = 0.0f, lclT = 0.0f, lclZ = 0.0f;
    DRYLIFT(p0, t, td0, -1, lclP, lclT, lclZ);
    if (lclP == kProfileMissing || !(lclP > 0.0f)) return kProfileMissing;
    if (lclP <= p) return TDA(O(t, p0), p);  // still unsaturated at p: the dry adiabat
    return moist(lclP, lclT, p);
}

}  // namespace

float liftedParcelTemperature(float p0, float t0, float td0, float p) {
    return liftToPressure(p0, t0, td0, p,
                          [](float lclP, float lclT, float to) { return WETLIFT(lclP, lclT, to); });
}

float parcelCurveTemperature(float p0, float t0, float td0, float p) {
    return liftToPressure(p0, t0, td0, p, [](float lclP, float lclT, float to) {
        return thermo::PseudoAdiabat(lclP, lclT).temperatureAt(to);
    });
}

}  // namespace soundings

using soundings::valueAtPressure;

void SOUNDINGK(const float* P, const float* T, const float* TD, int32_t N, float& kindex) {
    kindex = kProfileMissing;
    if (N < 1 || P[0] < 800.0f || P[N - 1] > 500.0f) return;
    const float pl = lowerReference(P);
    const float v[5] = {valueAtPressure(P, T, N, pl), valueAtPressure(P, TD, N, pl),
                        valueAtPressure(P, T, N, 500.0f), valueAtPressure(P, T, N, 700.0f),
                        valueAtPressure(P, TD, N, 700.0f)};
    for (float x : v)
        if (x == kProfileMissing) return;
    kindex = v[0] + v[1] - v[2] - (v[3] - v[4]);
}

void SOUNDINGTOTALS(const float* P, const float* T, const float* TD, int32_t N, float& total, float& cross,
                    float& vertical) {
    total = cross = vertical = kProfileMissing;
    if (N < 1 || P[0] < 800.0f) return;
    const float pl = lowerReference(P);
    const float tl = valueAtPressure(P, T, N, pl), tdl = valueAtPressure(P, TD, N, pl);
    const float t5 = valueAtPressure(P, T, N, 500.0f);
    if (tl == kProfileMissing || tdl == kProfileMissing || t5 == kProfileMissing) return;
    vertical = tl - t5;
    cross = tdl - t5;
    total = vertical + cross;
}

void SOUNDINGSHOWAL(const float* P, const float* T, const float* TD, int32_t N, float& showalter) {
    showalter = kProfileMissing;
    if (N < 1 || P[0] < 800.0f) return;
    const float pl = lowerReference(P);
    const float tl = valueAtPressure(P, T, N, pl), tdl = valueAtPressure(P, TD, N, pl);
    const float t5 = valueAtPressure(P, T, N, 500.0f);
    const float parcel = soundings::liftedParcelTemperature(pl, tl, tdl, 500.0f);
    if (t5 == kProfileMissing || parcel == kProfileMissing) return;
    showalter = t5 - parcel;
}

void SOUNDINGSWEAT(const float* P, const float* T, const float* TD, int32_t N, const float* PW,
                   const float* U, const float* V, int32_t K, float& sweat) {
    sweat = kProfileMissing;
    if (N < 1 || K < 1) return;
    if (!(PW[K - 1] <= 500.0f && P[N - 1] <= 500.0f && P[0] >= 800.0f && PW[0] >= 800.0f)) return;
    const float pl = lowerReference(P);
    const float tdl = valueAtPressure(P, TD, N, pl);
    float u[2] = {valueAtPressure(PW, U, K, pl), valueAtPressure(PW, U, K, 500.0f)};
    float v[2] = {valueAtPressure(PW, V, K, pl), valueAtPressure(PW, V, K, 500.0f)};
    float tt = 0.0f, ct = 0.0f, vt = 0.0f;
    SOUNDINGTOTALS(P, T, TD, N, tt, ct, vt);
    if (tdl == kProfileMissing || tt == kProfileMissing) return;
    for (int j = 0; j < 2; ++j)
        if (u[j] == kProfileMissing || v[j] == kProfileMissing) return;
    float d[2] = {0.0f, 0.0f}, f[2] = {0.0f, 0.0f};
    DDFF(u, v, d, f, 2);
    if (f[0] == kProfileMissing || f[1] == kProfileMissing) return;
    f[0] *= 1.9425f;  // knots
    f[1] *= 1.9425f;
    float s = -0.2f;
    if (f[0] >= 15.0f && f[1] >= 15.0f && d[0] >= 130.0f && d[0] <= 250.0f && d[1] >= 210.0f &&
        d[1] <= 310.0f && d[1] - d[0] >= 0.0f)
        s = std::sin((d[1] - d[0]) * 0.017f);
    sweat = 12.0f * std::max(tdl, 0.0f) + 20.0f * std::max(tt - 49.0f, 0.0f) + 2.0f * f[0] + f[1] +
            125.0f * (s + 0.2f);
}

}  // namespace kest
