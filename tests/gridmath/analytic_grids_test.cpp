// The geostrophic wind on polar stereographic, Lambert conformal and
// latitude/longitude grids, from fields whose derivatives are known in
// closed form. Point positions come from PROJ; the grid distance "DMAP" is
// the mesh divided by the map factor (Snyder 1987), "FFFF" = 2 Omega sin(lat),
// "EDIR" = n (lon - lon0). The height field
//   Z = 5500 + (2 Omega U R / g) cos(lat)
// is in geostrophic balance with a westerly wind of U = 20 m/s everywhere.
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/grid.h"
#include "core/word.h"
#include "gridmath/kinematics.h"
#include "gridmath/state.h"
#include "gridmath_fixtures.h"

namespace kest {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kOmega = 7.292e-5;
constexpr double kEarth = 6371200.0;
constexpr double kU = 20.0;
constexpr double kG = 9.80616;

double rad(double d) { return d * kPi / 180.0; }
double deg(double r) { return r * 180.0 / kPi; }

// One PROJ projection on the sphere; degrees (east-positive) on the earth
// side, metres on the plane.
class Proj {
  public:
    explicit Proj(const std::string& def) : pj_(proj_create(PJ_DEFAULT_CTX, def.c_str())) {
        if (!pj_) throw std::runtime_error("PROJ refused " + def);
    }
    ~Proj() { proj_destroy(pj_); }
    Proj(const Proj&) = delete;
    Proj& operator=(const Proj&) = delete;
    void forward(double lat, double lon, double& x, double& y) const {
        const PJ_COORD r = proj_trans(pj_, PJ_FWD, proj_coord(proj_torad(lon), proj_torad(lat), 0, 0));
        x = r.xy.x;
        y = r.xy.y;
    }
    void inverse(double x, double y, double& lat, double& lon) const {
        const PJ_COORD r = proj_trans(pj_, PJ_INV, proj_coord(x, y, 0, 0));
        lat = proj_todeg(r.lp.phi);
        lon = proj_todeg(r.lp.lam);
    }

  private:
    PJ* pj_;
};

// The fields of one analytic grid.
struct AnalyticGrid {
    int nx = 0, ny = 0;
    Grid lat, lon, dmap, ffff, edir, hght;
    float rowInterval = 0.0f;  // the constant row interval, latitude/longitude only
    size_t k(int i, int j) const { return size_t(j - 1) * size_t(nx) + size_t(i - 1); }
};

double wrap180(double d) {
    d = std::fmod(d, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

// A conformal grid (polar stereographic or Lambert) of nx x ny points mesh
// metres apart, first point (lat1, lon1); mapFactor(lat) as Snyder gives it,
// n the cone constant, lon0 the orientation.
AnalyticGrid conformal(const std::string& projDef, int nx, int ny, double mesh, double lat1, double lon1,
                       double n, double lon0, double (*mapFactor)(double)) {
    const Proj pj(projDef + " +R=6371200 +units=m +no_defs");
    AnalyticGrid g;
    g.nx = nx;
    g.ny = ny;
    const size_t np = size_t(nx) * size_t(ny);
    for (Grid* f : {&g.lat, &g.lon, &g.dmap, &g.ffff, &g.edir, &g.hght}) f->assign(np, 0.0f);
    double x1 = 0, y1 = 0;
    pj.forward(lat1, lon1, x1, y1);
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            double la = 0, lo = 0;
            pj.inverse(x1 + (i - 1) * mesh, y1 + (j - 1) * mesh, la, lo);
            const size_t p = g.k(i, j);
            g.lat[p] = float(la);
            g.lon[p] = float(lo);
            g.dmap[p] = float(mesh / mapFactor(la));
            g.ffff[p] = float(2.0 * kOmega * std::sin(rad(la)));
            g.edir[p] = float(n * wrap180(lo - lon0));
            g.hght[p] = float(5500.0 + 2.0 * kOmega * kU * kEarth / kG * std::cos(rad(la)));
        }
    return g;
}

// Polar stereographic true at 60N: m = (1 + sin 60) / (1 + sin lat).
double polarFactor(double lat) { return (1.0 + std::sin(rad(60.0))) / (1.0 + std::sin(rad(lat))); }

// Tangent Lambert at 25N: m = n rho / (R cos lat), rho = R F / tan^n(pi/4 +
// lat/2), F = cos(lat1) tan^n(pi/4 + lat1/2) / n, n = sin(lat1).
double lambertFactor(double lat) {
    const double t1 = rad(25.0), n = std::sin(t1);
    const double F = std::cos(t1) * std::pow(std::tan(kPi / 4 + t1 / 2), n) / n;
    const double rho = kEarth * F / std::pow(std::tan(kPi / 4 + rad(lat) / 2), n);
    return n * rho / (kEarth * std::cos(rad(lat)));
}

// A latitude/longitude grid of step degrees from (south, west) on the
// sphere whose row interval is 111.1111 km a degree (R = 6366.198 km).
AnalyticGrid latLon(int nx, int ny, double step, double south, double west) {
    const double r = 6366198.0;
    AnalyticGrid g;
    g.nx = nx;
    g.ny = ny;
    const size_t np = size_t(nx) * size_t(ny);
    for (Grid* f : {&g.lat, &g.lon, &g.dmap, &g.ffff, &g.edir, &g.hght}) f->assign(np, 0.0f);
    g.rowInterval = float(r * rad(step));
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            const double la = south + (j - 1) * step, lo = west + (i - 1) * step;
            const size_t p = g.k(i, j);
            g.lat[p] = float(la);
            g.lon[p] = float(lo);
            g.dmap[p] = float(r * std::cos(rad(la)) * rad(step));
            g.ffff[p] = float(2.0 * kOmega * std::sin(rad(la)));
            g.hght[p] = float(5500.0 + 2.0 * kOmega * kU * r / kG * std::cos(rad(la)));
        }
    return g;
}

// WGEOSX of the height field: u in [0], v in [1].
std::vector<Grid> geostrophic(const AnalyticGrid& g) {
    gridmathState().gridIntervals.ConstantRowInterval = g.rowInterval;
    const size_t np = g.lat.size();
    std::vector<float> stack(np * 3, 0.0f);
    std::copy(g.hght.begin(), g.hght.end(), stack.begin());
    std::vector<Word> labels(20);
    int32_t count = 1, status = -1;
    WGEOSX(stack, labels, g.nx, g.ny, count, g.dmap.data(), g.ffff.data(), 1, int16_t(g.nx), 1, int16_t(g.ny),
           status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 2);
    return {Grid(stack.begin(), stack.begin() + long(np)),
            Grid(stack.begin() + long(np), stack.begin() + long(2 * np))};
}

// Speed 20 within 0.05% and true direction 270 within 0.01 degrees at every
// interior point.
void expectWesterly(const AnalyticGrid& g, const char* what) {
    const auto w = geostrophic(g);
    int wrong = 0;
    for (int j = 2; j < g.ny; ++j)
        for (int i = 2; i < g.nx; ++i) {
            const size_t p = g.k(i, j);
            const double u = w[0][p], v = w[1][p];
            const double speed = std::hypot(u, v);
            double dir = std::fmod(deg(std::atan2(-u, -v)) + g.edir[p] + 720.0, 360.0);
            if ((std::fabs(speed - 20.0) > 0.01 || std::fabs(dir - 270.0) > 0.01) && ++wrong <= 3)
                ADD_FAILURE() << what << " at (" << i << ", " << j << "): speed " << speed << ", direction "
                              << dir;
        }
}

TEST(AnalyticGrids, PolarStereographicGeostrophicWind) {
    const AnalyticGrid g = conformal("+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-105", 41, 31, 100000.0, 30.0,
                                     -130.0, 1.0, -105.0, polarFactor);
    expectWesterly(g, "polar");
    const auto w = geostrophic(g);
    EXPECT_NEAR(w[0][g.k(21, 16)], 19.645f, 0.002f);
    EXPECT_NEAR(w[1][g.k(21, 16)], -3.747f, 0.002f);
}

TEST(AnalyticGrids, LambertConformalGeostrophicWind) {
    const AnalyticGrid g = conformal("+proj=lcc +lat_1=25 +lat_0=25 +lon_0=-95", 41, 31, 80000.0, 20.0,
                                     -120.0, std::sin(rad(25.0)), -95.0, lambertFactor);
    expectWesterly(g, "Lambert");
}

TEST(AnalyticGrids, LatitudeLongitudeGridUsesItsRowInterval) {
    const AnalyticGrid g = latLon(41, 31, 2.5, 10.0, -60.0);
    EXPECT_NEAR(g.rowInterval, 277777.8f, 0.1f);
    expectWesterly(g, "latitude/longitude");
}

// A block of 9.9E31 in the height field of each grid: exactly the winds
// whose differences read it are missing.
TEST(AnalyticGrids, MissingBlockInEachGrid) {
    std::vector<std::pair<const char*, AnalyticGrid>> grids;
    grids.emplace_back("polar", conformal("+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-105", 41, 31, 100000.0,
                                          30.0, -130.0, 1.0, -105.0, polarFactor));
    grids.emplace_back("Lambert", conformal("+proj=lcc +lat_1=25 +lat_0=25 +lon_0=-95", 41, 31, 80000.0, 20.0,
                                            -120.0, std::sin(rad(25.0)), -95.0, lambertFactor));
    grids.emplace_back("latitude/longitude", latLon(41, 31, 2.5, 10.0, -60.0));
    const test::Block b;
    for (auto& [what, g] : grids) {
        SCOPED_TRACE(what);
        b.put(g.hght, g.nx);
        const auto w = geostrophic(g);
        const int nx = g.nx, ny = g.ny;
        auto xy = [nx, ny](int i, int j) {
            return test::both(test::xNeighbours(i, j, nx), test::yNeighbours(i, j, ny));
        };
        test::expectMissingExactlyWhere(w[0], nx, ny, b, xy, "u");
        test::expectMissingExactlyWhere(w[1], nx, ny, b, xy, "v");
    }
}

TEST(AnalyticGrids, EquatorRowHasNoGeostrophicWind) {
    // 10S to 10N; the equator row holds the residue a packed "FFFF" keeps
    // there (the sample file stores 7.3E-9).
    AnalyticGrid g = latLon(41, 9, 2.5, -10.0, -60.0);
    for (int i = 1; i <= g.nx; ++i) g.ffff[g.k(i, 5)] = 7.3e-9f;
    const auto w = geostrophic(g);
    for (int i = 1; i <= g.nx; ++i) {
        EXPECT_EQ(w[0][g.k(i, 5)], kMissing) << i;
        EXPECT_EQ(w[1][g.k(i, 5)], kMissing) << i;
        EXPECT_NEAR(w[0][g.k(i, 4)], 20.0f, 0.05f) << i;
    }
}

}  // namespace
}  // namespace kest
