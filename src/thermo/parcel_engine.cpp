// The parcel engine: parcel choice, LCL, CCL, LFC, EL and the hand-off to the
// energy integrals.
#include "thermo/parcel_engine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "thermo/adiabats.h"
#include "thermo/parcel_energy.h"
#include "thermo/profile_utilities.h"
#include "thermo/pseudo_adiabat.h"
#include "thermo/saturated_adiabat.h"
#include "thermo/state.h"
#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

namespace {
constexpr float kNoCcl = -9.9e31f;

bool virtualCorrection() { return (thermoState().parcelSettings.VirtualTemperatureCorrection & 1) != 0; }

// A height that stands for a place in the sounding (no marker value).
bool realHeight(float h) { return h > -999.0f && h < 1.0e30f; }

// Linear interpolation in ln p between (p1, y1) and (p2, y2).
inline double lnpInterp(double pp, double p1, double y1, double p2, double y2) {
    return y1 + (std::log(pp) - std::log(p1)) * (y2 - y1) / (std::log(p2) - std::log(p1));
}

// The layer k (1-based) with P(k) >= pp > P(k+1); 0 when none.
int layerHolding(const float* p, int n, float pp) {
    for (int k = 1; k <= n - 1; ++k)
        if (p[k - 1] >= pp && pp > p[k]) return k;
    return 0;
}

// Walks the sounding upward in 1 hPa steps from the layer holding `from`,
// passing over points at or below `from`, comparing the environment with the
// saturated parcel on OS value osParcel (both as virtual temperatures with the
// virtual-temperature correction on). Looking for the LFC the level is
// the first point where the environment is not warmer than the parcel; for
// the EL the first where it is not colder. Gives up within 5 hPa of the top.
//
// Points where the level provably cannot lie are not evaluated, so the walk
// costs a few dozen parcel temperatures instead of one per hPa, and finds the
// level the full walk finds. Within a layer the environment's slope dTe/dp
// lies between geMin and geMax (it is linear in ln p); the parcel's slope
// lies between 0 and that of the dry adiabat, 0.286 T/p; TSA is exact to
// 0.03 K. For the LFC the environment's excess te - tp can then shrink by at
// most geMax per hPa (the parcel cools, never warms, upward); for the EL the
// parcel's excess tp - te by at most (dry slope - geMin). A point that misses
// by d rules out the next (d - 0.1)/rate points.
// The saturated adiabat of WETLIFT from (lclP, lclT): WETLIFT(lclP, lclT, p)
// is TSA of this value at p.
float wetliftOs(float lclP, float lclT) { return OS(float(double(lclT) + kC2K16), lclP); }

enum class Level { kLfc, kEl };

void walkUp(const float* p, const float* t, const float* td, int n, float from, float lclP, float lclT,
            Level level, float& outP, float& outT, float& outTd) {
    const float osParcel = wetliftOs(lclP, lclT);
    const int k = layerHolding(p, n, from);
    if (k == 0) {
        core::logLine(" ERROR AT THE SOUNDING DATA");
        return;
    }
    const bool vt = virtualCorrection();
    const double top = p[n - 1];
    thermo::SaturatedAdiabat parcel(osParcel);
    thermo::PseudoAdiabat pseudo(lclP, lclT);
    for (int m = k; m <= n - 1; ++m) {
        const double pl = p[m - 1], pu = p[m];
        if (!(pl > pu) || !(pu > 0.0)) continue;  // no depth to interpolate across
        const double tl = t[m - 1], tu = t[m];
        const double lnl = std::log(pl), span = std::log(pu) - lnl;
        const double c = (tu - tl) / span;  // dTe/d ln p
        const double geMax = c > 0.0 ? c / pu : c / pl, geMin = c > 0.0 ? c / pl : c / pu;
        const double limit = std::max(pu, top + 5.0);  // the walk must evaluate every point at or below it
        int j = 0;
        while (j < 1050) {
            const double pp = pl - j;
            if (pp >= from) {
                ++j;
                continue;
            }
            const double f = (std::log(pp) - lnl) / span;
            double te = tl + f * (tu - tl);
            const double tde = td[m - 1] + f * (double(td[m]) - td[m - 1]);
            // The environment's virtual temperature from its temperature and
            // dew point at the point.
            if (vt) te = TMKC(TVRK(float(te), float(tde), float(pp)));
            double tp = vt ? virtualOfSaturated(pseudo.temperatureAt(float(pp)), float(pp))
                           : parcel.temperatureAt(float(pp));
            const double miss = level == Level::kLfc ? te - tp : tp - te;
            if (miss <= 0.0) {
                outP = float(pp);
                outT = float(te);
                outTd = float(tde);
                return;
            }
            if (std::fabs(top - pp) <= 5.0) return;
            if (pp <= pu) break;
            double step = 1.0;
            if (miss > 0.1 && !vt) {  // the bounds hold for temperatures, linear in ln p
                const double gpMax = 0.3 * (tp + kC2K16 + 1.0) / pu;
                const double rate = std::max(0.0, level == Level::kLfc ? geMax : gpMax - geMin);
                const double room = std::ceil(pp - limit);  // skipped points stay above the limit
                const double ruledOut = rate > 0.0 ? (miss - 0.1) / rate : room;
                step = std::max(1.0, std::min({ruledOut, room, 1050.0}));
            }
            j += int(step);
        }
    }
}

}  // namespace

float MIXRATIO_TEMP(float p, float w) {
    if (!(p > 0.0f) || !(w > 0.0f)) return kNoValue;
    const double x = 26.66082 - std::log(double(p) * w / (w + 0.622));
    const double disc = x * x - 223.1986;
    if (disc < 0.0) return kNoValue;
    return float((x - std::sqrt(disc)) * 54.71715);
}

void PMAX(const float* p, const float* t, const float* td, int n, float& pp, float& pt, float& ptd,
          float& value) {
    value = -100.0f;
    if (n < 2) return;
    const float top = p[0] - 150.0f;
    int k = n + 1;
    for (int i = 1; i <= n; ++i) {
        if (p[i - 1] < top) {
            k = i;
            break;
        }
    }
    int last = k - 1 > 2 ? k - 1 : 2;
    if (last > n - 1) last = n - 1;
    for (int i = 1; i <= last; ++i) {
        const float p1 = p[i - 1], p2 = p[i];
        if (core::isProfileMissing(p1) || core::isProfileMissing(p2) || core::isProfileMissing(t[i - 1]) ||
            core::isProfileMissing(t[i]) || core::isProfileMissing(td[i - 1]) ||
            core::isProfileMissing(td[i]))
            continue;
        if (!(p1 > p2)) continue;  // a layer without depth
        for (int j = 0; j < 150; ++j) {
            const float pj = p1 - float(j);
            const double f = (double(pj) - p2) / (double(p1) - p2);
            float tj = float(t[i] + f * (double(t[i - 1]) - t[i]));
            float tdj = float(td[i] + f * (double(td[i - 1]) - td[i]));
            const float tjKeep = tj, tdjKeep = tdj;
            const float v = OW(tj, tdj, pj);
            if (v > value) {
                value = v;
                pp = pj;
                pt = tjKeep;
                ptd = tdjKeep;
            }
            if (pj <= p2) break;
        }
    }
}

void MEAN(const float* p, const float* t, const float* td, int n, float& pp, float& pt, float& ptd,
          float& value) {
    value = kNoValue;
    if (n < 2) return;
    const double top = double(p[0]) - 100.0;
    int k = 0;
    for (int i = 1; i <= n; ++i) {
        if (p[i - 1] < top) {
            k = i;
            break;
        }
    }
    if (k < 2) return;  // the sounding does not reach 100 hPa above level 1
    const float tTop = float(lnpInterp(top, p[k - 2], t[k - 2], p[k - 1], t[k - 1]));
    const float tdTop = float(lnpInterp(top, p[k - 2], td[k - 2], p[k - 1], td[k - 1]));
    double thetaSum = O(tTop, float(top)), rhSum = HUM(tTop, tdTop);
    for (int i = 1; i <= k; ++i) {
        thetaSum += O(t[i - 1], p[i - 1]);
        rhSum += HUM(t[i - 1], td[i - 1]);
    }
    const double thetaM = thetaSum / (k + 1), rhM = rhSum / (k + 1);
    value = float(thetaM);
    const int lastLayer = k < n - 1 ? k : n - 1;  // never past the top level
    for (int i = 1; i <= lastLayer; ++i) {
        const double thLow = O(t[i - 1], p[i - 1]), thUp = O(t[i], p[i]);
        if (!(thLow <= thetaM && thetaM < thUp)) continue;
        const double lnUp = std::log(double(p[i])), lnLow = std::log(double(p[i - 1]));
        for (int j = 0; j < 100; ++j) {
            const double pj = double(p[i - 1]) - j;
            float tj = float(t[i] + (std::log(pj) - lnUp) * (double(t[i]) - t[i - 1]) / (lnUp - lnLow));
            value = O(tj, float(pj));
            if (value >= thetaM) {
                pp = float(pj);
                pt = tj;
                ptd = float(double(DWPT(tj, float(rhM))) - kC2K16);
                return;
            }
        }
    }
}

void LIFTST(const float* p, float* t, float* td, int n, int levelIndex, float& pp, float& pt, float& ptd,
            float& value) {
    switch (thermoState().parcelSettings.ParcelChoice) {
        case 0:
            PMAX(p, t, td, n, pp, pt, ptd, value);
            return;
        case 2:
            MEAN(p, t, td, n, pp, pt, ptd, value);
            return;
        case 3:
            if (levelIndex < 1 || levelIndex > n) return;  // no such level: no parcel
            break;
        default:
            levelIndex = 1;
            break;
    }
    if (n < 1) return;
    const int i = levelIndex - 1;
    value = OW(t[i], td[i], p[i]);
    pp = p[i];
    pt = t[i];
    ptd = td[i];
}

void DRYLIFT(float p, float& t, float td, int ice, float& lclP, float& lclT, float& lclZ) {
    const double tk = toKelvinBelow(t), tdk = toKelvinBelow(td);
    lclP = kNoValue;
    if (!(tk > 0.0) || !(tdk > 0.0) || !(p > 0.0f)) return;
    const double theta = POTTEMP(float(tk), float(tdk), p, ice);
    // LCL temperature x: 1/x - 1/Td + 0.001266 ln(x/Td) = 0.000514 ln(T/Td),
    // Newton steps from x = Td (at most 20).
    const double c = 0.000514 * std::log(tk / tdk);
    double x = tdk;
    for (int step = 0; step < 20; ++step) {
        const double f = 1.0 / x - 1.0 / tdk + 0.001266 * std::log(x / tdk) - c;
        const double dx = f / (0.001266 / x - 1.0 / (x * x));
        x -= dx;
        if (!std::isfinite(x)) return;
        if (std::fabs(dx) <= 1.0e-8) break;
    }
    const double w = DMIXR(float(tdk), p, ice);
    double pl = 1000.0 / std::pow(theta / x, 1.0 / (0.2854 - 7.9912e-5 * w));
    if (!std::isfinite(pl) || pl <= 0.0) return;
    // A saturated parcel condenses where it is. The LCL never lies below the
    // parcel: one that rounding puts a hair below it is taken at the parcel.
    if (tk <= tdk || pl > p) {
        pl = p;
        x = std::min(x, tk);
    }
    lclP = float(pl);
    lclZ = float((tk - x) * 102.55286);
    lclT = float(x > 120.0 ? x - kC2K16 : x);
}

void TPZLCL(const float* p, const float* td, int n, float& parcelT, float parcelTd, float parcelP, int& ice,
            float& lclP, float& lclZ, float& lclT, float& envTd, float& lclW) {
    DRYLIFT(parcelP, parcelT, parcelTd, ice, lclP, lclT, lclZ);
    envTd = kNoValue;
    lclW = kNoValue;
    if (!(lclP > 0.0f)) return;
    // The levels of this sounding around the LCL; none when it lies outside.
    int upper = 0;
    for (int i = 1; i <= n; ++i) {
        if (p[i - 1] < lclP) {
            upper = i;
            break;
        }
    }
    const int lower = upper - 1;
    if (upper == 0 || lower < 1 || !(p[lower - 1] >= lclP)) return;
    envTd = float(lnpInterp(lclP, p[lower - 1], td[lower - 1], p[upper - 1], td[upper - 1]));
    ice = envTd >= 0.0f ? 1 : -1;
    const double e = (1.0 + 5.0e-7 * lclP) * VP(envTd, ice);
    lclW = float(621.97 * e / (lclP - e));
}

void CCLPAR(const float* p, const float* z, const float* t, float w, int n, float& cclP, float& cclT,
            float& cclZ) {
    cclP = cclT = cclZ = kNoCcl;
    const float wk = 0.001f * w;
    auto tk = [&](int i) { return toKelvinBelow(t[i - 1]); };
    int i = 0;
    for (int l = 1; l <= n; ++l) {
        if (tk(l) <= MIXRATIO_TEMP(p[l - 1], wk)) {
            i = l;
            break;
        }
    }
    if (i == 0) return;
    double temp;
    if (i == 1) {
        cclP = p[0];
        temp = tk(1);
        cclZ = z[0];
    } else {
        const double p1 = p[i - 2], p2 = p[i - 1];
        if (!(p1 > p2)) return;
        double pu = p2, pl = p1;
        bool done = false;
        temp = 0.0;
        for (int pass = 0; pass < 100 && !done; ++pass) {
            const double pm = 0.5 * (pu + pl);
            const double tw = MIXRATIO_TEMP(float(pm), wk);
            const double te = lnpInterp(pm, p1, tk(i - 1), p2, tk(i));
            if (std::fabs(tw - te) <= 0.05) {
                cclP = float(pm);
                temp = tw;
                cclZ = float(lnpInterp(pm, p1, z[i - 2], p2, z[i - 1]));
                done = true;
            } else if (tw - te > 0.05) {
                pu = pm;
            } else {
                pl = pm;
            }
        }
        if (!done) return;
    }
    cclT = float(temp > 120.0 ? temp - kC2K16 : temp);
}

void FREECL(const float* p, const float* t, const float* td, int n, float lclP, float& lclT, float envTdLcl,
            float& lfcP, float& lfcT, float& lfcTd) {
    lfcP = lfcT = lfcTd = kNoValue;
    if (lclT > 200.0f) lclT = float(lclT - kC2K16);
    if (core::tracing()) core::logLine("FREECL: TDLCL = " + freeValue(envTdLcl));
    walkUp(p, t, td, n, lclP, lclP, lclT, Level::kLfc, lfcP, lfcT, lfcTd);
}

void EQLEV(const float* p, const float* t, const float* td, int n, float lclP, float lclT, float lfcP,
           float& lfcT, float& elP, float& elT, float& elTd) {
    elP = elT = elTd = kNoValue;
    if (lfcT > 200.0f) lfcT = float(lfcT - kC2K16);
    walkUp(p, t, td, n, lfcP, lclP, lclT, Level::kEl, elP, elT, elTd);
}

int CALCCONVECT(int selector, int aglFlag, const float* p, float* t, float* td, const float* z, int n,
                int levelIndex, ParcelResultSet& r) {
    core::traceStart("CALCCONVECT");
    r = ParcelResultSet{};
    // Heights above the ground when asked: the ground is level 1.
    const float ground = (aglFlag == 1 && n >= 1) ? z[0] : 0.0f;
    auto finish = [&](int status) {
        if (aglFlag == 1) {
            for (float* h : {&r.lclHeight, &r.cclHeight, &r.lfcHeight, &r.elHeight})
                if (realHeight(*h)) *h -= ground;
            if (realHeight(r.parcelHeight)) r.parcelHeight = std::max(r.parcelHeight - ground, 0.0f);
        }
        core::traceEnd("CALCCONVECT");
        return status;
    };
    auto noLfc = [&](float lfcMarker) {
        r.lfcP = lfcMarker;
        r.lfcT = r.lfcDewPoint = r.lfcHeight = r.lfcTheta = r.lfcOS = kNoValue;
        r.elP = r.elT = r.elDewPoint = r.elHeight = kNoValue;
        r.cape = r.cin = r.maxParcelLevel = kNoValue;
        return finish(1);
    };

    // The parcel.
    LIFTST(p, t, td, n, levelIndex, r.parcelP, r.parcelT, r.parcelTd, r.parcelChoiceValue);
    if (!(r.parcelP > 0.0f) || n < 2) return noLfc(kNoValue);  // no parcel could be chosen
    float parcelZ = HCOUNT(p, z, n, r.parcelP);
    if (parcelZ < 0.0f) parcelZ = 0.0f;
    r.parcelHeight = parcelZ;
    r.parcelTheta = THTA(r.parcelT, r.parcelP);
    r.parcelOS = TMCK(OS(r.parcelT, r.parcelP));
    int ice = r.parcelT > 0.0f ? 1 : -1;
    r.parcelMixingRatio = AMIXR(r.parcelTd, r.parcelP);
    if (selector >= 2 && selector <= 7) return finish(0);

    // LCL (its height above the parcel is carried into the sounding's frame).
    float lclAbove = kNoValue;
    TPZLCL(p, td, n, r.parcelT, r.parcelTd, r.parcelP, ice, r.lclP, lclAbove, r.lclT, r.lclDewPoint,
           r.lclMixingRatio);
    if (!(r.lclP > 0.0f)) {
        r.lclT = kGridMissing;
        r.lclHeight = kGridMissing;
        r.cclP = r.cclT = r.cclHeight = r.cclTheta = r.cclOS = kNoCcl;
        return noLfc(kGridMissing);
    }
    const float lclZ = parcelZ + lclAbove;
    r.lclHeight = lclZ;
    r.lclTheta = THTA(r.lclT, r.lclP);
    r.lclOS = TMCK(OS(r.lclT, r.lclP));
    if (selector >= 8 && selector <= 14) return finish(0);

    // CCL.
    CCLPAR(p, z, t, r.parcelMixingRatio, n, r.cclP, r.cclT, r.cclHeight);
    if (r.cclP > 0.0f) {
        r.cclTheta = THTA(r.cclT, r.cclP);
        r.cclOS = TMCK(OS(r.cclT, r.cclP));
    } else {
        r.cclTheta = r.cclOS = kNoCcl;
    }
    if (selector >= 15 && selector <= 19) return finish(0);

    // LFC.
    FREECL(p, t, td, n, r.lclP, r.lclT, r.lclDewPoint, r.lfcP, r.lfcT, r.lfcDewPoint);
    if (r.lfcP == kNoValue) return noLfc(kNoValue);
    const float lfcZ = HCOUNT(p, z, n, r.lfcP);
    r.lfcHeight = lfcZ;
    r.lfcTheta = THTA(r.lfcT, r.lfcP);
    r.lfcOS = TMCK(OS(r.lfcT, r.lfcP));
    if (selector >= 20 && selector <= 25) return finish(0);

    // EL.
    EQLEV(p, t, td, n, r.lclP, r.lclT, r.lfcP, r.lfcT, r.elP, r.elT, r.elDewPoint);
    const float elZ = HCOUNT(p, z, n, r.elP);
    r.elHeight = elZ;
    if (selector >= 26 && selector <= 29) return finish(0);

    // CAPE, CIN and the maximum parcel level; with the virtual-temperature
    // correction the environment's virtual temperatures against the parcel's.
    if (virtualCorrection()) {
        // The environment's virtual temperature in steps of at most 10 hPa,
        // from its temperature, dew point and height interpolated in ln p.
        std::vector<float> dp, dtv, dz;
        for (int i = 0; i < n; ++i) {
            dp.push_back(p[i]);
            dtv.push_back(TMKC(TVRK(t[i], td[i], p[i])));
            dz.push_back(z[i]);
            if (i + 1 >= n || !(p[i] > p[i + 1]) || !(p[i + 1] > 0.0f)) continue;
            const int pieces = int(std::ceil((double(p[i]) - p[i + 1]) / 10.0));
            const double l0 = std::log(double(p[i])), l1 = std::log(double(p[i + 1]));
            for (int j = 1; j < pieces; ++j) {
                const double pp = double(p[i]) - (double(p[i]) - p[i + 1]) * j / pieces;
                const double f = (std::log(pp) - l0) / (l1 - l0);
                const double tj = t[i] + f * (double(t[i + 1]) - t[i]),
                             tdj = td[i] + f * (double(td[i + 1]) - td[i]);
                dp.push_back(float(pp));
                dtv.push_back(TMKC(TVRK(float(tj), float(tdj), float(pp))));
                dz.push_back(float(z[i] + f * (double(z[i + 1]) - z[i])));
            }
        }
        const VirtualParcel vp{0.001 * double(r.parcelMixingRatio), r.lclP, r.lclT};
        ENERGY(r.parcelP, r.parcelT, parcelZ, r.lclP, r.lclT, lclZ, r.lfcP, r.elP, r.lfcT, r.elT, lfcZ, elZ,
               dp.data(), dtv.data(), dz.data(), int(dp.size()), r.cape, r.cin, r.maxParcelLevel, &vp,
               virtualOfMixingRatio(r.parcelT, vp.w));
    } else {
        ENERGY(r.parcelP, r.parcelT, parcelZ, r.lclP, r.lclT, lclZ, r.lfcP, r.elP, r.lfcT, r.elT, lfcZ, elZ,
               p, t, z, n, r.cape, r.cin, r.maxParcelLevel);
    }
    return finish(0);
}

float thermo::parcelResult(const ParcelResultSet& r, int arg) {
    const float* const byArg[] = {&r.parcelP,       &r.parcelT,
                                  &r.parcelTd,      &r.parcelMixingRatio,
                                  &r.parcelHeight,  &r.parcelChoiceValue,
                                  &r.parcelTheta,   &r.parcelOS,
                                  &r.lclP,          &r.lclHeight,
                                  &r.lclT,          &r.lclMixingRatio,
                                  &r.lclDewPoint,   &r.lclTheta,
                                  &r.lclOS,         &r.cclP,
                                  &r.cclT,          &r.cclHeight,
                                  &r.cclTheta,      &r.cclOS,
                                  &r.lfcP,          &r.lfcT,
                                  &r.lfcDewPoint,   &r.lfcHeight,
                                  &r.lfcTheta,      &r.lfcOS,
                                  &r.elP,           &r.elT,
                                  &r.elDewPoint,    &r.elHeight,
                                  &r.cape,          &r.cin,
                                  &r.maxParcelLevel};
    if (arg < 9 || arg > 41) return kNoValue;
    return *byArg[arg - 9];
}

int thermo::virtualParcelAnalysis(const float* p, float* t, float* td, const float* z, int n,
                                  ParcelResultSet& r) {
    ParcelSettings& ps = thermoState().parcelSettings;
    const int32_t kept = ps.VirtualTemperatureCorrection;
    ps.VirtualTemperatureCorrection = kept | 1;
    const int status = CALCCONVECT(31, ps.AglHeightFlag, p, t, td, z, n, 0, r);
    ps.VirtualTemperatureCorrection = kept;
    return status;
}

}  // namespace kest
