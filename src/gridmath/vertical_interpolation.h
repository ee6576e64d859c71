// Linear interpolation of a three-dimensional field to new values of its
// vertical coordinate.
#pragma once
#include <cstdint>

namespace kest {

// Most levels a column may have.
inline constexpr int32_t kMaxInterpolationLevels = 50;

// coordinate, field and slope are NX*NY*NK (level slowest); out is
// NX*NY*count. For each point and each new coordinate value x, the pair of
// levels k, k+1 that brackets x in the point's coordinate profile (the first
// level below which the profile falls under x; the lowest pair when the
// first level is already under x, the highest when none) gives
// out = field(k) + (x - coordinate(k)) * slope(k): values beyond the ends
// are extrapolated with the end slopes. slope receives the slopes between
// neighbouring levels (the top level repeats the one below). A missing input
// (above 1e25) or two equal coordinates make the slope, and the values
// taken from it, 9.9E31. Status 0; 1 with nothing written when NK is not
// between 2 and 50. Logs the value at point (15, 15) of new level 5 when it
// exists.
void LININT(const float* coordinate, const float* field, float* slope, int32_t nx, int32_t ny, int32_t nk,
            float* out, int32_t count, const float* newCoordinates, int32_t& status);

}  // namespace kest
