// The sounding index calculator SOUNDINGPARMS and the routines it calls: the
// layer winds and the Corfidi vector, the storm motions, helicities and
// composite parameters, the stability indices and the convective energy,
// updraft and level diagnostics of one sounding.
//
// Profiles are 0-based arrays of N levels, level 1 (index 0) at the ground,
// pressure decreasing upward. -9999.0 marks a missing value.
#pragma once
#include <array>
#include <cstdint>

#include "soundings/state.h"
#include "thermo/state.h"

namespace kest {

// The indices of one sounding. Speeds in m/s, directions in degrees from
// which the wind blows, heights in m above the first level unless noted.
struct SoundingIndexSet {
    float PWATER = kProfileMissing;    // precipitable water, cm
    float CONVT = kProfileMissing;     // convective temperature, deg C
    float DEFICIT = kProfileMissing;   // convective energy deficit, J/kg; 8888 without an intersection
    float HSIZE = kProfileMissing;     // hail-size estimate from VVMAX
    float DENBUOY = kProfileMissing;   // CAPE per hPa of the LFC-to-EL depth
    float VVMAX = kProfileMissing;     // largest updraft below the EL, m/s
    float SHWLTR = kProfileMissing;    // Showalter index
    float TOTAL = kProfileMissing;     // Total Totals
    float CRSTOT = kProfileMissing;    // Cross Totals
    float VERTOT = kProfileMissing;    // Vertical Totals
    float SWEATX = kProfileMissing;    // SWEAT index
    float KINDEX = kProfileMissing;    // K index
    float LIFTED = kProfileMissing;    // lifted index of the first-level parcel at 500 hPa
    float AVGDIR = kProfileMissing;    // mean wind 3-10 km; 999 when not computable
    float AVGSPD = kProfileMissing;    // 99 when not computable
    float SHR03DIR = kProfileMissing;  // bulk wind differences; 99999 when the layer is not covered
    float SHR03SPD = kProfileMissing;  // negative when the wind weakens with height
    float SHR36DIR = kProfileMissing;
    float SHR36SPD = kProfileMissing;
    float SHR612DIR = kProfileMissing;
    float SHR612SPD = kProfileMissing;
    float VGPSHEAR = kProfileMissing;  // shear term of VGP
    float BRSHEAR = kProfileMissing;   // bulk shear of the whole wind profile
    float RMDIR = kProfileMissing;     // right-mover storm motion
    float RMSPD = kProfileMissing;
    float LMDIR = kProfileMissing;  // left-mover storm motion
    float LMSPD = kProfileMissing;
    float BRN = kProfileMissing;                               // bulk Richardson number, CAPE / BRSHEAR
    float EHI = kProfileMissing;                               // energy-helicity index
    float VGP = kProfileMissing;                               // vorticity generation parameter
    float SCP = kProfileMissing;                               // supercell composite parameter
    float STP = kProfileMissing;                               // significant tornado parameter
    std::array<float, kProfileLevels> DVALZ = filledColumn();  // heights where the D value changes sign
    float BSHRDIR = kProfileMissing;                           // bulk shear of the whole wind profile
    float BSHRSPD = kProfileMissing;
    float SRHRM = kProfileMissing;   // storm-relative helicity, right mover, m2/s2
    float SRHLM = kProfileMissing;   // left mover
    float SRH2RM = kProfileMissing;  // second helicity sums
    float SRH2LM = kProfileMissing;
    float CORFDIR = kProfileMissing;  // Corfidi vector
    float CORFSPD = kProfileMissing;
    float FRZP = kProfileMissing;    // freezing-level pressure, hPa
    float FRZLVL = kProfileMissing;  // freezing-level height above the first level, m

    static std::array<float, kProfileLevels> filledColumn() {
        std::array<float, kProfileLevels> a{};
        a.fill(kProfileMissing);
        return a;
    }
};

// The index calculator's own wind profile: the input levels that carry a
// wind, in m/s, with their components (u = v = -9999 for a speed or direction
// out of range). K levels; index 0 lowest.
struct SoundingWorkProfile {
    ProfileColumn PW{};   // pressure, hPa
    ProfileColumn Z{};    // height, m
    ProfileColumn DIR{};  // degrees
    ProfileColumn SPD{};  // m/s
    ProfileColumn U{};
    ProfileColumn V{};
    int32_t K = 0;
};

// ---- Layer winds (layers in km above zsfc; Z, U, V of the K wind levels) ----
// Mean wind of the layer by trapezoids in height; -9999 when the layer is
// not covered by the profile.
void SOUNDINGAVWIND(float zsfc, float top, float bottom, const float* Z, const float* U, const float* V,
                    int32_t K, float& direction, float& speed);
// Bulk wind difference top minus bottom; the speed negative when the wind is
// weaker at the top; 99999 when the layer is not covered.
void SOUNDINGTHWIND(float zsfc, float top, float bottom, const float* Z, const float* U, const float* V,
                    int32_t K, float& direction, float& speed);
// Corfidi vector: the mean of the 850, 700, 500 and 300 hPa winds less the
// 850 hPa wind; -9999 when one of the four pressures is not a wind level.
void SOUNDINGCORFIDI(const float* PW, const float* U, const float* V, int32_t K, float& direction,
                     float& speed);
// Sum of the wind-difference magnitudes between consecutive levels from the
// first level up to ztop, added onto shear (covered layers only).
void SOUNDINGSHEAR(float zsfc, float top, float bottom, const float* Z, const float* U, const float* V,
                   int32_t K, float& shear);
// Densities (kg/m3) of the NT thermodynamic levels ZT interpolated to the K
// wind heights Z; a wind level outside every layer keeps its value in rhow.
void SOUNDINGWNDRHO(const float* rho, const float* ZT, int32_t NT, const float* Z, int32_t K, float* rhow);
// Bulk Richardson number from density-weighted 0-6 km and 0-500 m mean winds;
// -9999 when the profile does not span the 6 km layer.
void SOUNDINGRICH(const float* ZT, const float* Z, const float* U, const float* V, const float* rho,
                  int32_t NT, int32_t K, float cape, float& richardson, float& direction, float& speed);

// ---- Storm motion, helicity and composites ----
struct StormIndices {
    float BSHRSPD = kProfileMissing, BSHRDIR = kProfileMissing, VGPSHEAR = kProfileMissing,
          BRSHEAR = kProfileMissing;
    float RMDIR = kProfileMissing, RMSPD = kProfileMissing, LMDIR = kProfileMissing, LMSPD = kProfileMissing;
    float BRN = kProfileMissing, EHI = kProfileMissing, SCP = kProfileMissing, STP = kProfileMissing;
    float SRHRM = kProfileMissing, SRHLM = kProfileMissing, SRH2RM = kProfileMissing,
          SRH2LM = kProfileMissing;
};
// Bulk shear, Bunkers-style storm motions (7.5 m/s either side of the 0-6 km
// mean wind, across the shear), helicities over 0-8 km and BRN, EHI, SCP,
// STP. lclHeight in the frame the parcel analysis gave it.
void SOUNDINGHLCYBRS(float zsfc, const float* PW, const float* U, const float* V, const float* Z, int32_t K,
                     float cape, float lclHeight, StormIndices& out);

// ---- Stability indices (P, T, TD of N levels) ----
void SOUNDINGK(const float* P, const float* T, const float* TD, int32_t N, float& kindex);
void SOUNDINGTOTALS(const float* P, const float* T, const float* TD, int32_t N, float& total, float& cross,
                    float& vertical);
void SOUNDINGSHOWAL(const float* P, const float* T, const float* TD, int32_t N, float& showalter);
void SOUNDINGSWEAT(const float* P, const float* T, const float* TD, int32_t N, const float* PW,
                   const float* U, const float* V, int32_t K, float& sweat);

// ---- Energy, updraft and level diagnostics ----
// Energy (J/kg) the surface air heated to convt still needs to rise to where
// its potential temperature meets the environment's; 8888 (and a log line)
// when it never does.
float SOUNDINGDEFICIT(const float* P, const float* Z, const float* T, float convt, int32_t N);
// Updraft w (m/s) of every level into w (N values) and its largest value at
// or below the EL pressure (every level with elP -9999).
float SOUNDINGVVEL(float elP, const float* P, const float* Z, const float* T, float mixingRatio, int32_t N,
                   float* w);
float SOUNDINGHAILSIZ(float vvmax);
// D value -(T + 8 (T - TD)), limited below at -14.9.
namespace soundings {
float soundingDValue(float t, float td);
}  // namespace soundings
// Heights above zsfc where the D value changes sign, in dvalz (at most N).
void SOUNDINGDVALUE(float zsfc, const float* Z, const float* T, const float* TD, int32_t N, float* dvalz);
// Freezing level: pressure and height above zsfc; unwritten when every level
// is above 0 deg C.
void SOUNDINGFRZLEV(float zsfc, const float* P, const float* Z, const float* T, int32_t N, float& frzp,
                    float& frzlvl);
// Cloud top: the height of the first level at or above the base pressure
// whose w is below 0.01 m/s; 99999 when none, 88888 when the base is the top.
float SOUNDINGCTOP(const float* P, const float* Z, const float* w, float baseP, int32_t N);

// The whole index set of one sounding from its profile and the parcel
// analysis CALCCONVECT made of it. T is the temperature column (not the
// virtual temperature); SPD in knots. Every output starts at -9999.0; with
// fewer than 5 levels the log gets "Not enough pressure levels for
// analysis." and the presets stand.
void SOUNDINGPARMS(const float* P, const float* T, const float* TD, const float* DIR, const float* SPD,
                   const float* Z, int32_t N, const ParcelResultSet& parcel, SoundingIndexSet& out);

}  // namespace kest
