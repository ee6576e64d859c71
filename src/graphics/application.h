// Graphics kernel, application layer: latitude/longitude or device pixel
// positions. Keeps the application attributes and forwards them to the device
// layer only when they change; turns wind directions between earth and grid
// orientation; interpolates grids at fractional positions; and gives the
// scale between plot units and a normalised square of the plot area. Calls
// only the lower layers. Every routine returns its status, always 0.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kest {

constexpr float kKernelMissing = -9999.0f;  // missing wind or grid value
inline bool kernelMissing(float v) { return v > -9999.1f && v < -9998.9f; }

// Sets the application attributes to their initial values (colours 1, line
// type 1 with software types, width 1 with device widths).
void GINIT();

// Application line attributes (type 1..99, type mode 1 or 2, width above 0,
// width mode 1 or 2; invalid values are ignored), forwarded to DSLINE only
// when they differ from what it last returned.
int GSLINE(int32_t type, int32_t typeMode, int32_t width, int32_t widthMode);
// Application special-symbol size and width, forwarded to DSSPCL likewise.
int GSSPCL(float size, int32_t width);

// Text at a device position: the text up to its last non-blank character
// through DTEXT (which rewrites text with its expanded form).
int GTEXT(int32_t colourCode, float x, float y, std::string& text, float rotation, int32_t xOffset,
          int32_t yOffset);

// Turns n wind directions (meteorological degrees) at the given longitudes
// (west-positive) from earth to grid orientation of the open grid's
// projection. direction and speed are rewritten in place: a negative
// direction gains 360 and one above 360 loses 360; a negative speed becomes 0.
int XDDROTUV(int n, const float* longitude, float* direction, float* speed, float* turned);

// Bilinear interpolation of grid(kx, ky) (first index fastest) at grid
// positions x, y counted from 1; -9999 outside the grid or next to a missing
// value. The first argument is not read.
int GR_INTP(int32_t unused, const float* x, const float* y, int n, int kx, int ky, const float* grid, float* value);

// Scale and origin from plot units to the normalised square of the plot area.
void UPDNXY(float& xScale, float& xOrigin, float& yScale, float& yOrigin);

// The one place the kernel asks the open grid's projection how far a
// direction at a longitude (west-positive) turns from earth to grid
// orientation: longitude minus orientation for polar stereographic grids,
// that times the cone factor for Lambert conformal grids, 0 for Mercator and
// latitude/longitude grids; nothing for any other projection code.
std::optional<float> earthToGridTurn(float longitude);

}  // namespace kest
