// The hodograph diagram: the frame and speed scale, the wind-to-pixel
// conversion, the rings, axes and markers, and the trace of the profile's
// winds coloured by height band.
#pragma once
#include <cstdint>

namespace kest {

// Integer pixel of a wind (direction it blows from, degrees; speed, knots):
// north up, east right, so a wind from 180 degrees lies above the centre.
void HODO_TO_PIX(float direction, float speed, int32_t& x, int32_t& y);

// The whole diagram of the profile (z m, dir degrees, spd knots; n levels)
// with the right-mover, left-mover and Corfidi motions (degrees, m/s) and the
// outermost speed (knots); fills HodographScale.
void DRAW_HODO(const float* z, const float* dir, const float* spd, int n, float rmDir, float rmSpd,
               float lmDir, float lmSpd, float corfDir, float corfSpd, float outermostSpeed);

// The trace of the compacted profile and its band labels.
void TRACE_HODO(const float* z, const float* dir, const float* spd, int n);

namespace soundings {

// Lays the hodograph frame out in the current graphics area (50-pixel
// margins above 530 pixels, else 10), clears the window, draws the border
// and makes the frame the graphics area.
void setUpHodographFrame();

// The outermost speed (knots): the profile's largest speed with automatic
// scaling, otherwise the manual range.
float hodographOutermostSpeed(const float* spd, int n);

}  // namespace soundings
}  // namespace kest
