// The profile drawn onto the Skew-T/Stuve and tephigram backgrounds: the
// temperature, virtual-temperature, dew-point and wet-bulb traces, the
// lifted-parcel curve and the wind column. Temperatures deg C, pressures hPa,
// heights m, directions degrees, speeds knots; -9999 marks a missing value.
#pragma once

namespace kest {

void PLOT_SKEWTTEMP(const float* p, const float* t, const float* td, int n);
// The parcel from (p0, t0, td0); t0 above 120 is kelvin and comes back in
// deg C (virtual with the virtual-temperature correction on).
void PLOT_SKEWTPARCEL(const float* p, const float* t, const float* td, float p0, float& t0, float td0);
void PLOT_SKEWTWIND(const float* p, const float* z, const float* dir, const float* spd, int n);

void PLOT_TEPHITEMP(const float* p, const float* t, const float* td, int n);
void PLOT_TEPHIPARCEL(float p0, float& t0, float td0);
void PLOT_TEPHIWIND(const float* p, const float* z, const float* dir, const float* spd, int n);

namespace soundings {

// The barb size of the wind columns by the frame's top row: 20 above 900
// pixels, 15 above 500, otherwise 10.
float windColumnBarbSize(int topRow);
// The band colour of a wind at height z (m): surface to 3 km ... above 12 km
// (a missing height counts as the lowest band).
int windLayer(float z);
// Draws one barb or arrow (by the station settings' wind word) at a pixel.
void windSymbol(float x, float y, float spd, float dir);

}  // namespace soundings
}  // namespace kest
