// The parcel engine: analyses one sounding. It chooses the lifted parcel
// (ParcelChoice), lifts it dry-adiabatically to its lifting condensation
// level (LCL), finds the convective condensation level (CCL), lifts the
// saturated parcel from the LCL to the level of free convection (LFC) and the
// equilibrium level (EL), and hands the column to the energy integrals for
// CAPE, CIN and the maximum parcel level.
//
// Soundings are 0-based arrays of n levels, level 1 (index 0) at the bottom,
// pressure (hPa) decreasing with the index; temperature and dew point in
// deg C; heights in m as the caller supplies them. -9999.0 marks a missing
// value (only PMAX tests for it). Every search is bounded: a sounding that
// never reaches a level gives the missing value, never a hang.
#pragma once

#include "thermo/state.h"

namespace kest {

// With the virtual-temperature correction (VTMP) the parcel still starts from
// its temperature and dew point and follows the dry and saturated adiabats of
// its temperature; its buoyancy (LFC, EL, CAPE, CIN) compares its virtual
// temperature with the environment's (Doswell and Rasmussen 1994): below the
// LCL it keeps its mixing ratio, above it it holds the saturation mixing
// ratio, without condensate. The LFC and EL temperatures are then the
// environment's virtual temperatures.
//
// Runs the engine on one sounding and fills the result set (every value not
// reached is -9999.0 on return; see ParcelResultSet for the other markers).
// selector: 2 to 7 stop after the lifted parcel, 8 to 14 after the LCL, 15 to
// 19 after the CCL, 20 to 25 after the LFC, 26 to 29 after the EL, any other
// value runs every step including the energy integrals.
// aglFlag 1: the parcel, LCL, CCL, LFC and EL heights are given above the
// ground (the height of level 1); otherwise in the frame of z. The maximum
// parcel level stays in the frame of z. The LCL height is the parcel's height
// plus its dry-adiabatic rise to the LCL, so that every height (and the
// energy integrals, which mix the LCL with the sounding's levels) shares the
// frame of z.
// levelIndex: the level (1-based) of the given-level parcel (ParcelChoice 3).
// t and td are only read, except that a value above 200 met by OW is turned
// into Celsius in place.
// Returns 0, or 1 when there is no LFC (or no parcel could be chosen).
int CALCCONVECT(int selector, int aglFlag, const float* p, float* t, float* td, const float* z, int n,
                int levelIndex, ParcelResultSet& r);

namespace thermo {
// The value of argument number arg (9 ... 41) of the engine's result list.
float parcelResult(const ParcelResultSet& r, int arg);
// The whole analysis (CALCCONVECT, selector 31) of the parcel ParcelChoice
// chooses, lifted from its temperature and dew point and buoyant by the
// virtual temperatures of parcel and environment, whatever the "VTMP"
// setting, which is as it was afterwards. The sounding displays and the
// profile export analyse their profiles so, and agree.
int virtualParcelAnalysis(const float* p, float* t, float* td, const float* z, int n, ParcelResultSet& r);
}  // namespace thermo

// Chooses the parcel by ParcelChoice: 0 PMAX, 1 level 1, 2 MEAN, 3 the level
// levelIndex. value: the largest OW (0), the OW of the level (1, 3) or the
// mixed-layer potential temperature (2), deg C. Outputs are left unwritten
// when no parcel can be chosen.
void LIFTST(const float* p, float* t, float* td, int n, int levelIndex, float& pp, float& pt, float& ptd,
            float& value);
// Most unstable parcel within 150 hPa of the ground: the highest OW met in
// 1 hPa steps, the lowest point winning ties; layers with a missing value are
// passed over. With every layer passed over the outputs are left unwritten and
// value is -100.0.
void PMAX(const float* p, const float* t, const float* td, int n, float& pp, float& pt, float& ptd,
          float& value);
// Mixed-layer parcel of the lowest 100 hPa: mean potential temperature and
// mean relative humidity, placed where the sounding's potential temperature
// reaches the mean. Outputs unwritten when no layer holds that crossing or the
// sounding does not reach 100 hPa above level 1.
void MEAN(const float* p, const float* t, const float* td, int n, float& pp, float& pt, float& ptd,
          float& value);
// LCL of the parcel by DRYLIFT, then the environment dew point (linear in
// ln p) and its mixing ratio (g/kg) at the LCL. ice is set again from that dew
// point. When the LCL lies outside the sounding, envTd and lclW are -9999.0.
void TPZLCL(const float* p, const float* td, int n, float& parcelT, float parcelTd, float parcelP, int& ice,
            float& lclP, float& lclZ, float& lclT, float& envTd, float& lclW);
// One parcel (p, t, td) to its LCL: pressure (hPa), temperature (deg C) and
// height above the parcel (m, 102.55286 m per K of dry-adiabatic cooling).
// The parcel starts from its temperature also with the virtual-temperature
// correction on. lclP is -9999.0 when it cannot be found.
void DRYLIFT(float p, float& t, float td, int ice, float& lclP, float& lclT, float& lclZ);
// CCL of the parcel's mixing ratio w (g/kg): where the sounding meets the
// saturation temperature of w. Outputs stay -9.9E31 when it is not found.
void CCLPAR(const float* p, const float* z, const float* t, float w, int n, float& cclP, float& cclT,
            float& cclZ);
// Temperature (K) at which air at p (hPa) is saturated with mixing ratio w
// (kg/kg), from ln es = 26.66082 - 6106.396/T - 0.009137902 T (es hPa);
// -9999.0 when none exists.
float MIXRATIO_TEMP(float p, float w);
// LFC: the first point above the LCL (1 hPa steps) where the environment is
// not warmer than the saturated parcel from the LCL. Outputs -9999.0 when not
// found within 5 hPa of the top.
void FREECL(const float* p, const float* t, const float* td, int n, float lclP, float& lclT, float envTdLcl,
            float& lfcP, float& lfcT, float& lfcTd);
// EL: the first point above the LFC where the environment is not colder than
// the parcel. Outputs -9999.0 when not found within 5 hPa of the top.
void EQLEV(const float* p, const float* t, const float* td, int n, float lclP, float lclT, float lfcP,
           float& lfcT, float& elP, float& elT, float& elTd);

}  // namespace kest
