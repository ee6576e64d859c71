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

constexpr float kKernelMissing = -9999.0f;
namespace graphics {
// missing wind or grid value
inline bool kernelMissing(float v) { return v > -9999.1f && v < -9998.9f; }
}  // namespace graphics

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
int GR_INTP(int32_t unused, const float* x, const float* y, int n, int kx, int ky, const float* grid,
            float* value);

// Scale and origin from plot units to the normalised square of the plot area.
void UPDNXY(float& xScale, float& xOrigin, float& yScale, float& yOrigin);

// Lines, fronts and special symbols from latitude/longitude points. The
// point table holds 20 rows of 100 latitudes (row index fastest: point j of
// row k at [(k - 1) + 20 (j - 1)]) followed by the 20 x 100 longitudes in
// the same layout (west-positive degrees). Each call draws row `row`, its
// first n points (at most 100); fewer than 2 points draw nothing.
constexpr int kFrontRows = 20;
constexpr int kFrontPoints = 100;
// A plain line (DLINE, 3 pixels wide, in the current colour and line type).
int GLINE(const float* latitudeTable, int row, int n);
// A front: the special line of the kernel's front code (DFRNT).
int GFRNT(const float* latitudeTable, int row, int n);
// n special symbols of the code at the points (longitudes west-positive),
// labelled beside the last one with the whole-number part of value. The
// third argument is not read.
int GSPCL(const float* latitude, const float* longitude, int32_t unused, float value, int n, float code);

// Colours of the application layer: a colour above 0 that differs from the
// major colour becomes it; the minor colour then equals the major colour.
// GSCLR2 sets the two separately by the same rule.
int GSCOLR(int32_t colour);
int GSCLR2(int32_t colour1, int32_t colour2);
// Station-model symbols: n points with their codes, device positions and
// position-slot offsets; each symbol in its symbol colour (sky cover 1,
// present weather 3, pressure tendency 5, past weather 7). The tendency code
// holds the characteristic in its thousands and the change in tenths of
// hectopascals below (999: none).
int GWTHR(int n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset);
int GPWTH(int n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset);
int GSKY(int n, const float* code, const float* x, const float* y, const int32_t* xOffset,
         const int32_t* yOffset);
int GPTND(int n, const float* code, const float* x, const float* y, const int32_t* xOffset,
          const int32_t* yOffset);
// Wind arrows and barbs at device positions, directions (meteorological,
// degrees) turned from earth to grid orientation at the point's longitude;
// barbs of points south of the equator carry their feathers on the other
// side. A missing speed or direction (-9999) draws nothing.
int GARRW(int n, const float* x, const float* y, const float* latitude, const float* longitude,
          const float* speed, const float* direction);
int GBARB(int n, const float* x, const float* y, const float* latitude, const float* longitude,
          const float* speed, const float* direction);
// Sizes in plot units for laying out a station model.
int GQSYSZ(float& markerWidth, float& markerHeight, float& textWidth, float& textHeight, float& barbWidth,
           float& barbHeight);

}  // namespace kest
