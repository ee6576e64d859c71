// Latitude/longitude grid: D = 0.009 * XMESHL degrees per grid length, rows
// from latitude TRULAT northward, columns eastward from the reference
// longitude ORIENT. Coordinates are relative to grid point (1, 1).
//
// Ordinary grids keep ORIENT 89 degrees west of their first column's west
// longitude (column 0 at west longitude ORIENT + 89); the WAFS grids keep it
// at the first column itself.
//
// A grid that goes round the globe may be read with its columns turned
// (maps/grid_seam.h): its first column then lies seamTurnDegrees farther east,
// and every longitude is brought once round into the turned grid's columns.
#include <cmath>

#include "maps/projections.h"
#include "maps/state.h"

namespace kest {
namespace {
constexpr float kDegPerKm = 0.009f;

// The turn of the open grid's columns in degrees (0: not turned; never for
// the WAFS grids).
double seamTurn() {
    if (mapsState().WafsLatLonFlag == 1) return 0.0;
    return double(mapsState().mapProjection.seamTurnDegrees);
}
}  // namespace

void W3FBB4(float alat, float along, float xmeshl, float orient, float trulat, float& xi, float& yj) {
    const double d = double(kDegPerKm) * xmeshl;
    yj = float((double(alat) - trulat) / d);
    double w, o = orient;
    if (mapsState().WafsLatLonFlag == 1) {
        w = along;
        if (orient > 30.0f && orient < 40.0f && along > 30.0f) w = double(along) - 360.0;
    } else if (const double turn = seamTurn(); turn != 0.0) {
        // Column 0 lies turn degrees east of the file's; the longitude is
        // brought the whole way round into (o - 360, o].
        o -= turn;
        w = double(along) - 89.0;
        if (std::isfinite(w)) w -= 360.0 * std::ceil((w - o) / 360.0);
    } else {
        w = double(along) - 89.0;
        if (w > orient) w -= 360.0;
    }
    xi = float((o - w) / d);
}

void W3FBB5(float xi, float yj, float xmeshl, float orient, float trulat, float& alat, float& along) {
    const double d = double(kDegPerKm) * xmeshl;
    alat = float(trulat + d * yj);
    double lon = orient - seamTurn() - d * xi;
    if (mapsState().WafsLatLonFlag == 0) lon += 89.0;
    along = float(lon);
}

}  // namespace kest
