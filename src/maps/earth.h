// The program's earth: the sphere of core::kEarthRadiusKm on which the map
// projections place the grids and the observation analysis measures its
// distances.
#pragma once
#include <algorithm>
#include <cmath>

#include "core/physical_constants.h"

namespace kest::maps {

// The great-circle distance in kilometres between two points given in
// degrees, by the haversine formula (Sinnott, "Virtues of the Haversine",
// Sky and Telescope 68(2), 1984, p. 159), exact for short distances too.
inline double greatCircleKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kDeg = core::kRadiansPerDegree;
    const double p1 = lat1 * kDeg, p2 = lat2 * kDeg;
    const double s = std::sin((p2 - p1) / 2), t = std::sin((lon2 - lon1) * kDeg / 2);
    const double h = s * s + std::cos(p1) * std::cos(p2) * t * t;
    return 2.0 * core::kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

}  // namespace kest::maps
