// Lambert conformal projection on a tangent cone (true at TRULAT), sphere of
// radius 6371.2 km, in absolute grid coordinates with point (1, 1) at
// (LAT1, LON1).
//
// With n = H sin(TRULAT) (H = 1 north, -1 south) the distance from the apex
// in grid lengths is
//   rm(lat) = (RE/dx) cos(T)^(1-n) (1+n)^n / n * (cos(lat) / (1 + H sin(lat)))^n
// and the angle about the apex is n (elon - elonv). The cone constants are
// kept between calls and recomputed only when a parameter changes.
//
// The per-point work uses the branch-free single-precision functions of
// fast_math.h (relative errors near 2E-7, well under a thousandth of a grid
// length), so that the array forms vectorise; the linear parts are done in
// double.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/physical_constants.h"
#include "maps/earth.h"
#include "maps/fast_math.h"
#include "maps/projections.h"

#if defined(__GNUC__)
#define KEST_INLINE inline __attribute__((always_inline))
#else
#define KEST_INLINE inline
#endif

// The AVX2 clone is chosen by a resolver the loader runs before the
// sanitizers' runtimes start, which crashes their builds: they get one version.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define KEST_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KEST_CLONES
#endif

namespace kest {
namespace {

struct ConeConstants {
    bool valid = false;
    float trulat = 0, orient = 0, xmeshl = 0, lat1 = 0, lon1 = 0;
    double h = 1.0;
    double elonv = 0.0;               // east longitude of the orientation meridian
    double an = 0.0;                  // cone constant n
    double scale = 0.0;               // rm(lat) = scale * (cos(lat) / (1 + H sin(lat)))^n
    double polei = 0.0, polej = 0.0;  // the apex in grid coordinates
    double invScale = 0.0;            // 1 / scale, for the inverse
    double invAn = 0.0;               // 1 / n
};

// Nearest integer of |x| < 2^51.
KEST_INLINE double roundNear(double x) {
    const double magic = 6755399441055744.0;  // 1.5 * 2^52
    return (x + magic) - magic;
}

// Brings an east longitude within 180 degrees of ref.
KEST_INLINE double near(double elon, double ref) {
    const double turns = roundNear((elon - ref) * (1.0 / 360.0));
    double v = elon - 360.0 * turns;
    v = v - ref > 180.0 ? v - 360.0 : v;
    v = v - ref < -180.0 ? v + 360.0 : v;
    return v;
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
    const double elon1 = near(360.0 - lon1, c.elonv);
    const double rebydx = core::kEarthRadiusKm / xmeshl;
    const double t = trulat * core::kRadiansPerDegree;
    c.an = c.h * std::sin(t);
    c.scale = rebydx * std::pow(std::cos(t), 1.0 - c.an) * std::pow(1.0 + c.an, c.an) / c.an;
    c.invScale = 1.0 / c.scale;
    c.invAn = 1.0 / c.an;
    const double l1 = lat1 * core::kRadiansPerDegree;
    const double rmll = c.scale * std::pow(std::cos(l1) / (1.0 + c.h * std::sin(l1)), c.an);
    const double arg = c.an * (elon1 - c.elonv) * core::kRadiansPerDegree;
    c.polei = 1.0 - c.h * rmll * std::sin(arg);
    c.polej = 1.0 + rmll * std::cos(arg);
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

KEST_INLINE void coneForward(const ConeConstants& c, float alat, float along, float& xi, float& yj) {
    const float lat = alat < -90.0f ? -90.0f : (alat > 90.0f ? 90.0f : alat);
    // cos(lat) / (1 + H sin(lat)) = tan(a / 2) = sin(a) / (1 + cos(a)) with a
    // the angular distance from the pole at the apex (90 - H lat is exact
    // next to that pole, where the distance matters most).
    float sa, ca;
    fastmath::sinCos((90.0f - float(c.h) * lat) * float(core::kRadiansPerDegree), sa, ca);
    const float t = sa / (1.0f + ca);
    const float rm = t > 0.0f ? float(c.scale) * fastmath::pow(t, float(c.an)) : 0.0f;
    // The longitude difference is formed in double: the longitudes are
    // hundreds of degrees, the difference must keep a fraction of a metre.
    const double dlon = near(360.0 - double(along), c.elonv) - c.elonv;
    float s, co;
    fastmath::sinCos(float(c.an * core::kRadiansPerDegree * dlon), s, co);
    xi = float(c.polei + double(float(c.h) * rm * s));
    yj = float(c.polej - double(rm * co));
}

// Returns false for a point beyond the cone's opening: the angle about the
// apex must stay below n pi in magnitude (the wedge opposite the
// orientation meridian is no point of the earth).
KEST_INLINE bool coneInverse(const ConeConstants& c, float xi, float yj, float& alat, float& along) {
    const float xx = float(double(xi) - c.polei);
    const float yy = float(c.polej - double(yj));
    const float theta = fastmath::atan2(float(c.h) * xx, yy);
    const float r2 = xx * xx + yy * yy;
    const bool apex = r2 == 0.0f;
    const bool inside = (std::fabs(theta) < float(c.an * std::numbers::pi)) | apex;
    double elon = c.elonv + double(theta) * (core::kDegreesPerRadian * c.invAn) + 720.0;
    double turns = roundNear(elon * (1.0 / 360.0));
    turns = turns * 360.0 > elon ? turns - 1.0 : turns;
    elon -= 360.0 * turns;
    // (cos(lat) / (1 + H sin(lat)))^n = r / scale
    const float q = std::sqrt(r2) * float(c.invScale);
    const float t = fastmath::pow(apex ? 1.0f : q, float(c.invAn));
    float lat = float(c.h) * (90.0f - float(2.0 * core::kDegreesPerRadian) * fastmath::atan(t));
    lat = apex ? float(c.h) * 90.0f : lat;
    elon = apex ? c.elonv : elon;
    double lon = 360.0 - elon;
    lon = lon >= 360.0 ? lon - 360.0 : lon;
    alat = inside ? lat : 999.0f;
    along = inside ? float(lon) : 999.0f;
    return inside;
}
}  // namespace

void W3FBC4(float alat, float along, float lat1, float lon1, float xmeshl, float orient, float trulat,
            float& xi, float& yj) {
    ConeConstants& c = forwardConstants();
    setup(c, lat1, lon1, xmeshl, orient, trulat);
    coneForward(c, alat, along, xi, yj);
}

void W3FBC5(float xi, float yj, float lat1, float lon1, float xmeshl, float orient, float trulat, float& alat,
            float& along, int& status) {
    ConeConstants& c = inverseConstants();
    const bool fresh = setup(c, lat1, lon1, xmeshl, orient, trulat);
    status = coneInverse(c, xi, yj, alat, along) ? 0 : (fresh ? 2 : 11);
}

KEST_CLONES
void W3FBC4N(int n, const float* alat, const float* along, float lat1, float lon1, float xmeshl, float orient,
             float trulat, float* xi, float* yj) {
    ConeConstants& cr = forwardConstants();
    setup(cr, lat1, lon1, xmeshl, orient, trulat);
    const ConeConstants c = cr;
#pragma omp simd
    for (int k = 0; k < n; ++k) coneForward(c, alat[k], along[k], xi[k], yj[k]);
}

KEST_CLONES
void W3FBC5N(int n, const float* xi, const float* yj, float lat1, float lon1, float xmeshl, float orient,
             float trulat, float* alat, float* along) {
    ConeConstants& cr = inverseConstants();
    setup(cr, lat1, lon1, xmeshl, orient, trulat);
    const ConeConstants c = cr;
#pragma omp simd
    for (int k = 0; k < n; ++k) coneInverse(c, xi[k], yj[k], alat[k], along[k]);
}

}  // namespace kest
