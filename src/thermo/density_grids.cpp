// Virtual temperature and density grids, the precipitation type of one
// sounding, and two point conversions.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "core/physical_constants.h"
#include "thermo/adiabats.h"
#include "thermo/grid_builders.h"
#include "thermo/grid_fetch.h"
#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

void CALCVTEMP(float* out, const float* t, const float* p, int32_t nx, int32_t ny) {
    core::traceStart("CALCVTEMP");
    const size_t n = size_t(nx) * size_t(ny);
    // Virtual temperature per point, with the saturation mixing ratio w (g/kg): TK (1 + 1.6077946
    // w/1000)/(1 + w/1000). E.g. 300 K with w 20 gives about 303.6 K.
    for (size_t k = 0; k < n; ++k) {
        if (core::isMissing(t[k]) || core::isMissing(p[k])) {
            out[k] = kGridMissing;
            continue;
        }
        // The saturation mixing ratio (g/kg): the air temperature in the
        // place of the dew point.
        const double w = APXMIXR(p[k], t[k]);
        // A temperature below 120 is taken as Celsius and gets 273.16.
        const double tk = t[k] < 120.0f ? double(t[k]) + kC2K16 : double(t[k]);
        out[k] = float(tk * (1.0 + 1.6077946 * 0.001 * w) / (1.0 + 0.001 * w));
    }
    core::traceEnd("CALCVTEMP");
}

// Returns 0 on success, the pressure fetch's status when that fails, 2 when the temperature fetch
// fails and 3 when the specific humidity fetch fails.
int CALCDENSITY(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour) {
    core::traceStart("CALCDENSITY");
    const size_t n = size_t(nx) * size_t(ny);
    std::vector<float> p = grid(nx, ny), t = grid(nx, ny), q = grid(nx, ny);
    // The level code read as a pressure: digits and blanks only.
    bool numeric = true;
    float pv = 0.0f;
    // The four-character level code is read as a number: " 500" and "850 " give 500 and 850. Any
    // other character, or a value of 0, makes the pressure field be fetched instead.
    for (int i = 0; i < 4; ++i) {
        const char c = level.at(i);
        if (c >= '0' && c <= '9')
            pv = 10.0f * pv + float(c - '0');
        else if (c != ' ')
            numeric = false;
    }
    if (!numeric || !(pv > 0.0f)) {
        // A level that is no pressure: the pressure field of the level.
        const int st = fetchField(Word("PRES"), level, hour, p, nx, ny);
        if (st != 0) return st;
    } else {
        std::fill(p.begin(), p.end(), pv);
    }
    if (fetchField(Word("TMPK"), level, hour, t, nx, ny) != 0) return 2;
    if (fetchField(Word("SPFH"), level, hour, q, nx, ny) != 0) return 3;
    for (size_t k = 0; k < n; ++k) {
        if (core::isMissing(p[k]) || core::isMissing(t[k]) || core::isMissing(q[k])) {
            out[k] = kGridMissing;
            continue;
        }
        // rho = p / (T (Rd (1 - q) + Rv q)), Rd 287.04, Rv 462.15048 J/(kg K).
        const double Q = q[k];
        // Multiplying by 100 takes hPa to Pa; e.g. 1000 hPa, 300 K, q 0 gives about 1.161 kg/m3.
        out[k] = float(100.0 * p[k] / (double(t[k]) * (287.04 * (1.0 - Q) + 462.15048 * Q)));
    }
    core::traceEnd("CALCDENSITY");
    return 0;
}

namespace {

// The area (K m) of one segment between heights z1, z2 with wet-bulb
// temperatures w1, w2 against the reference: the mean excess times the depth.
double wholeArea(double z1, double w1, double z2, double w2, double ref) {
    // Positive where the wet-bulb curve is warmer than ref: w 270..272 K over 0..1000 m against
    // 269 K gives 2000 K m.
    return (0.5 * (w1 + w2) - ref) * (z2 - z1);
}
// The crossing height of the reference in the segment.
double crossing(double z1, double w1, double z2, double w2, double ref) {
    // Called only for segments that strictly straddle ref, so w2 never equals w1 here.
    return z1 + (z2 - z1) * (ref - w1) / (w2 - w1);
}
// The part below the crossing and the part above it.
double lowerPart(double z1, double w1, double z2, double w2, double ref) {
    return wholeArea(z1, w1, crossing(z1, w1, z2, w2, ref), ref, ref);
}
double upperPart(double z1, double w1, double z2, double w2, double ref) {
    return wholeArea(crossing(z1, w1, z2, w2, ref), ref, z2, w2, ref);
}
// Both parts of a segment with their signs.
double signedArea(double z1, double w1, double z2, double w2, double ref) {
    // A segment touching ref or lying on one side of it is one trapezoid; a straddling segment
    // splits into two parts of opposite sign.
    if ((w1 - ref) * (w2 - ref) >= 0.0) return wholeArea(z1, w1, z2, w2, ref);
    return lowerPart(z1, w1, z2, w2, ref) + upperPart(z1, w1, z2, w2, ref);
}

// Also treats the -9999 profile flag, within 0.1, as missing.
bool profileMissing(float v) { return core::isMissing(v) || (v > -9999.1f && v < -9998.9f); }

}  // namespace

int PRECIPTYPE(int count, const float* pIn, const float* zIn, const float* tIn, const float* tdIn) {
    core::traceStart("PRECIPTYPE ");
    std::vector<double> P, Z, T, D, PP, Tw;
    // Keeps at most 200 levels, dropping any level with one missing value.
    for (int i = 0; i < count && P.size() < 200; ++i) {
        if (profileMissing(tIn[i]) || profileMissing(tdIn[i]) || profileMissing(pIn[i]) ||
            profileMissing(zIn[i]))
            continue;
        P.push_back(pIn[i]);
        Z.push_back(zIn[i]);
        T.push_back(tIn[i]);
        D.push_back(tdIn[i]);
    }
    const int N = int(P.size());
    core::logLine("PRECIPTYPE: Finding coldest saturated layer...");
    if (N < 2) return 0;
    for (int i = 0; i < N; ++i) {
        // Copies are passed because TW may write converted values back into its arguments.
        float a = float(T[size_t(i)]), b = float(D[size_t(i)]);
        PP.push_back(100.0 * P[size_t(i)]);
        Tw.push_back(double(TW(a, b, float(P[size_t(i)]))) + 273.15);
    }
    auto at = [](const std::vector<double>& v, int i) { return v[size_t(i - 1)]; };  // 1-based

    // The layer with the smallest mean depression is tracked, ties going to the higher layer. Once
    // a layer is within 2 K, only such layers are candidates, and one replaces the choice only
    // when it is no warmer than the current tCold.
    double tCold = 9999.0, dMin = 9999.0;
    int lCold = 1;
    for (int l = 1; l <= N - 1; ++l) {
        const double tm = 0.5 * (at(T, l) + at(T, l + 1)) + 273.15;
        const double d = 0.5 * (at(T, l) + at(T, l + 1)) - 0.5 * (at(D, l) + at(D, l + 1));
        if (d <= 2.0) {
            dMin = 2.0;
            if (tm <= tCold) {
                tCold = tm;
                lCold = l;
            }
        } else if (d <= dMin) {
            tCold = tm;
            lCold = l;
            dMin = d;
        }
    }

    // Warm area aloft, from the ground to the top of the coldest layer.
    double a1 = 0.0;
    // Warm area above 269 K from the ground through the top of the coldest layer.
    for (int l = 1; l <= std::min(lCold, N - 1); ++l) {
        const double w1 = at(Tw, l), w2 = at(Tw, l + 1), z1 = at(Z, l), z2 = at(Z, l + 1);
        if (w1 <= 269.0 && w2 <= 269.0) continue;
        if (w1 >= 269.0 && w2 >= 269.0)
            a1 += wholeArea(z1, w1, z2, w2, 269.0);
        else if (w1 < 269.0)
            a1 += upperPart(z1, w1, z2, w2, 269.0);
        else
            a1 += lowerPart(z1, w1, z2, w2, 269.0);
    }

    // The top of the near-ground layer, 150 hPa above the lowest level.
    const double pTop = at(PP, 1) - 15000.0;
    int k = 0;
    // k is the last level at or below pTop in height, with pressures taken as falling upward.
    for (int i = 1; i <= N; ++i)
        if (at(PP, i) >= pTop) k = i;
    if (k == 0 || k >= N) return 0;  // the sounding ends within 150 hPa of its bottom
    auto lnInterp = [&](const std::vector<double>& x) {
        return at(x, k) + (at(x, k + 1) - at(x, k)) * (std::log(pTop) - std::log(at(PP, k))) /
                              (std::log(at(PP, k + 1)) - std::log(at(PP, k)));
    };
    float tTop = float(lnInterp(T)), dTop = float(lnInterp(D));
    const double zTop = lnInterp(Z);
    const double twTop = double(TW(tTop, dTop, float(pTop / 100.0))) + 273.15;

    const double ref = 273.15;
    double a150 = 0.0;
    // Signed area about 273.15 K over the whole segments below pTop, plus the partial segment from
    // level k to pTop.
    for (int i = 1; i <= N - 1 && at(PP, i + 1) >= pTop; ++i)
        a150 += signedArea(at(Z, i), at(Tw, i), at(Z, i + 1), at(Tw, i + 1), ref);
    a150 += signedArea(at(Z, k), at(Tw, k), zTop, twTop, ref);

    double ag = 0.0;
    if (at(Tw, 1) >= ref) {
        // Warm area at the ground, up to the first crossing below freezing; unlike ac, it is not
        // limited to the lowest 150 hPa.
        for (int i = 1; at(Tw, i) >= ref && i + 1 <= N; ++i) {
            if (at(Tw, i + 1) >= ref) {
                ag += wholeArea(at(Z, i), at(Tw, i), at(Z, i + 1), at(Tw, i + 1), ref);
            } else {
                ag += lowerPart(at(Z, i), at(Tw, i), at(Z, i + 1), at(Tw, i + 1), ref);
                break;
            }
        }
    }

    double ac = 0.0;
    if (at(Tw, 1) <= ref) {
        int i = 1;
        bool ended = false;
        // Cold (negative) area at the ground, limited to pTop; a segment still cold at pTop is
        // closed against the interpolated top.
        for (; i + 1 <= N && at(PP, i + 1) >= pTop && at(Tw, i) <= ref; ++i) {
            if (at(Tw, i + 1) <= ref) {
                ac += wholeArea(at(Z, i), at(Tw, i), at(Z, i + 1), at(Tw, i + 1), ref);
            } else {
                ac += lowerPart(at(Z, i), at(Tw, i), at(Z, i + 1), at(Tw, i + 1), ref);
                ended = true;
                break;
            }
        }
        if (!ended && i + 1 <= N && at(PP, i + 1) < pTop && at(Tw, i) <= ref) {
            if (twTop <= ref)
                ac += wholeArea(at(Z, i), at(Tw, i), zTop, twTop, ref);
            else
                ac += lowerPart(at(Z, i), at(Tw, i), zTop, twTop, ref);
        }
    }

    const double ts = 0.5 * (at(T, 1) + at(T, 2)) + 273.15;
    int type;
    // Thresholds are in K m. E.g. tCold 265, a1 5000, a150 -4000, ag 20 gives type 2.
    if (tCold > 269.0)
        type = ts < 273.0 ? 3 : 4;
    else if (a1 < 3000.0)
        type = 1;
    else if (a150 < -3000.0 && ag < 50.0)
        type = 2;
    else if (ac < -3000.0)
        type = 2;
    else
        type = ts < 273.0 ? 3 : 4;
    core::traceEnd("PRECIPTYPE");
    return type;
}

float PR_MSKN(float speed) { return speed * 1.9425f; }

float PR_PMSL(float p, float t, float td, float z) {
    // The -9999 flag in any argument gives -9999.
    if (p == -9999.0f || t == -9999.0f || td == -9999.0f || z == -9999.0f) return -9999.0f;
    const double tv = double(TV(t, td, p)) + 273.16;
    // Hypsometric reduction to sea level with the mean column temperature taken as Tv + 0.00325 z;
    // TV's result gets 273.16.
    return float(p * std::exp(core::kGravity * z / (287.04 * (tv + 0.00325 * z))));
}

}  // namespace kest
