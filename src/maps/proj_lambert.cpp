// Lambert conformal projection on a tangent cone (true at TRULAT), sphere of
// radius 6371.2 km, in absolute grid coordinates with point (1, 1) at
// (LAT1, LON1).
//
// With n = H sin(TRULAT) (H = 1 north, -1 south) the distance from the apex
// in grid lengths is
//   rm(lat) = (RE/dx) cos(T)^(1-n) (1+n)^n / n * (cos(lat) / (1 + H sin(lat)))^n
// and the angle about the apex is n (elon - elonv). The cone constants are
// kept between calls and recomputed only when a parameter changes.
#include <algorithm>
#include <cmath>

#include "maps/projections.h"

namespace kest {
namespace {
constexpr double kEarthKm = 6371.2;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDtr = kPi / 180.0;
constexpr double kRtd = 180.0 / kPi;

struct ConeConstants {
    bool valid = false;
    float trulat = 0, orient = 0, xmeshl = 0, lat1 = 0, lon1 = 0;
    double h = 1.0;
    double elonv = 0.0;   // east longitude of the orientation meridian
    double an = 0.0;      // cone constant n
    double scale = 0.0;   // rm(lat) = scale * (cos(lat) / (1 + H sin(lat)))^n
    double polei = 0.0, polej = 0.0;  // the apex in grid coordinates
    double thing = 0.0;   // half the angle of the cone's opening in the plane
    double invScale = 0.0;  // 1 / scale, for the inverse
    double invAn = 0.0;
};

// Brings an east longitude within 180 degrees of ref.
double near(double elon, double ref) {
    while (elon - ref > 180.0) elon -= 360.0;
    while (elon - ref < -180.0) elon += 360.0;
    return elon;
}

// Returns true when the constants were recomputed in this call.
bool setup(ConeConstants& c, float lat1, float lon1, float xmeshl, float orient, float trulat) {
    if (c.valid && c.trulat == trulat && c.orient == orient && c.xmeshl == xmeshl && c.lat1 == lat1 &&
        c.lon1 == lon1)
        return false;
    c.valid = true;
    c.trulat = trulat;
    c.orient = orient;
    c.xmeshl = xmeshl;
    c.lat1 = lat1;
    c.lon1 = lon1;
    c.h = trulat > 0.0f ? 1.0 : -1.0;
    c.elonv = 360.0 - orient;
    double elon1 = near(360.0 - lon1, c.elonv);
    const double rebydx = kEarthKm / xmeshl;
    const double t = trulat * kDtr;
    c.an = c.h * std::sin(t);
    c.scale = rebydx * std::pow(std::cos(t), 1.0 - c.an) * std::pow(1.0 + c.an, c.an) / c.an;
    c.invScale = 1.0 / c.scale;
    c.invAn = 1.0 / c.an;
    const double l1 = lat1 * kDtr;
    const double rmll = c.scale * std::pow(std::cos(l1) / (1.0 + c.h * std::sin(l1)), c.an);
    const double arg = c.an * (elon1 - c.elonv) * kDtr;
    c.polei = 1.0 - c.h * rmll * std::sin(arg);
    c.polej = 1.0 + rmll * std::cos(arg);
    c.thing = kPi - c.an * kPi;
    return true;
}

ConeConstants& forwardConstants() {
    static ConeConstants c;
    return c;
}
ConeConstants& inverseConstants() {
    static ConeConstants c;
    return c;
}
}  // namespace

void W3FBC4(float alat, float along, float lat1, float lon1, float xmeshl, float orient, float trulat, float& xi,
            float& yj) {
    ConeConstants& c = forwardConstants();
    setup(c, lat1, lon1, xmeshl, orient, trulat);
    const double lat = std::clamp(double(alat), -90.0, 90.0);
    const double elon = near(360.0 - along, c.elonv);
    // cos(lat) / (1 + H sin(lat)) = tan(pi/4 - H lat/2)
    const double rm = c.scale * std::pow(std::tan(kPi / 4.0 - c.h * lat * (kDtr / 2.0)), c.an);
    const double arg = c.an * (elon - c.elonv) * kDtr;
    xi = float(c.polei + c.h * rm * std::sin(arg));
    yj = float(c.polej - rm * std::cos(arg));
}

void W3FBC5(float xi, float yj, float lat1, float lon1, float xmeshl, float orient, float trulat, float& alat,
            float& along, int& status) {
    ConeConstants& c = inverseConstants();
    const bool fresh = setup(c, lat1, lon1, xmeshl, orient, trulat);
    status = 0;
    const double xx = xi - c.polei;
    const double yy = c.polej - yj;
    if (std::fabs(std::atan2(xx, -yy)) <= c.thing) {
        alat = 999.0f;
        along = 999.0f;
        status = fresh ? 2 : 11;
        return;
    }
    const double r2 = xx * xx + yy * yy;
    double elon, lat;
    if (r2 == 0.0) {
        lat = c.h * 90.0;
        elon = c.elonv;
    } else {
        elon = std::fmod(c.elonv + kRtd * std::atan2(c.h * xx, yy) * c.invAn + 360.0, 360.0);
        // (cos(lat) / (1 + H sin(lat)))^n = r / scale
        const double t = std::pow(std::sqrt(r2) * c.invScale, c.invAn);
        lat = c.h * kRtd * (kPi / 2.0 - 2.0 * std::atan(t));
    }
    double lon = 360.0 - elon;
    if (lon >= 360.0) lon -= 360.0;
    alat = float(lat);
    along = float(lon);
}

}  // namespace kest
