// The program's earth: a sphere of radius 6371.2 km, on which the map
// projections place the grids and the observation analysis measures its
// distances.
#pragma once
#include <algorithm>
#include <cmath>

namespace kest::maps {

inline constexpr double kEarthRadiusKm = 6371.2;
inline constexpr double kEarthRadiusM = kEarthRadiusKm * 1000.0;

// The great-circle distance in kilometres between two points given in
// degrees, by the haversine formula (exact for short distances too).
inline double greatCircleKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    const double p1 = lat1 * kDeg, p2 = lat2 * kDeg;
    const double s = std::sin((p2 - p1) / 2), t = std::sin((lon2 - lon1) * kDeg / 2);
    const double h = s * s + std::cos(p1) * std::cos(p2) * t * t;
    return 2.0 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

}  // namespace kest::maps
