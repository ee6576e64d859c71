// Latitude/longitude grid: D = 0.009 * XMESHL degrees per grid length, rows
// from latitude TRULAT northward, columns eastward from the reference
// longitude ORIENT. Coordinates are relative to grid point (1, 1).
//
// Ordinary grids keep ORIENT 89 degrees west of their first column's west
// longitude (column 0 at west longitude ORIENT + 89); the WAFS grids keep it
// at the first column itself.
#include "maps/projections.h"
#include "maps/state.h"

namespace kest {
namespace {
constexpr float kDegPerKm = 0.009f;
}

void W3FBB4(float alat, float along, float xmeshl, float orient, float trulat, float& xi, float& yj) {
    const double d = double(kDegPerKm) * xmeshl;
    yj = float((double(alat) - trulat) / d);
    double w;
    if (mapsState().WafsLatLonFlag == 1) {
        w = along;
        if (orient > 30.0f && orient < 40.0f && along > 30.0f) w = double(along) - 360.0;
    } else {
        w = double(along) - 89.0;
        if (w > orient) w -= 360.0;
    }
    xi = float((orient - w) / d);
}

void W3FBB5(float xi, float yj, float xmeshl, float orient, float trulat, float& alat, float& along) {
    const double d = double(kDegPerKm) * xmeshl;
    alat = float(trulat + d * yj);
    double lon = orient - d * xi;
    if (mapsState().WafsLatLonFlag == 0) lon += 89.0;
    along = float(lon);
}

}  // namespace kest
