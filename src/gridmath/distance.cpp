/*
 * Fills a grid with the distance in metres of each point from one given point, on a flat
 * approximation that scales degree differences to metres. Points with a missing latitude or
 * longitude get the missing value instead.
 */
#include "gridmath/distance.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "core/grid.h"

namespace kest {
namespace {

constexpr double kMetresPerDegree = 111111.1;
// pi / 360: half the sum of the latitudes, in radians, is their mean.
constexpr double kHalfDegreeInRadians = std::numbers::pi / 360.0;

}  // namespace

void HDIST(const float* lats, const float* lons, float lat, float lon, float* out, int32_t nx, int32_t ny) {
    if (nx <= 0 || ny <= 0) return;
    for (int32_t i = 1; i <= nx; ++i)
        for (int32_t j = 1; j <= ny; ++j) {
            const size_t k = size_t(j - 1) * size_t(nx) + size_t(i - 1);
            const float pointLat = lats[k], pointLon = lons[k];
            if (core::isMissing(pointLat) || core::isMissing(pointLon)) {
                out[k] = kMissing;
                continue;
            }
            const double dlat = double(pointLat) - double(lat);
            // std::remainder keeps the difference within +-180 degrees. For example, 350 - (-5) =
            // 355 becomes -5.
            const double across = std::remainder(double(pointLon) - double(lon), 360.0);
            // For example, at latitude 60 for both points, cos(60 degrees) = 0.5, so 10 degrees of
            // longitude count as 5 degrees, or about 555556 m.
            const double dlon = std::cos((double(lat) + double(pointLat)) * kHalfDegreeInRadians) * across;
            const double d2 = dlat * dlat + dlon * dlon;
            // A squared distance at or below 1e-20 gives exactly 0, so the point itself never
            // takes a square root of zero.
            out[k] = d2 > 1e-20 ? float(std::sqrt(d2) * kMetresPerDegree) : 0.0f;
        }
}

}  // namespace kest
