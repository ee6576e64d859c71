// Grids of equal latitude/longitude increments.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "eccodes_keys.h"
#include "grid_kinds.h"

namespace kest::grib2qav {
namespace {

// A latitude or longitude as "90N", "355E".
std::string latitudeText(double lat) {
    char b[32];
    std::snprintf(b, sizeof b, "%g%s", std::fabs(lat), lat < 0 ? "S" : "N");
    return b;
}
std::string longitudeText(double lon) {
    char b[32];
    std::snprintf(b, sizeof b, "%gE", east360(lon));
    return b;
}

// The unit in which a message codes its angles: thousandths of a degree in
// GRIB 1, millionths (or the subdivisions of a basic angle it gives) in
// GRIB 2.
double angleUnit(codes_handle* h) {
    if (getLong(h, "edition") == 1) return 1.0e-3;
    const long basic = getLong(h, "basicAngleOfTheInitialProductionDomain", 0);
    const long subdivisions = getLong(h, "subdivisionsOfBasicAngle", 0);
    if (basic > 0 && subdivisions > 0 && subdivisions < 0x7fffffffL)
        return double(basic) / double(subdivisions);
    return 1.0e-6;
}

}  // namespace

// Corner points more than half an increment off (N - 1) increments apart,
// and more than the rounding of the increment to the message's unit of
// angle can make over the grid, contradict the increments. A grid scanned
// northward from 90N (a flipped direction bit) is one such.
std::optional<std::string> latLonContradiction(codes_handle* h, const Scan& s) {
    const double di = getDouble(h, "iDirectionIncrementInDegrees"),
                 dj = getDouble(h, "jDirectionIncrementInDegrees");
    if (std::fabs(di - dj) > 1e-6) return std::string("latitude/longitude grid with unequal increments");
    const double lat1 = getDouble(h, "latitudeOfFirstGridPointInDegrees"),
                 lon1 = getDouble(h, "longitudeOfFirstGridPointInDegrees"),
                 lat2 = getDouble(h, "latitudeOfLastGridPointInDegrees"),
                 lon2 = getDouble(h, "longitudeOfLastGridPointInDegrees");
    const double unit = angleUnit(h);
    const auto tolerance = [&](long n, double increment) {
        return std::max(0.5 * increment, 0.5 * unit * double(n - 1) + unit);
    };
    const double lonByCorners = east360(s.iNegative ? lon1 - lon2 : lon2 - lon1);
    const double lonByIncrements = di * double(s.ni - 1);
    const double latByCorners = std::fabs(lat2 - lat1);
    const double latByIncrements = dj * double(s.nj - 1);
    const bool lonAgrees = std::fabs(longitudeGap(lonByIncrements, lonByCorners)) <= tolerance(s.ni, di);
    const double lastLat = s.jPositive ? lat1 + latByIncrements : lat1 - latByIncrements;
    const bool latAgrees = std::fabs(lastLat - lat2) <= tolerance(s.nj, dj);
    if (lonAgrees && latAgrees) return std::nullopt;
    char b[640];
    if (lonAgrees && std::fabs((s.jPositive ? lat1 - latByIncrements : lat1 + latByIncrements) - lat2) <=
                         tolerance(s.nj, dj)) {
        std::snprintf(
            b, sizeof b,
            "the grid contradicts itself: it scans %s from %s, but its last row lies at %s, %g degrees "
            "to the %s",
            s.jPositive ? "northward" : "southward", latitudeText(lat1).c_str(), latitudeText(lat2).c_str(),
            latByCorners, s.jPositive ? "south" : "north");
        return std::string(b);
    }
    std::snprintf(
        b, sizeof b,
        "the grid contradicts itself: its corner points %s %s and %s %s lie %g degrees of longitude "
        "and %g of latitude apart, but %ld x %ld points at increments of %g x %g degrees span %g and %g",
        latitudeText(lat1).c_str(), longitudeText(lon1).c_str(), latitudeText(lat2).c_str(),
        longitudeText(lon2).c_str(), lonByCorners, latByCorners, s.ni, s.nj, di, dj, lonByIncrements,
        latByIncrements);
    return std::string(b);
}

// As the program's latitude/longitude grids describe themselves: the
// northern latitude first, the row-1 latitude in word 7.
void describeLatLon(codes_handle* h, Decoded& d) {
    const double di = getDouble(h, "iDirectionIncrementInDegrees"),
                 dj = getDouble(h, "jDirectionIncrementInDegrees");
    const size_t n = d.values.size();
    const double lat1 = d.lat[0], lon1 = east360(d.lon[0]), latN = d.lat[n - 1];
    d.latLon = true;
    d.meshDegrees = di;
    Kgds& g = d.kgds;
    g[0] = 0;
    g[3] = milli(latN);
    g[4] = milli(lon1);
    g[5] = 128;
    g[6] = milli(lat1);
    g[7] = milli(lon1 + di * double(d.nx - 1));
    g[8] = milli(di);
    g[9] = milli(dj);
    g[10] = 0;
}

}  // namespace kest::grib2qav
