// Small helpers the sounding index routines share.
#pragma once
#include <cstdint>

namespace kest::soundings {

// y at pressure p, linear in ln p between the first level c whose pressure
// is at or below p and the level below it; a level at exactly p gives its
// own value. -9999 when p lies outside the profile or an end is missing.
float valueAtPressure(const float* P, const float* Y, int32_t N, float p);

// Temperature (deg C) at p of the parcel (p0, t0, td0) lifted by DRYLIFT to
// its LCL, then up the saturated adiabat of WETLIFT through the LCL (the
// Showalter index). -9999 when the LCL cannot be found.
float liftedParcelTemperature(float p0, float t0, float td0, float p);

// Temperature (deg C) at p of the parcel (p0, t0, td0) lifted as the drawn
// parcel curve and the parcel analysis lift it: DRYLIFT to its LCL, then up
// the pseudo-adiabat through the LCL. -9999 when the LCL cannot be found.
float parcelCurveTemperature(float p0, float t0, float td0, float p);

}  // namespace kest::soundings
