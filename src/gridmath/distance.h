// Distance of every grid point from a given point.
#pragma once
#include <cstdint>

namespace kest {

// Distance in metres of every point (lats, lons; degrees) from the point
// (lat, lon), on the local flat approximation: 111111.1 m per degree of
// latitude, and of longitude times the cosine of the mean latitude. The
// longitude difference is taken the short way round (within +-180 degrees),
// so the longitudes may be east- or west-positive as long as both agree.
// The point itself gives 0; a missing latitude or longitude (above 1e30)
// gives 9.9E31. out may be lats.
void HDIST(const float* lats, const float* lons, float lat, float lon, float* out, int32_t nx, int32_t ny);

}  // namespace kest
