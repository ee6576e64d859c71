// Parcel energy integrals, the last step of the parcel engine: CAPE between
// the level of free convection (LFC) and the top of the sounding, CIN between
// the parcel's start and the LFC, and the maximum parcel level.
//
// Buoyancy is measured in potential temperature: a layer adds
// g (theta_parcel - theta_env)/theta_env dz with the layer means of the two
// (deg C from O, made kelvin with 273.15 for the divisor) and g = 9.8 m/s2.
// With a VirtualParcel given the parcel's potential temperature is that of
// its virtual temperature: below the LCL it keeps its mixing ratio, above it
// it follows the pseudo-adiabat from its LCL, saturated, without condensate;
// the environment's temperatures handed in are then virtual temperatures.
#pragma once

namespace kest {

// The parcel of an analysis on virtual temperatures: its mixing ratio below
// the LCL (kg/kg) and its LCL (hPa, deg C), where its pseudo-adiabat starts.
struct VirtualParcel {
    double w = 0.0;
    float lclP = 0.0f, lclT = 0.0f;
};

// CAPE, CIN and the maximum parcel level of a parcel that starts at
// (parcelP, parcelT, parcelZ), reaches its LCL at (lclP, lclT, lclZ) and its
// LFC at (lfcP, lfcT, lfcZ), with its equilibrium level at (elP, elT, elZ).
// lfcT above 200 is made Celsius (273.16) in place. With lfcP <= 0 CAPE is
// -1.0 and CIN 1.0 and the maximum parcel level is left alone. Without an
// equilibrium level (elP <= 0) the parcel's energy is not used up inside the
// sounding and the maximum parcel level is 9.9E31.
// The LCL point of the lower segment takes the environment's temperature and
// height at the LCL pressure (linear in ln p between the levels around it).
// parcelT is the parcel's temperature; the environment at the parcel is
// envAtParcelT (the parcel's own temperature when not given).
void ENERGY(float parcelP, float parcelT, float parcelZ, float lclP, float lclT, float lclZ, float lfcP,
            float elP, float& lfcT, float elT, float lfcZ, float elZ, const float* p, const float* t,
            const float* z, int n, float& cape, float& cin, float& maxParcelLevel,
            const VirtualParcel* vp = nullptr, float envAtParcelT = -9999.0f);

// CAPE (J/kg) of the parcel on the saturated adiabat of OS value os over the
// upper segment (point 1 the LFC). Integrates to the segment's top; the EL
// replaces the top only when elP is 9999 or more. -1.0 when below 1 J/kg.
float POSAREA(float lfcP, float elP, float lfcT, float elT, float lfcZ, float elZ, float os,
              const float* segP, const float* segZ, const float* segT, int count,
              const VirtualParcel* vp = nullptr);

// CIN (J/kg) over the lower segment (point 1 the parcel, the LCL one of its
// points): the dry part with the parcel's potential temperature parcelTheta
// (deg C) up to the LCL, the moist part on the saturated adiabat os above it.
// At most -1.0, however strong otherwise; 1.0 when the segment holds no LCL
// point (no CIN computed).
float NEGAREA(float lclP, float lclZ, float lfcP, float lfcZ, float lfcT, float parcelTheta, float os,
              const float* segP, const float* segZ, const float* segT, int count,
              const VirtualParcel* vp = nullptr);

// The virtual temperature (deg C) of air at t (deg C) holding mixing ratio w
// (kg/kg), and of saturated air at t and p (hPa).
float virtualOfMixingRatio(float t, double w);
float virtualOfSaturated(float t, float p);

// Inserts levels into the profile (a, b, c) of n points, halving every layer
// in which a increases by more than step, until no layer is deeper than step;
// b and c are interpolated linearly in a. Never inserts where a decreases,
// does nothing for a step that is not positive, and never grows n past
// capacity.
void INTPOS(float step, float* a, float* b, float* c, int& n, int capacity);

}  // namespace kest
