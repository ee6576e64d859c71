// Storm motion, helicity and the composite indices of a sounding: the bulk
// shear of the wind profile, right- and left-mover motions (the 0-6 km mean
// wind plus 7.5 m/s across the shear, after Bunkers et al. 2000),
// storm-relative helicity over 0-8 km, and BRN, EHI, SCP and STP.
#include <cmath>

#include "gridmath/wind_direction.h"
#include "soundings/sounding_indices.h"

namespace kest {
namespace {

constexpr int kGridHeights = 33;        // 500 ... 16500 m
constexpr float kGridSpacing = 500.0f;  // m
constexpr float kLeastShear = 1.0e-3f;   // m/s
constexpr float kDeviation = 7.5f;      // m/s

void ddff(float u, float v, float& direction, float& speed) { DDFF(&u, &v, &direction, &speed, 1); }

}  // namespace

void SOUNDINGHLCYBRS(float zsfc, const float* PW, const float* U, const float* V, const float* Z, int32_t K,
                     float cape, float lclHeight, StormIndices& out) {
    (void)PW;
    out = StormIndices{};
    if (K < 1) return;

    // Bulk shear of the whole profile.
    const float du = U[K - 1] - U[0], dv = V[K - 1] - V[0];
    ddff(du, dv, out.BSHRDIR, out.BSHRSPD);
    out.BRSHEAR = std::sqrt(du * du + dv * dv);

    // Shear for VGP: the bulk shear from the first level to the first level
    // 12 km or more above it (or the top), per metre of that depth (1/s).
    if (K >= 2) {
        int top = 1;
        while (top < K - 1 && Z[top] - zsfc < 12000.0f) ++top;
        const float depth = Z[top] - Z[0];
        if (depth > 0.0f) out.VGPSHEAR = std::hypot(U[top] - U[0], V[top] - V[0]) / depth;
    }

    // 0-6 km bulk wind difference for STP.
    float dir06 = 0.0f, s06 = 0.0f;
    SOUNDINGTHWIND(zsfc, 6.0f, 0.0f, Z, U, V, K, dir06, s06);

    // Winds at the grid heights; point 0 is the calm wind at height 0. A
    // height outside the profile takes the nearest level's wind; m counts the
    // heights the profile holds.
    float ug[kGridHeights + 1] = {0.0f}, vg[kGridHeights + 1] = {0.0f};
    int m = 0;
    for (int j = 1; j <= kGridHeights; ++j) {
        const float h = kGridSpacing * float(j);
        if (h <= Z[0]) {
            ug[j] = U[0];
            vg[j] = V[0];
            if (h == Z[0]) ++m;
            continue;
        }
        if (h >= Z[K - 1]) {
            ug[j] = U[K - 1];
            vg[j] = V[K - 1];
            if (h == Z[K - 1]) ++m;
            continue;
        }
        for (int k = 0; k + 1 < K; ++k)
            if (Z[k] <= h && h <= Z[k + 1]) {
                const float f = Z[k + 1] == Z[k] ? 0.0f : (h - Z[k]) / (Z[k + 1] - Z[k]);
                ug[j] = U[k] + (U[k + 1] - U[k]) * f;
                vg[j] = V[k] + (V[k + 1] - V[k]) * f;
                ++m;
                break;
            }
    }

    // 0-6 km mean wind and the shear vector: the mean of grid points 3 to m
    // less the mean of points 1 and 2.
    float um = 0.0f, vm = 0.0f;
    for (int j = 1; j <= 12; ++j) {
        um += ug[j];
        vm += vg[j];
    }
    um /= 12.0f;
    vm /= 12.0f;
    const float lowU = 0.5f * (ug[1] + ug[2]), lowV = 0.5f * (vg[1] + vg[2]);
    float su = 0.0f, sv = 0.0f;
    if (m >= 3) {
        float upU = 0.0f, upV = 0.0f;
        for (int j = 3; j <= m; ++j) {
            upU += ug[j];
            upV += vg[j];
        }
        su = upU / float(m - 2) - lowU;
        sv = upV / float(m - 2) - lowV;
    }
    const float s = std::sqrt(su * su + sv * sv);
    // No shear (a wind that does not change with height leaves only the
    // round-off of the means, far below a millimetre per second): no storm
    // motion, helicity or composite.
    if (!(s >= kLeastShear)) return;

    const float cxR = um + kDeviation * sv / s, cyR = vm - kDeviation * su / s;
    const float cxL = um - kDeviation * sv / s, cyL = vm + kDeviation * su / s;
    ddff(cxR, cyR, out.RMDIR, out.RMSPD);
    ddff(cxL, cyL, out.LMDIR, out.LMSPD);

    double hR = 0.0, hL = 0.0, h2R = 0.0, h2L = 0.0;
    for (int j = 0; j < 16; ++j) {
        hR += double(ug[j + 1] - cxR) * (vg[j] - cyR) - double(ug[j] - cxR) * (vg[j + 1] - cyR);
        hL += double(ug[j + 1] - cxL) * (vg[j] - cyL) - double(ug[j] - cxL) * (vg[j + 1] - cyL);
        h2R += double(ug[j] - cxR) * (ug[j + 1] - cxR) - (double(vg[j + 1] - cyR) * vg[j] - cyR);
        h2L += double(ug[j] - cxL) * (ug[j + 1] - cxL) - (double(vg[j + 1] - cyL) * vg[j] - cyL);
    }
    out.SRHRM = float(hR);
    out.SRHLM = float(hL);
    out.SRH2RM = float(h2R);
    out.SRH2LM = float(h2L);

    if (cape == kProfileMissing) return;
    if (out.BRSHEAR > 0.0f) out.BRN = cape / out.BRSHEAR;
    out.EHI = out.SRHRM * cape * 6.25e-6f;
    out.SCP = (cape / 1000.0f) * (out.SRHRM / 100.0f) * (out.BRSHEAR / 40.0f);
    if (s06 != 99999.0f && s06 != kProfileMissing && lclHeight != kProfileMissing)
        out.STP = (cape / 1000.0f) * (out.SRHRM / 100.0f) * (s06 / 20.0f) *
                  (1.3333334f - 0.00066666666f * lclHeight);
}

}  // namespace kest
