// Polar stereographic projection, true at TRULAT, on a sphere of radius
// 6371.2 km: the kernels W3FBA4 / W3FBA5 of the dispatchers (coordinates
// relative to the pole) and GDSWIZ05, driven by a GRIB grid description.
//
// Forward: r = RE cos(lat) / (1 + sin(lat)) grid lengths from the pole, with
// RE = (1 + sin TRULAT) * 6371.2 / XMESHL; the orientation meridian points
// from the pole towards the bottom of the grid.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/physical_constants.h"
#include "maps/earth.h"
#include "maps/log_values.h"
#include "maps/projections.h"
#include "maps/standard_grids.h"
#include "maps/state.h"

namespace kest {
namespace {

// Grid lengths from the pole to the equator, kept with the TRULAT and XMESHL
// they came from (the first call always computes).
struct PolarConstants {
    float trulat = 9876.0f;
    float xmeshl = 0.0f;
    double re = 0.0;
};
PolarConstants& polarKept() {
    static PolarConstants c;
    return c;
}

// (1 + sin TRULAT) * 6371.2 / XMESHL; for example, TRULAT 60 and XMESHL 381 give 1.866 * 6371.2 /
// 381, about 31.2 grid lengths. A negative XMESHL gives a negative length.
double poleToEquator(float trulat, float xmeshl) {
    return (std::sin(trulat * core::kRadiansPerDegree) * core::kEarthRadiusKm + core::kEarthRadiusKm) /
           xmeshl;
}
}  // namespace

void W3FBA4(float alat, float along, float xmeshl, float orient, float trulat, float& xi, float& yj) {
    const bool trace = (mapsState().ConversionTraceSwitch & 1) != 0;
    if (trace) {
        maps_detail::logValues("w3fba4 start ", {alat, along});
        maps_detail::logValues("w3fba4: XMESHL,ORIENT,TRULAT = ", {xmeshl, orient, trulat});
    }
    // Recomputed only when TRULAT or XMESHL differs exactly from the kept pair.
    PolarConstants& c = polarKept();
    if (c.trulat != trulat || c.xmeshl != xmeshl) {
        c.trulat = trulat;
        c.xmeshl = xmeshl;
        c.re = poleToEquator(trulat, xmeshl);
    }
    double re = c.re;
    double xlat, wlong;
    // Southern grid: negating the latitude measures from the south pole, and RE, negative from the
    // negative XMESHL, turns positive. Here yj is negated at the end instead of adding a half
    // turn.
    if (xmeshl < 0.0f) {
        re = -re;
        xlat = -double(alat) * core::kRadiansPerDegree;
        wlong = (double(along) - orient) * core::kRadiansPerDegree;
    } else {
        xlat = double(alat) * core::kRadiansPerDegree;
        // The half turn puts the orientation meridian below the pole: along equal to orient gives
        // sin 0 and cos -1, so xi is 0 and yj is -r.
        wlong = (double(along) - orient) * core::kRadiansPerDegree + std::numbers::pi;
    }
    // At the opposite pole 1 + sin(lat) is 0, and the floor of 5e-7 keeps r finite there instead
    // of dividing by zero; at the near pole r is 0.
    double r = re * std::cos(xlat) / std::max(1.0 + std::sin(xlat), 5e-7);
    double s = std::sin(wlong), co = std::cos(wlong);
    xi = float(r * s);
    yj = float(xmeshl < 0.0f ? -r * co : r * co);
    if (trace) {
        maps_detail::logValues("w3fba4: RE = ", {re});
        maps_detail::logValues("w3fba4: XLAT = ", {xlat});
        maps_detail::logValues("w3fba4: WLONG = ", {wlong});
        maps_detail::logValues("w3fba4 end ", {xi, yj});
    }
}

void W3FBA5(float xi, float yj, float xmeshl, float orient, float trulat, float& alat, float& along) {
    // RE is recomputed on each call, and only its square is used, so the sign XMESHL gives it does
    // not matter.
    double re = poleToEquator(trulat, xmeshl);
    double gi2 = re * re;
    double r2 = double(xi) * xi + double(yj) * yj;
    // Points within 1e-10 grid lengths of the pole have no defined longitude; they get the pole's
    // latitude and longitude 0.
    if (r2 <= 1e-20) {
        alat = xmeshl < 0.0f ? -90.0f : 90.0f;
        along = 0.0f;
        return;
    }
    double lat = std::asin((gi2 - r2) / (gi2 + r2)) * core::kDegreesPerRadian;
    double angle = std::atan2(double(yj), double(xi)) * core::kDegreesPerRadian;
    if (angle < 0.0) angle += 360.0;
    double lon;
    // A point straight below the pole (xi 0, yj negative) has angle 270, so both branches return
    // orient, where W3FBA4 puts it.
    if (xmeshl >= 0.0f) {
        lon = orient - angle + 270.0;
    } else {
        lon = angle + orient - 270.0;
        lat = -lat;
    }
    if (lon < 0.0) lon += 360.0;
    if (lon >= 360.0) lon -= 360.0;
    alat = float(lat);
    along = float(lon);
}

// Options 0 and 1 go from grid to west-positive earth, and -1 from earth to grid. nret counts the
// converted points, the others get 9999, and any other option writes nothing.
void GDSWIZ05(const std::array<int32_t, 100>& gds, int option, int npts, float* xpts, float* ypts, int& nret,
              float* rlat, float* rlon) {
    constexpr float kFill = 9999.0f;
    nret = 0;
    if (npts <= 0) return;
    if (gds[0] != 5) {
        for (int n = 0; n < npts; ++n) xpts[n] = ypts[n] = rlat[n] = rlon[n] = kFill;
        return;
    }
    const int im = gds[1], jm = gds[2];
    const double rlat1 = gds[3] * 1e-3, rlon1 = gds[4] * 1e-3;
    const double orient = gds[6] * 1e-3;
    const double dx = gds[7], dy = gds[8];
    // h is -1 for a south-pole grid (bit 128 of word 10); hi reverses the columns and hj makes the
    // rows run north, from bits 128 and 64 of the scanning mode.
    const double h = ((gds[9] / 128) % 2) ? -1.0 : 1.0;
    const double hi = ((gds[10] / 128) % 2) ? -1.0 : 1.0;
    const double hj = ((gds[10] / 64) % 2) ? 1.0 : -1.0;
    const double dxs = dx * hi, dys = dy * hj;
    if (dxs == 0.0 || dys == 0.0) {
        for (int n = 0; n < npts; ++n) xpts[n] = ypts[n] = rlat[n] = rlon[n] = kFill;
        return;
    }
    // The true latitude is fixed at 60 degrees here, not read from the grid description.
    const double de = (1.0 + std::sin(60.0 * core::kRadiansPerDegree)) * core::kEarthRadiusM;  // 11888821 m
    // Metres from the pole to the first point; (xp, yp) is the pole's grid position, stepped back
    // from point (1, 1) along its meridian.
    const double dr1 = de * std::cos(rlat1 * core::kRadiansPerDegree) /
                       (1.0 + h * std::sin(rlat1 * core::kRadiansPerDegree));
    const double dlon1 = (rlon1 - orient) * core::kRadiansPerDegree;
    const double xp = 1.0 - h * std::sin(dlon1) * dr1 / dxs;
    const double yp = 1.0 + std::cos(dlon1) * dr1 / dys;
    if (option == 0 || option == 1) {
        const double de2 = de * de;
        for (int n = 0; n < npts; ++n) {
            double x = xpts[n], y = ypts[n];
            // Accepts positions up to one grid length outside the grid on each side.
            if (x >= 0.0 && x <= im + 1.0 && y >= 0.0 && y <= jm + 1.0) {
                double di = (x - xp) * dxs, dj = (y - yp) * dys;
                double dr2 = di * di + dj * dj;
                double lon, lat;
                if (dr2 < de2 * 1e-6) {
                    lon = 0.0;
                    lat = h * 90.0;
                } else {
                    lon =
                        std::fmod(orient + h * core::kDegreesPerRadian * std::atan2(di, -dj) + 3600.0, 360.0);
                    lat = h * core::kDegreesPerRadian * std::asin((de2 - dr2) / (de2 + dr2));
                }
                if (lon > 180.0) lon -= 360.0;
                if (lon < -180.0) lon += 360.0;
                rlat[n] = float(lat);
                rlon[n] = float(-lon);
                ++nret;
            } else {
                rlat[n] = rlon[n] = kFill;
            }
        }
    } else if (option == -1) {
        for (int n = 0; n < npts; ++n) {
            double lat = rlat[n], lon = rlon[n];
            // h * lat == -90 is the opposite pole, where the tangent below is infinite.
            if (std::fabs(lon) <= 360.0 && std::fabs(lat) <= 90.0 && h * lat != -90.0) {
                double dr = de * std::tan(std::numbers::pi / 4.0 - h * lat * std::numbers::pi / 360.0);
                double dlon = (lon - orient) * core::kRadiansPerDegree;
                xpts[n] = float(xp + h * std::sin(dlon) * dr / dxs);
                ypts[n] = float(yp - std::cos(dlon) * dr / dys);
                ++nret;
            } else {
                xpts[n] = ypts[n] = kFill;
            }
        }
    }
}

}  // namespace kest
