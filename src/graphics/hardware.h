// Graphics kernel, hardware layer: the only routines of the kernel that reach
// the drawing platform (the current panel's surface). Plot units in, or
// integer device pixels (x right, y up, one unit a pixel) where stated.
#pragma once
#include <cstdint>

namespace kest {

// Resets the device-layer state to its full-size values (line type 1, the
// capability flags, dash multiplier, colour count, the axis signs of the clip
// window from the window geometry, and every size unit).
void HINIT();

// Polyline in plot units. mode 0 moves to the first point only; any other
// mode draws from the current point through all n points. The line width of
// the platform is DevLineWidth while it draws (1 when the kernel emulates the
// width itself), and 1 afterwards.
int HLINE(int n, const float* x, const float* y, int mode);

// Polygon in device pixels, filled solid in the current colour.
int HFILL(int n, const int32_t* ix, const int32_t* iy);

// Makes a colour value (r + 256 g + 65536 b) the current drawing colour.
void IGrColourN(int32_t colour);

// Conversions between device pixels and plot units of the current surface.
void KitPixelsToUnits(int32_t px, int32_t py, float& ux, float& uy);
void KitUnitsToPixels(float ux, float uy, int32_t& px, int32_t& py);

// The user-unit rectangle of the plot area (0, 0, 1, 1 without a surface).
void HUNITS(float& x1, float& y1, float& x2, float& y2);

namespace graphics {
// Makes the kernel's window a whole surface of the size given, in pixels:
// the window geometry and the clip window of the device layer, outside
// which wind symbols and station symbols are left out and at whose edges
// lines are cut.
void fitKernelWindow(int32_t width, int32_t height);
}  // namespace graphics

}  // namespace kest
