// The tephigram: the transform of temperature and potential temperature to
// diagram centimetres, its inverses, the centimetre-to-pixel conversion, the
// clipping of curves at the diagram's side edges, and the background lines.
// Temperatures in kelvin, pressures in hPa, positions in cm.
#pragma once
#include <cstdint>

namespace kest {

// The full transform (placements).
float XTEPH(float t, float p);
float YTEPH(float t, float p);
// Inverses of the bare transform: temperature and potential temperature (K).
float TINV(float x, float y);
float OINV(float x, float y);
// The temperature (K) at pressure p whose bare-transform x is x (Newton).
float FINDT(float x, float p);
// y1 + (x - x1)/(x2 - x1) (y2 - y1).
float AINTRP(float x, float x1, float y1, float x2, float y2);
// Integer window pixel of a cm point.
void XYCM2PIX(float x, float y, int32_t& ipx, int32_t& ipy);
// Clips the polyline (increasing x) in place to xl <= x <= xr; nout points
// remain (0: nothing to draw).
void TRIM(float* x, float* y, int n, int& nout, float xl, float xr);
// Draws the background into the current graphics area.
void DRAW_TEPHI();

namespace soundings {
// The diagram's extent (cm) and the frame's size, as the background sets
// them: what XYCM2PIX needs before the background is drawn.
void layOutTephigram();
}  // namespace soundings

}  // namespace kest
