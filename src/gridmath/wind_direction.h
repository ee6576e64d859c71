// Wind direction and speed from components, the combined direction-speed
// code, and the rotation of a wind into components along and across a
// direction. Directions are those the wind blows from, in degrees clockwise
// from north.
#pragma once
#include <cstdint>

namespace kest {

// Direction and speed of n wind values (u, v in m/s or knots). A component
// beyond +-150 gives -9999 for both; otherwise the direction lies in
// (0, 360] (calm gives 180) and the speed is sqrt(u^2 + v^2).
void DDFF(const float* u, const float* v, float* direction, float* speed, int32_t n);

// Direction grid of the wind (u, v) over the sub-rectangle, turned by the
// rotation field (degrees added to a grid-relative direction to make it
// relative to true north, "EDIR"). A component above 1e20 in magnitude
// gives 1e30; calm gives 0; every other direction, the ones along the grid
// axes included, is turned and lies in (0, 360]. out may be u.
void GDRCTN(const float* u, const float* v, const float* rotation, float* out, int32_t nx, int32_t ny,
            int32_t i1, int32_t i2, int32_t j1, int32_t j2);

// Combined direction-speed code 100 dd + ff of speed ff (rounded) and
// direction dd (tens of degrees, rounded); a direction that rounds to 0 is
// written 36. From 100 (a speed of 99.5 and over) the winds-aloft
// convention holds: dd + 50 and ff - 100, the speed capped at 199 (so 250
// degrees at 104.6 gives 7505, 300 degrees at 230 gives 8099). A speed or
// direction above 1e25 in magnitude gives 9.9E31.
void F2DDFF(const float* speed, const float* direction, float* out, int32_t nx, int32_t ny, int32_t i1,
            int32_t i2, int32_t j1, int32_t j2);

// Replaces (u, v) at every point by the components along the direction from
// (x1, y1) to (x2, y2) and across it (positive to the left). Nothing changes
// when the two points coincide; a missing component (above 1e30) makes
// both missing.
void ROTATE(float* u, float* v, int32_t nx, int32_t ny, float x1, float y1, float x2, float y2);

}  // namespace kest
