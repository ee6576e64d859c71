// Layer wind indices of a sounding: mean wind and bulk wind difference of a
// height layer, the Corfidi vector, the cumulative shear and the bulk
// Richardson number from density-weighted winds.
#include <cmath>

#include "gridmath/wind_direction.h"
#include "soundings/sounding_indices.h"

namespace kest {
namespace {

// The layer zbot..ztop (m) and the winds at its ends, when the profile
// covers it. l: first level (0-based) at or above zbot; i: last level at or
// below ztop.
struct LayerEnds {
    // Absolute heights (m) of the layer ends: zsfc plus the km arguments times 1000, e.g. zsfc
    // 300, bottom 0, top 6 gives 300..6300.
    float zbot = 0.0f, ztop = 0.0f;
    // Winds interpolated to zbot (ub, vb) and to ztop (ut, vt), with Z taken as increasing.
    float ub = 0.0f, vb = 0.0f, ut = 0.0f, vt = 0.0f;
    int l = 0, i = 0;
};

float lerp(float y1, float y2, float x1, float x, float x2) {
    return x2 == x1 ? y1 : y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

bool layerEnds(float zsfc, float top, float bottom, const float* Z, const float* U, const float* V, int32_t K,
               LayerEnds& e) {
    if (K < 1) return false;
    e.zbot = zsfc + 1000.0f * bottom;
    e.ztop = zsfc + 1000.0f * top;
    // Fails on an empty or inverted layer, on a layer the profile does not span, and on NaN
    // heights, since each test is negated. After it, l < K and i >= 0 are guaranteed.
    if (!(e.ztop > e.zbot) || !(Z[0] <= e.zbot) || !(Z[K - 1] >= e.ztop)) return false;
    int l = 0;
    while (l < K && Z[l] < e.zbot) ++l;
    e.l = l;
    // l stays 0 only when Z[0] equals zbot exactly, so the first level's wind is the bottom wind.
    if (l == 0) {
        e.ub = U[0];
        e.vb = V[0];
    } else {
        e.ub = lerp(U[l - 1], U[l], Z[l - 1], e.zbot, Z[l]);
        e.vb = lerp(V[l - 1], V[l], Z[l - 1], e.zbot, Z[l]);
    }
    int i = K - 1;
    while (i > 0 && Z[i] > e.ztop) --i;
    e.i = i;
    // i stays K-1 only when the top level sits exactly at ztop.
    if (i == K - 1) {
        e.ut = U[K - 1];
        e.vt = V[K - 1];
    } else {
        e.ut = lerp(U[i], U[i + 1], Z[i], e.ztop, Z[i + 1]);
        e.vt = lerp(V[i], V[i + 1], Z[i], e.ztop, Z[i + 1]);
    }
    return true;
}

// DDFF works on arrays through pointers, so the pair is passed as one-element arrays of local
// copies.
void windDdff(float u, float v, float& direction, float& speed) { DDFF(&u, &v, &direction, &speed, 1); }

}  // namespace

void SOUNDINGAVWIND(float zsfc, float top, float bottom, const float* Z, const float* U, const float* V,
                    int32_t K, float& direction, float& speed) {
    // Both outputs are preset missing so every early return leaves them missing.
    direction = kProfileMissing;
    speed = kProfileMissing;
    LayerEnds e;
    if (!layerEnds(zsfc, top, bottom, Z, U, V, K, e)) return;
    double su = 0.0, sv = 0.0;
    // e.l > e.i when no level lies inside the layer, e.g. levels at 0 and 1000 m with a layer of
    // 200..800 m gives l 1, i 0.
    if (e.l > e.i) {
        // No level inside the layer: one trapezoid between its ends.
        su = 0.5 * (double(e.ub) + e.ut) * (e.ztop - e.zbot);
        sv = 0.5 * (double(e.vb) + e.vt) * (e.ztop - e.zbot);
    } else {
        // Trapezoids from zbot to the first inner level, between inner levels, then from the last
        // inner level to ztop. E.g. 10 at 0 m, 20 at 500 m, 30 at 1000 m sums 7500 + 12500;
        // divided by the 1000 m depth gives 20.
        su = 0.5 * (double(e.ub) + U[e.l]) * (Z[e.l] - e.zbot);
        sv = 0.5 * (double(e.vb) + V[e.l]) * (Z[e.l] - e.zbot);
        for (int k = e.l; k < e.i; ++k) {
            su += 0.5 * (double(U[k]) + U[k + 1]) * (Z[k + 1] - Z[k]);
            sv += 0.5 * (double(V[k]) + V[k + 1]) * (Z[k + 1] - Z[k]);
        }
        su += 0.5 * (double(U[e.i]) + e.ut) * (e.ztop - Z[e.i]);
        sv += 0.5 * (double(V[e.i]) + e.vt) * (e.ztop - Z[e.i]);
    }
    const double depth = double(e.ztop) - e.zbot;
    windDdff(float(su / depth), float(sv / depth), direction, speed);
}

void SOUNDINGTHWIND(float zsfc, float top, float bottom, const float* Z, const float* U, const float* V,
                    int32_t K, float& direction, float& speed) {
    direction = 99999.0f;
    speed = 99999.0f;
    LayerEnds e;
    if (!layerEnds(zsfc, top, bottom, Z, U, V, K, e)) return;
    windDdff(e.ut - e.ub, e.vt - e.vb, direction, speed);
    // A negative speed marks a top wind slower than the bottom wind: bottom (10,0), top (5,0)
    // gives difference speed 5, returned as -5.
    if (speed != kProfileMissing && std::hypot(e.ut, e.vt) < std::hypot(e.ub, e.vb)) speed = -speed;
}

void SOUNDINGCORFIDI(const float* PW, const float* U, const float* V, int32_t K, float& direction,
                     float& speed) {
    direction = kProfileMissing;
    speed = kProfileMissing;
    constexpr float levels[4] = {850.0f, 700.0f, 500.0f, 300.0f};
    // Each entry holds the index of the last level whose pressure equals that value exactly; any
    // level missing leaves the outputs missing.
    int at[4] = {-1, -1, -1, -1};
    for (int k = 0; k < K; ++k)
        for (int j = 0; j < 4; ++j)
            if (PW[k] == levels[j]) at[j] = k;
    for (int j = 0; j < 4; ++j)
        if (at[j] < 0) return;
    float mu = 0.0f, mv = 0.0f;
    for (int j = 0; j < 4; ++j) {
        mu += U[at[j]];
        mv += V[at[j]];
    }
    // Mean of the four level winds minus the 850 hPa wind: U 10, 12, 14, 20 gives 14 - 10 = 4.
    windDdff(mu / 4.0f - U[at[0]], mv / 4.0f - V[at[0]], direction, speed);
}

void SOUNDINGSHEAR(float zsfc, float top, float bottom, const float* Z, const float* U, const float* V,
                   int32_t K, float& shear) {
    LayerEnds e;
    if (!layerEnds(zsfc, top, bottom, Z, U, V, K, e)) return;
    // Adds to the caller's shear value without resetting it. The sum starts at the profile's first
    // level, so bottom only enters through the coverage test; an uncovered layer leaves shear
    // unchanged.
    for (int k = 1; k < K && Z[k] <= e.ztop; ++k) shear += std::hypot(U[k - 1] - U[k], V[k - 1] - V[k]);
}

// Interpolates density from the heights ZT onto the heights Z, using the first interval that
// brackets each Z; a Z outside ZT leaves its rhow entry untouched.
void SOUNDINGWNDRHO(const float* rho, const float* ZT, int32_t NT, const float* Z, int32_t K, float* rhow) {
    for (int j = 0; j < K; ++j)
        for (int i = 0; i + 1 < NT; ++i)
            if (ZT[i] <= Z[j] && Z[j] <= ZT[i + 1]) {
                rhow[j] = lerp(rho[i], rho[i + 1], ZT[i], Z[j], ZT[i + 1]);
                break;
            }
}

void SOUNDINGRICH(const float* ZT, const float* Z, const float* U, const float* V, const float* rho,
                  int32_t NT, int32_t K, float cape, float& richardson, float& direction, float& speed) {
    richardson = kProfileMissing;
    direction = kProfileMissing;
    speed = kProfileMissing;
    if (K < 2) return;
    const float z6 = Z[0] + 6000.0f, z05 = Z[0] + 500.0f;
    if (!(Z[1] <= z6 && z6 <= Z[K - 1])) return;
    ProfileColumn rhow{};
    // Equal counts are taken as densities already on the wind levels.
    if (NT == K) {
        for (int j = 0; j < K; ++j) rhow[size_t(j)] = rho[j];
    } else {
        // Zero-filling makes levels outside ZT carry no weight in the sums.
        rhow.fill(0.0f);
        SOUNDINGWNDRHO(rho, ZT, NT, Z, K, rhow.data());
    }
    double su6 = 0.0, sv6 = 0.0, sr6 = 0.0, su05 = 0.0, sv05 = 0.0, sr05 = 0.0;
    int k = 0;
    for (; k + 1 < K; ++k) {
        const double dz = double(Z[k + 1]) - Z[k];
        const double ru = 0.5 * (rhow[size_t(k)] * U[k] + rhow[size_t(k + 1)] * U[k + 1]);
        const double rv = 0.5 * (rhow[size_t(k)] * V[k] + rhow[size_t(k + 1)] * V[k + 1]);
        const double r = 0.5 * (double(rhow[size_t(k)]) + rhow[size_t(k + 1)]);
        // The first layer always enters the 0-500 m mean, even when it reaches above 500 m, so
        // that sum has weight.
        if (k == 0 || Z[k + 1] <= z05) {
            su05 += ru * dz;
            sv05 += rv * dz;
            sr05 += r * dz;
        }
        // The layer crossing 6 km ends the loop and is added whole below. E.g. levels 0, 3000,
        // 7000 m: the 0-3000 layer is summed in the loop, and 3000-7000 is added after it.
        if (Z[k + 1] > z6) break;
        su6 += ru * dz;
        sv6 += rv * dz;
        sr6 += r * dz;
    }
    if (k + 1 < K) {  // the first layer reaching above 6 km, added whole
        const double dz = double(Z[k + 1]) - Z[k];
        su6 += 0.5 * (rhow[size_t(k)] * U[k] + rhow[size_t(k + 1)] * U[k + 1]) * dz;
        sv6 += 0.5 * (rhow[size_t(k)] * V[k] + rhow[size_t(k + 1)] * V[k + 1]) * dz;
        sr6 += 0.5 * (double(rhow[size_t(k)]) + rhow[size_t(k + 1)]) * dz;
    }
    if (!(sr6 > 0.0) || !(sr05 > 0.0)) return;
    const float shu = float(su6 / sr6 - su05 / sr05), shv = float(sv6 / sr6 - sv05 / sr05);
    const float half = 0.5f * (shu * shu + shv * shv);
    // Ratio of CAPE to half the squared density-weighted shear; it stays missing for zero shear or
    // missing CAPE.
    if (half > 0.0f && cape != kProfileMissing) richardson = cape / half;
    windDdff(shu, shv, direction, speed);
}

}  // namespace kest
