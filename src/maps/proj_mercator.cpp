// Mercator projection from a grid description, sphere of radius 6371.2 km.
//
// The grid's columns are equally spaced in longitude (DLON degrees) from the
// first point; its rows are equally spaced in y = ln(tan(45 + lat/2)), DPHI
// per row, true at the latitude of word 9. Both directions use the same
// formulas, so that a point taken to the grid and back returns to itself.
// Earth to grid keeps a point where it lies relative to the grid: the
// longitude difference from the first column is taken within half a turn of
// the middle of the grid's span, so a point just west of the first column
// gets a column a little below 1, not one near the far east edge.
#include <cmath>

#include "core/physical_constants.h"
#include "maps/earth.h"
#include "maps/projections.h"

namespace kest {
namespace {}  // namespace

void GDSWIZ01(const std::array<int32_t, 100>& gds, int option, float& xpts, float& ypts, float& rlat,
              float& rlon) {
    if (gds[0] != 1) return;
    if (option != 0 && option != 1 && option != -1) return;
    const int im = gds[1];
    const double rlat1 = gds[3] * 1e-3, rlon1 = gds[4] * 1e-3;
    const double rlon2 = gds[7] * 1e-3, rlati = gds[8] * 1e-3;
    const double dy = gds[12];
    const double hi = ((gds[10] / 128) % 2) ? -1.0 : 1.0;
    const double hj = ((gds[10] / 64) % 2) ? 1.0 : -1.0;
    if (im < 2 || dy == 0.0) return;  // no spacing can be formed
    const double dlon = hi * (std::fmod(hi * (rlon2 - rlon1) + 3599.0, 360.0) + 1.0) / (im - 1);
    const double dphi = hj * dy / (core::kEarthRadiusM * std::cos(rlati * core::kRadiansPerDegree));
    const double ye = 1.0 - std::log(std::tan((rlat1 + 90.0) / 2.0 * core::kRadiansPerDegree)) / dphi;
    if (option == -1) {
        const double elon = -double(rlon);                       // west-positive in
        const double middle = 0.5 * std::fabs(dlon) * (im - 1);  // degrees east of the first column
        double d = hi * (elon - rlon1);
        d -= 360.0 * std::floor((d - middle + 180.0) / 360.0);
        xpts = float(1.0 + hi * d / dlon);
        ypts = float(ye + std::log(std::tan((double(rlat) + 90.0) / 2.0 * core::kRadiansPerDegree)) / dphi);
    } else {
        double elon = std::fmod(rlon1 + dlon * (xpts - 1.0) + 3600.0, 360.0);
        if (elon > 180.0) elon -= 360.0;
        if (elon < -180.0) elon += 360.0;
        rlon = float(-elon);
        rlat = float(2.0 * std::atan(std::exp(dphi * (ypts - ye))) * core::kDegreesPerRadian - 90.0);
    }
}

}  // namespace kest
