// The pen layer: every stroke of plan views, sections, the map net, the
// colour bar and the value plots is one call of PLOT (plot units, the
// fractions 0..1 of the drawing window) or PLOTPX (window pixels) with a pen
// code, drawn on the current drawing surface and handed to page recording.
// SETCOLR selects colour and line type from a plot colour code; PLOTS opens a
// new picture for recording and labels.
//
// Pen codes: 3 move, 2 draw, any other value up to 4 a dot (move, then a line
// to the same point); 5 and above are page-record markers that draw nothing
// (5 + k colour change, 10 label, 18 new picture, 19 digits, 20 colour bar);
// 999 through PLOT draws and records nothing.
//
// The drawing surface's user units are the plot units: whoever sets the
// panel up gives it units 0,0 to 1,1.
#pragma once
#include <cstdint>

#include "platform/draw_surface.h"

namespace kest {

// Plot-unit entry.
void PLOT(float x, float y, int16_t ipen);
// Pixel entry: x, y in window pixels, truncated and kept as the pen's pixel
// position (pen 18 keeps width + 1, height + 1 instead).
void PLOTPX(float x, float y, int16_t ipen);
// Selects the plot colour and line type of a plot colour code:
//   0 -> entry 1; 1..16 -> that entry; 17..32 -> entry code - 16, dashed;
//   33..35 -> entries 13..15, dotted; 36..38 -> entry 16, dotted; above 38 ->
//   entry 16; negative -> entry 1 (logged), a negative multiple of 16 -> 16.
// An armed colour override replaces a code below 36 once; a positive
// line-type override replaces the line type of codes up to 35.
void SETCOLR(int16_t icolr);
// Opens a new picture: rewinds the page being recorded and lets the next
// labelled display show its definition block.
void PLOTS();

namespace graphics {
// The platform line type of a pen line-type number (0 solid, 1 dotted,
// 2 dashed, 3 long dashes, 4 dash-dot).
LineStyle lineStyleOf(int lineType);

// The window size in pixels that the pixel entry and the stroke digits use.
void penWindowPixels(int& width, int& height);
}  // namespace graphics

}  // namespace kest
