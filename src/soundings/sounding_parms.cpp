// The sounding index calculator: builds the wind profile of one sounding and
// calls the index routines in their fixed order.
#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "soundings/sounding_indices.h"
#include "soundings/sounding_profile_math.h"
#include "thermo/adiabats.h"
#include "thermo/parcel_energy.h"
#include "thermo/thermo_functions.h"

namespace kest {
namespace {

// A profile value that stands for "missing": -9999, or -9999 x 1.9425 for an
// observed speed converted to knots.
bool missingValue(float x) { return x <= -9998.0f; }

// A parcel result that was not found: -9999, or the +-9.9E31 markers of a
// missing LCL or CCL.
bool parcelMissing(float x) { return x == kProfileMissing || std::fabs(x) > 1.0e30f; }

// Temperature (deg C) at p on the dry adiabat of potential temperature theta
// (deg C): (theta + 273.16)(p / 1000)^0.286 - 273.16.
float dryAdiabatTemperature(float theta, float p) {
    return float((double(theta) + 273.16) * std::pow(double(p) / 1000.0, 0.286) - 273.16);
}

// The work profile: the levels that carry a wind, speeds in m/s.
void buildWorkProfile(const float* P, const float* DIR, const float* SPD, const float* Z, int32_t N,
                      SoundingWorkProfile& w) {
    w.K = 0;
    for (int i = 0; i < N; ++i) {
        if (missingValue(DIR[i]) || missingValue(SPD[i])) continue;
        const size_t k = size_t(w.K++);
        w.PW[k] = P[i];
        w.Z[k] = Z[i];
        w.DIR[k] = DIR[i];
        w.SPD[k] = SPD[i] * 0.5144f;
        const float s = w.SPD[k], d = w.DIR[k];
        if (s >= 0.0f && s <= 250.0f && d >= 0.0f && d <= 360.0f) {
            w.U[k] = -s * std::sin(d * 0.0174533f);
            w.V[k] = -s * std::cos(d * 0.0174533f);
        } else {
            w.U[k] = kProfileMissing;
            w.V[k] = kProfileMissing;
        }
    }
}

// The wind routines see only the levels whose components could be formed.
SoundingWorkProfile usableWinds(const SoundingWorkProfile& w) {
    SoundingWorkProfile o;
    for (int i = 0; i < w.K; ++i) {
        const size_t s = size_t(i);
        if (w.U[s] == kProfileMissing && w.V[s] == kProfileMissing) continue;
        const size_t k = size_t(o.K++);
        o.PW[k] = w.PW[s];
        o.Z[k] = w.Z[s];
        o.DIR[k] = w.DIR[s];
        o.SPD[k] = w.SPD[s];
        o.U[k] = w.U[s];
        o.V[k] = w.V[s];
    }
    return o;
}

// Precipitable water of the levels from the ground up to the first level
// without a dew point.
float precipitableWater(const float* P, const float* TD, int32_t N) {
    int n = 0;
    while (n < N && !missingValue(TD[n]) && !missingValue(P[n])) ++n;
    return n >= 2 ? PRECPW(TD, P, n) : kProfileMissing;
}

}  // namespace

void SOUNDINGPARMS(const float* P, const float* T, const float* TD, const float* DIR, const float* SPD,
                   const float* Z, int32_t N, const ParcelResultSet& parcel, SoundingIndexSet& out) {
    out = SoundingIndexSet{};
    if (N < 5) {
        core::logLine("Not enough pressure levels for analysis.");
        return;
    }
    N = std::min<int32_t>(N, kProfileLevels);
    const float zsfc = Z[0];
    const float cape = parcelMissing(parcel.cape) ? kProfileMissing : parcel.cape;

    SoundingWorkProfile all;
    buildWorkProfile(P, DIR, SPD, Z, N, all);
    const SoundingWorkProfile w = usableWinds(all);
    if (w.K > 0) {
        SOUNDINGAVWIND(zsfc, 10.0f, 3.0f, w.Z.data(), w.U.data(), w.V.data(), w.K, out.AVGDIR, out.AVGSPD);
        SOUNDINGCORFIDI(w.PW.data(), w.U.data(), w.V.data(), w.K, out.CORFDIR, out.CORFSPD);
        StormIndices s;
        SOUNDINGHLCYBRS(zsfc, w.PW.data(), w.U.data(), w.V.data(), w.Z.data(), w.K, cape,
                        parcelMissing(parcel.lclHeight) ? kProfileMissing : parcel.lclHeight, s);
        out.BSHRSPD = s.BSHRSPD;
        out.BSHRDIR = s.BSHRDIR;
        out.VGPSHEAR = s.VGPSHEAR;
        out.BRSHEAR = s.BRSHEAR;
        out.RMDIR = s.RMDIR;
        out.RMSPD = s.RMSPD;
        out.LMDIR = s.LMDIR;
        out.LMSPD = s.LMSPD;
        out.BRN = s.BRN;
        out.EHI = s.EHI;
        out.SCP = s.SCP;
        out.STP = s.STP;
        out.SRHRM = s.SRHRM;
        out.SRHLM = s.SRHLM;
        out.SRH2RM = s.SRH2RM;
        out.SRH2LM = s.SRH2LM;
        SOUNDINGTHWIND(zsfc, 3.0f, 0.0f, w.Z.data(), w.U.data(), w.V.data(), w.K, out.SHR03DIR, out.SHR03SPD);
        SOUNDINGTHWIND(zsfc, 6.0f, 3.0f, w.Z.data(), w.U.data(), w.V.data(), w.K, out.SHR36DIR, out.SHR36SPD);
        SOUNDINGTHWIND(zsfc, 12.0f, 6.0f, w.Z.data(), w.U.data(), w.V.data(), w.K, out.SHR612DIR,
                       out.SHR612SPD);
    }

    out.PWATER = precipitableWater(P, TD, N);

    if (!parcelMissing(parcel.cclT) && !parcelMissing(parcel.cclP) && parcel.cclP > 0.0f) {
        out.CONVT = dryAdiabatTemperature(O(parcel.cclT, parcel.cclP), P[0]);
        out.DEFICIT = SOUNDINGDEFICIT(P, Z, T, out.CONVT, N);
    }

    // Lifted index: the first-level parcel lifted as the drawn parcel curve
    // is (up the pseudo-adiabat above its LCL), its virtual temperature
    // against the environment's at 500 hPa (the parcel keeps its mixing
    // ratio below its LCL, saturated above it).
    const float t500 = soundings::valueAtPressure(P, T, N, 500.0f);
    const float td500 = soundings::valueAtPressure(P, TD, N, 500.0f);
    const float parcel500 = soundings::parcelCurveTemperature(P[0], T[0], TD[0], 500.0f);
    if (t500 != kProfileMissing && parcel500 != kProfileMissing) {
        const float tv500 = td500 == kProfileMissing ? t500 : TMKC(TVRK(t500, td500, 500.0f));
        const double parcelW = 0.001 * std::min(AMIXR(TD[0], P[0]), AMIXR(parcel500, 500.0f));
        out.LIFTED = tv500 - virtualOfMixingRatio(parcel500, parcelW);
    }

    if (!parcelMissing(parcel.lclMixingRatio)) {
        ProfileColumn updraft{};
        const float elP = parcelMissing(parcel.elP) ? kProfileMissing : parcel.elP;
        out.VVMAX = SOUNDINGVVEL(elP, P, Z, T, parcel.lclMixingRatio, N, updraft.data());
        out.HSIZE = SOUNDINGHAILSIZ(out.VVMAX);
    }

    if (cape != kProfileMissing && !parcelMissing(parcel.lfcP) && !parcelMissing(parcel.elP) &&
        parcel.lfcP - parcel.elP > 0.0f)
        out.DENBUOY = cape / (parcel.lfcP - parcel.elP);

    if (cape != kProfileMissing && cape >= 0.0f && out.VGPSHEAR != kProfileMissing)
        out.VGP = std::sqrt(cape) * out.VGPSHEAR;

    SOUNDINGDVALUE(zsfc, Z, T, TD, N, out.DVALZ.data());
    SOUNDINGFRZLEV(zsfc, P, Z, T, N, out.FRZP, out.FRZLVL);
    SOUNDINGTOTALS(P, T, TD, N, out.TOTAL, out.CRSTOT, out.VERTOT);
    SOUNDINGSWEAT(P, T, TD, N, w.PW.data(), w.U.data(), w.V.data(), w.K, out.SWEATX);
    SOUNDINGSHOWAL(P, T, TD, N, out.SHWLTR);
    SOUNDINGK(P, T, TD, N, out.KINDEX);

    if (out.AVGSPD == kProfileMissing) {
        out.AVGSPD = 99.0f;
        out.AVGDIR = 999.0f;
    }
}

}  // namespace kest
