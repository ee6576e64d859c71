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

// The whole index set of one sounding from its profile and the parcel
// analysis CALCCONVECT made of it. T is the temperature column (not the
// virtual temperature); SPD in knots. Every output starts at -9999.0; with
// fewer than 5 levels the log gets "Not enough pressure levels for
// analysis." and the presets stand.
void SOUNDINGPARMS(const float* P, const float* T, const float* TD, const float* DIR, const float* SPD,
                   const float* Z, int32_t N, const ParcelResultSet& parcel, SoundingIndexSet& out);

}  // namespace kest
