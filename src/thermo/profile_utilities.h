// Profile utilities of the thermodynamic library: interpolation and search in
// a vertical profile, the height where a lifted parcel's energy is used up,
// the standard atmosphere, wind components and bearing, the pixel row of a
// pressure in the sounding diagram and the vertical-velocity scale of a
// section level.
//
// Profiles are 0-based C arrays of n levels ordered from the bottom up
// (pressure in hPa decreasing with the index); the routines' level numbers
// in comments count from 1, level 1 at the bottom.
#pragma once

namespace kest {

// Height (m) at which the energy e0 (J/kg) of a parcel lifted from (p0, t0,
// z0) along the saturated adiabat of OS value os is used up: the buoyancy
// 9.81 dz (theta_parcel - theta_env)/theta_env is summed upward from p0 until
// it cancels e0; the middle of that layer. 9.9E31 when it is never used up or
// p0 lies above the profile. With a VirtualParcel given the parcel follows
// its pseudo-adiabat from its LCL and its virtual temperature is compared
// with the profile's temperatures, which are then virtual temperatures; the
// pressures of inserted levels then go with ln p.
struct VirtualParcel;
float EMPL(const float* p, const float* z, const float* t, int n, float os, float p0, float t0, float z0,
           float e0, const VirtualParcel* vp = nullptr);
// x at pressure pp, linear in ln p in the first layer with P(i) >= pp > P(i+1);
// -999.9 when pp <= 0 or no layer holds it.
float HCOUNT(const float* p, const float* x, int n, float pp);
// 1 when pp lies below level 1 (pp > P(1)); otherwise the first level i
// (1 ... n-1) with P(i+1) < pp; n when there is none.
int PFIND(float pp, const float* p, int n);
// Linear interpolation y1 + (y2 - y1)(x - x1)/(x2 - x1); -9999.0 when x1 == x2.
float INTERP(float y1, float y2, float x1, float x, float x2);
float INTERP1(float y1, float y2, float x1, float x, float x2);  // same as INTERP
float POW(float x, float y);                                     // x^y

// Standard atmosphere (ICAO 1964 / US 1976 troposphere and lower stratosphere):
// pressure (hPa) at height z (m); -9999.0 above 99998 m.
float ZTOPSA(float z);
// Height (m) of pressure p (hPa) in the standard atmosphere, by iteration on
// ZTOPSA; -9999.0 for p <= 0 (the missing value -9999.0 among them) and when
// 19 passes do not converge to 1e-6.
float PSATOZ(float p);

// Component of a vector of speed spd toward the bearing dir (degrees):
// spd sin(dir) and spd cos(dir). A direction above 360 is reduced by 360 and
// written back.
float UCOMP(float& dir, float spd);
float VCOMP(float& dir, float spd);
// Bearing (degrees, clockwise from north) of the vector (u, v): 0 for the
// calm vector, 360 for a vector pointing north.
float ANGLE(float u, float v);

}  // namespace kest
