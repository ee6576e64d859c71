// Polar stereographic grids of either pole. The points are placed from the
// grid's definition, not taken from the decoder: the first point (La1,
// Lo1), the orientation LoV, the mesh length at the latitude where it is
// true (60 degrees in GRIB 1, LaD in GRIB 2), and the pole of the
// projection centre flag (bit 1, 128 in GRIB 1 octet 27: the south pole).
//
// The projection on a sphere (Snyder, Map Projections - A Working Manual,
// USGS Professional Paper 1395, 1987, eqs. 21-33 to 21-40 with the scale
// true at a standard parallel):
//   north pole: rho = R (1 + sin phi_t) tan(pi/4 - phi/2),
//               x = rho sin(lambda - LoV),  y = -rho cos(lambda - LoV)
//   south pole: rho = R (1 + sin |phi_t|) tan(pi/4 + phi/2),
//               x = rho sin(lambda - LoV),  y = +rho cos(lambda - LoV)
// so that along LoV latitude increases with y, as GRIB defines the
// orientation for both poles. R is the radius of the message's own earth
// (GRIB 1: 6367.47 km; GRIB 2: its shape of the earth), the program's
// 6371.2 km where the message's earth is not a sphere. Points lie Dx and Dy
// apart in x and y from the first, in the directions the scanning mode
// gives.
#include <cmath>
#include <numbers>

#include "core/physical_constants.h"
#include "eccodes_keys.h"
#include "grid_kinds.h"
#include "maps/earth.h"

namespace kest::grib2qav {
namespace {

struct Polar {
    bool south = false;
    double k = 0.0;    // R (1 + sin phi_t), m
    double lov = 0.0;  // degrees east
};

Polar polarOf(codes_handle* h) {
    Polar p;
    p.south = (getLong(h, "projectionCentreFlag", 0) & 128) != 0;
    double trueLatitude = 60.0;
    if (getLong(h, "edition") == 2) trueLatitude = std::fabs(getDouble(h, "LaDInDegrees", 60.0));
    const double radius = getLong(h, "earthIsOblate", 0) == 0 ? getDouble(h, "radius", core::kEarthRadiusM)
                                                              : core::kEarthRadiusM;
    p.k = (radius > 0.0 ? radius : core::kEarthRadiusM) *
          (1.0 + std::sin(trueLatitude * core::kRadiansPerDegree));
    p.lov = getDouble(h, "orientationOfTheGridInDegrees");
    return p;
}

void forward(const Polar& p, double lat, double lon, double& x, double& y) {
    const double rho =
        p.k * std::tan(std::numbers::pi / 4.0 + (p.south ? 1.0 : -1.0) * lat * core::kRadiansPerDegree / 2.0);
    const double a = (lon - p.lov) * core::kRadiansPerDegree;
    x = rho * std::sin(a);
    y = (p.south ? 1.0 : -1.0) * rho * std::cos(a);
}

void inverse(const Polar& p, double x, double y, double& lat, double& lon) {
    const double rho = std::hypot(x, y);
    const double c = 2.0 * std::atan(rho / p.k) / core::kRadiansPerDegree;  // degrees from the pole
    lat = p.south ? c - 90.0 : 90.0 - c;
    lon = rho == 0.0 ? p.lov : p.lov + std::atan2(x, p.south ? y : -y) / core::kRadiansPerDegree;
    lon = east360(lon);
}

}  // namespace

bool polarPositions(codes_handle* h, const Scan& s, std::vector<double>& lat, std::vector<double>& lon,
                    std::string& why) {
    const Polar p = polarOf(h);
    const double lat1 = getDouble(h, "latitudeOfFirstGridPointInDegrees"),
                 lon1 = getDouble(h, "longitudeOfFirstGridPointInDegrees");
    const double dx = getDouble(h, "DxInMetres"), dy = getDouble(h, "DyInMetres");
    if (std::fabs(lat1) > 90.0 || (p.south ? lat1 >= 90.0 : lat1 <= -90.0)) {
        why = "polar stereographic grid whose first point lies at the opposite pole";
        return false;
    }
    double x1 = 0.0, y1 = 0.0;
    forward(p, lat1, lon1, x1, y1);
    const size_t n = size_t(s.ni) * size_t(s.nj);
    lat.resize(n);
    lon.resize(n);
    for (long j = 0; j < s.nj; ++j)
        for (long i = 0; i < s.ni; ++i) {
            const double x = x1 + double(i) * dx * (s.iNegative ? -1.0 : 1.0);
            const double y = y1 + double(j) * dy * (s.jPositive ? 1.0 : -1.0);
            const size_t k = size_t(j) * size_t(s.ni) + size_t(i);
            inverse(p, x, y, lat[k], lon[k]);
        }
    return true;
}

// The program's polar stereographic description: its orientation as the
// program's kernels read it, and its mesh length true
// at 60 degrees on the program's sphere, so a mesh length given at another
// latitude (GRIB 2), or on another sphere, is brought to that (the scale of
// the projection goes as R (1 + sin phi_t)): the program then places every
// point where the definition does.
void describePolar(codes_handle* h, Decoded& d) {
    const Polar p = polarOf(h);
    const double toSixty = (1.0 + std::sin(60.0 * core::kRadiansPerDegree)) * core::kEarthRadiusM / p.k;
    Kgds& g = d.kgds;
    g[0] = 5;
    // The first point of the program's order: the south-west corner as the
    // rows now run.
    g[3] = milli(d.lat[0]);
    g[4] = milli(east360(d.lon[0]));
    g[5] = 8;
    // The program's polar kernels and grid tables (NCEP's) take the
    // orientation of a southern grid as the meridian that runs from the pole
    // towards the bottom of the grid: the opposite of GRIB's LoV there.
    g[6] = milli(east360(p.south ? p.lov + 180.0 : p.lov));
    g[7] = int32_t(std::lround(getDouble(h, "DxInMetres") * toSixty));
    g[8] = int32_t(std::lround(getDouble(h, "DyInMetres") * toSixty));
    g[9] = p.south ? 128 : 0;
    g[10] = 64;
}

}  // namespace kest::grib2qav
