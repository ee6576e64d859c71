// The grid builders of the thermodynamics: the fields a grid file does not
// store, computed at every point from the fields it does. The field request
// reaches them through the derived-field table (registerThermoFields), the
// evaluator's thermodynamic words call the rest directly.
//
// Grids are NX*NY values, first index fastest. A builder that fetches its own
// inputs returns 0 with the result in out, or the status of the input that
// could not be had (301 when the file lacks it), out untouched. Inputs above
// 1.0E30 are missing and give 9.9E31 at their point unless a routine says
// otherwise.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/word.h"

namespace kest {

// ---- Moisture and pressure ----
// One of "RELH" "DWPT" (K) "VAPR" "SVPR" "MIXR" (kg/kg) "SMIX" "SDEF" "SPFH"
// "LVAP" "DPDP" "WBPT" at the level: stored, else derived from the
// temperature, pressure and whatever moisture field the level holds.
int MIXR(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour, Word code);
// Pressure (hPa) of any level code: constant, sigma, boundary layer, height
// above ground, the surface, isentropic. 99 for a code it cannot read.
int PRES(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour);
// Condensation pressure (mode 1, "CNPR") or pressure minus it (mode 2, "CNPD").
int CONDPR(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour, int mode);
// Dew point (deg C) from the mixing ratio w (g/kg) and p (hPa).
void DPTEMP(const float* w, const float* p, int32_t nx, int32_t ny, float* out);
// LCL temperature (deg C) and pressure (hPa) of one parcel (T, Td deg C or K).
void LCLTP(float t, float td, float p, float& tl, float& pl);
// x at p by interpolation in ln p in a profile ordered bottom up; 9.9E31
// outside it.
float PVALUE(float p, const float* pr, int n, const float* x);
// The LCL of a parcel (T, Td deg C at p hPa) lifted through a sounding of n
// levels ordered bottom up (pr hPa, z m): its pressure pl, temperature tl
// (deg C, Bolton), mixing ratio w (g/kg) and dew point tdl (deg C) there,
// and its height zl, written only when pl lies 0.1 hPa or more from the
// lowest level. With bit 0 of VirtualTemperatureCorrection set the parcel
// rises with its virtual temperature. Its working values go to the log.
void LCL(const float* pr, const float* z, float t, float td, float p, int n, float& pl, float& zl, float& tl,
         float& w, float& tdl);

// ---- Potential temperatures ----
// "THTA" (K) at the level; 99 for an isentropic code without three digits.
int THETA(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour);
// Equivalent potential temperature (form 1, "THTE") or its saturated form
// (form 2, "THTS") at the level (K).
int THETAE(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour, int form);
void THTMPP(const float* t, const float* p, int32_t nx, int32_t ny, float* out);
void TMPTHP(const float* theta, const float* p, int32_t nx, int32_t ny, float* out);
void TMPTHE(const float* thetaE, const float* p, int32_t nx, int32_t ny, float* out);
void TPLCL(const float* t, const float* td, const float* p, int32_t nx, int32_t ny, float* tl, float* pl);

// ---- Stability indices (deg C or K differences; "SWET" a number) ----
int CALCTOTL(std::span<float> out, int32_t nx, int32_t ny, int16_t hour);
int CALCCTOTL(std::span<float> out, int32_t nx, int32_t ny, int16_t hour);
int CALCVTOTL(std::span<float> out, int32_t nx, int32_t ny, int16_t hour);
int CALCKINDX(std::span<float> out, int32_t nx, int32_t ny, int16_t hour);
int CALCSHOW(std::span<float> out, int32_t nx, int32_t ny, int16_t hour);
int CALCSWET(std::span<float> out, int32_t nx, int32_t ny, int16_t hour);
int CALCLIFT(std::span<float> out, int32_t nx, int32_t ny, int16_t hour);
namespace thermo {
// The SWEAT index of one point: T, Td deg C, speeds in knots, directions
// the wind comes from (degrees).
float sweatIndex(float t850, float td850, float t500, float f850, float d850, float f500, float d500);
}  // namespace thermo

// ---- Parcel profiles, CAPE and the parcel grids ----
// NX x NY x 10 fields x up to 100 levels, lowest level first: 1 pressure,
// 2 height, 3 temperature, 4 dew point (deg C), 5 u, 6 v; 10 scratch.
struct ParcelProfiles {
    int32_t nx = 0, ny = 0, levels = 0;
    std::vector<float> values;
    std::vector<float> surfaceHeight;  // the " SFC" height (m), 0 where not stored
    size_t n() const { return size_t(nx) * size_t(ny); }
    float* field(int level, int f) { return values.data() + (size_t(level - 1) * 10 + size_t(f - 1)) * n(); }
    const float* field(int level, int f) const {
        return values.data() + (size_t(level - 1) * 10 + size_t(f - 1)) * n();
    }
};
inline constexpr int kMaxProfileLevels = 100;
// Builds the profiles from the levels of "CURRLEV.DSP". ordering 1 takes the
// surface and boundary-layer levels, any other value pressure levels only.
// 0 done, 1 the level list cannot be read, 2 fewer than 5 levels.
int GETPARCEL(ParcelProfiles& profiles, int32_t nx, int32_t ny, int16_t hour, int ordering);
// The parcel quantity of StabilitySelector at every point (see the table of
// parcel codes); level is the current level code (the given-level parcel).
void CALCCAPE(std::span<float> out, const ParcelProfiles& profiles, Word level, int selector);
namespace thermo {
// The point's sounding CALCCAPE hands to the parcel engine: levels whose
// pressure is not below the point's surface pressure are skipped (level 1
// stays), temperatures deg C. Returns the level count; levelIndex becomes the
// position of the given level in it (0 when it is not there).
int pointSounding(const ParcelProfiles& profiles, size_t point, Word givenLevel, float* p, float* z, float* t,
                  float* td, int& levelIndex);
}  // namespace thermo
// The 40 stability and parcel codes of the field request.
int GETSTAB(Word code, std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour);
namespace thermo {
// StabilitySelector of a parcel code, 0 for any other.
int stabilitySelectorOf(Word code);
}  // namespace thermo

// ---- Wet bulb ----
int CALCWBT(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour, int mode);
void CWBT(const float* p, const float* t, const float* rh, int32_t nx, int32_t ny, int mode, float* out);
int CALCWBZ(std::span<float> out, int32_t nx, int32_t ny, int16_t hour, int mode);
void WBZERO(float startHeight, const float* p, const float* z, const float* t, const float* td, int n,
            float& p0, float& z0, float& t0);
int CALCWBPT(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour);
// T[0] in, T[1..n] out: the saturated parcel at start + c (end - start)/n.
void PSEUDOLIFT(int n, float startP, float endP, float* t);

// ---- Virtual temperature, density, precipitation type ----
void CALCVTEMP(float* out, const float* t, const float* p, int32_t nx, int32_t ny);
int CALCDENSITY(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour);
// 0 no type (fewer than two usable levels, or a top within 150 hPa of the
// bottom), 1 snow, 2 sleet, 3 freezing rain, 4 rain.
int PRECIPTYPE(int n, const float* p, const float* z, const float* t, const float* td);
float PR_MSKN(float speed);
float PR_PMSL(float p, float t, float td, float z);

// ---- Shear, storm motion, bulk Richardson number ----
// The shear or storm-motion word into out (two grids, u then v, for "WAVG"
// "TSHR" "RMSS" "LMSS" "SRWR" "SRWL"); level1 and level2 the layer.
int GETSHEAR(Word word, std::span<float> out, int32_t nx, int32_t ny, Word level1, Word level2, int16_t hour);
namespace thermo {
// Whether the word fills two grids.
bool shearWordIsVector(Word word);
bool isShearWord(Word word);
}  // namespace thermo
// BRN shear (m2/s2) of the profiles.
void CALCBRSH(std::span<float> out, const ParcelProfiles& profiles);
// Bulk Richardson number: CAPE / BRN shear, 200.1 above 200, 0 below 0.
int CALCBRCH(std::span<float> out, const ParcelProfiles& profiles, Word level, int16_t hour);

// Corfidi vector (u, v into two grids): the mean wind of 850, 700, 500 and
// 300 hPa less the 850 hPa wind.
int CALCCORFIDI(std::span<float> out, int32_t nx, int32_t ny, int16_t hour);

namespace thermo {
// Registers the builders above in the field request's derived-field table.
void registerThermoFields();
}  // namespace thermo

}  // namespace kest

namespace kest::thermo {

// Relative humidity (%, at most 100) of specific humidity q (kg/kg) at T (K)
// and p (hPa), Tetens saturation vapour pressure:
// 1e4 q p / (379.90515 exp((17.269388 T - 4717.306)/(T - 35.86))).
double rhFromSpecificHumidity(double t, double q, double p);
// Dew point (K) at T (K) and RH (%, limited to 1 ... 100): the root of
// es(Td) = 0.01 RH es(T), ln es = 26.66082 - 6106.396/T - 0.009137902 T.
double dewPointFromRh(double t, double rh);
// Bulk Richardson number: CAPE / BRN shear; 200.1 above 200, 0 below 0 (no
// free convection, CAPE -1).
float bulkRichardson(float cape, float shear);

}  // namespace kest::thermo
