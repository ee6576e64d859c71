// The four projections against PROJ on the same sphere (radius 6371.2 km),
// round trips, and the edge cases of the coordinate layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "maps/map_fixtures.h"
#include "maps/projections.h"
#include "maps/standard_grids.h"
#include "maps/state.h"

namespace kest {
namespace {
using test::earthToGrid;
using test::gridToEarth;
using test::lonDiff;
using test::Proj;

// Grid coordinates of PROJ's plane coordinates for the open standard grid:
// polar stereographic grids are placed by their pole, the others by their
// first point.
struct PlaneToGrid {
    double x0 = 0, y0 = 0, i0 = 1, j0 = 1, dx = 1, dy = 1;
    double period = 0;  // columns around the earth on a grid that wraps, else 0
    double i(double x) const { return i0 + (x - x0) / dx; }
    double j(double y) const { return j0 + (y - y0) / dy; }
    double x(double i) const { return x0 + (i - i0) * dx; }
    double y(double j) const { return y0 + (j - j0) * dy; }
};

std::string fmt(double v) { return std::to_string(v); }

// PROJ's definition of standard grid n and the plane-to-grid placement.
std::unique_ptr<Proj> projFor(int n, PlaneToGrid& p) {
    auto w = test::useStandardGrid(n);
    const MapProjection& mp = mapsState().mapProjection;
    const std::string sphere = " +R=6371200 +units=m +no_defs +over";
    const double lat1 = w[3] / 1000.0, lon1 = w[4] / 1000.0;
    std::unique_ptr<Proj> pj;
    switch (w[0]) {
        case 5:
            pj = std::make_unique<Proj>("+proj=stere +lat_0=90 +lat_ts=60 +lon_0=" + fmt(w[6] / 1000.0) +
                                        sphere);
            p.x0 = p.y0 = 0;
            p.i0 = mp.poleI;
            p.j0 = mp.poleJ;
            p.dx = p.dy = w[7];
            return pj;
        case 3:
            pj = std::make_unique<Proj>("+proj=lcc +lat_1=" + fmt(w[11] / 1000.0) +
                                        " +lat_2=" + fmt(w[12] / 1000.0) + " +lat_0=" + fmt(w[11] / 1000.0) +
                                        " +lon_0=" + fmt(w[6] / 1000.0) + sphere);
            p.dx = p.dy = w[7];
            break;
        case 1: {
            pj = std::make_unique<Proj>("+proj=merc +lat_ts=" + fmt(w[10] / 1000.0) + " +lon_0=" + fmt(lon1) +
                                        sphere);
            // The column spacing follows from the longitudes of the first and
            // last points (DX is rounded to whole metres).
            double span = std::fmod(w[7] / 1000.0 - lon1 + 3599.0, 360.0) + 1.0;
            double dlon = span / (w[1] - 1);
            p.dx = test::kEarthM * std::cos(w[10] / 1000.0 * M_PI / 180.0) * dlon * M_PI / 180.0;
            p.dy = w[9];
            p.period = 360.0 / dlon;
            break;
        }
        case 0: {
            pj = std::make_unique<Proj>("+proj=eqc +lat_ts=0 +lon_0=" + fmt(lon1) + sphere);
            const double metresPerDegree = test::kEarthM * M_PI / 180.0;
            p.dx = w[8] / 1000.0 * metresPerDegree;
            p.dy = w[9] / 1000.0 * metresPerDegree;
            p.period = 360.0 / (w[8] / 1000.0);
            // Rows run from the south on the displayed grid.
            pj->forward(std::min(lat1, w[6] / 1000.0), lon1, p.x0, p.y0);
            return pj;
        }
    }
    pj->forward(lat1, lon1, p.x0, p.y0);
    return pj;
}

// Points spread over each grid (and a little beyond it) agree with PROJ in
// both directions, and go from the earth to the grid and back unchanged.
TEST(Projections, AgreeWithProjOverStandardGrids) {
    const std::vector<int> grids = {5,   27,  104, 213, 240,  // polar stereographic
                                    211, 212, 218, 221, 227,  // Lambert conformal
                                    1,   8,   204, 208,       // Mercator
                                    2,   3,   4,   234};      // latitude/longitude
    for (int n : grids) {
        SCOPED_TRACE("grid " + std::to_string(n));
        PlaneToGrid p;
        auto pj = projFor(n, p);
        const MapProjection& mp = mapsState().mapProjection;
        const int nx = mp.nx, ny = mp.ny;
        for (int a = 0; a <= 6; ++a) {
            for (int b = 0; b <= 6; ++b) {
                const double gi = 0.5 + a * (nx - 0.5) / 6.0;
                const double gj = 0.5 + b * (ny - 0.5) / 6.0;
                double lat = 0, lonEast = 0;
                pj->inverse(p.x(gi), p.y(gj), lat, lonEast);
                if (std::fabs(lat) > 89.9) continue;  // longitude undefined at a pole
                float xi = 0, yj = 0;
                earthToGrid(float(lat), float(-lonEast), xi, yj);
                double di = xi - gi;
                if (p.period > 0) di = std::remainder(di, p.period);  // the same column around the earth
                EXPECT_NEAR(di, 0.0, 1e-3) << "lat " << lat << " lon " << lonEast;
                EXPECT_NEAR(yj, gj, 1e-3) << "lat " << lat << " lon " << lonEast;
                float blat = 0, blon = 0;
                gridToEarth(float(gi), float(gj), blat, blon);
                EXPECT_NEAR(blat, lat, 1e-4);
                EXPECT_NEAR(lonDiff(-blon, lonEast), 0.0, 1e-4);
                gridToEarth(xi, yj, blat, blon);
                EXPECT_NEAR(blat, lat, 1e-4) << "round trip";
                EXPECT_NEAR(lonDiff(-blon, lonEast), 0.0, 1e-4) << "round trip";
            }
        }
    }
}

// The array forms of the dispatchers give what point-by-point calls give.
TEST(Projections, ArrayFormsMatchPointByPoint) {
    for (int n : {212, 104, 204, 3}) {
        SCOPED_TRACE("grid " + std::to_string(n));
        test::useStandardGrid(n);
        const MapProjection& mp = mapsState().mapProjection;
        std::vector<float> lat, lon;
        for (float a = -10.0f; a <= 80.0f; a += 7.5f)
            for (float b = -170.0f; b <= 180.0f; b += 12.5f) {
                lat.push_back(a);
                lon.push_back(b);
            }
        const int count = int(lat.size());
        std::vector<float> xi(lat.size()), yj(lat.size()), blat(lat.size()), blon(lat.size());
        W3FB04N(count, lat.data(), lon.data(), mp.XMESHL, mp.ORIENT, mp.LAT1, mp.LON1, mp.TRULAT,
                mp.ProjectionCode, xi.data(), yj.data());
        W3FB05N(count, xi.data(), yj.data(), mp.XMESHL, mp.ORIENT, mp.LAT1, mp.LON1, mp.TRULAT,
                mp.ProjectionCode, blat.data(), blon.data());
        for (int k = 0; k < count; ++k) {
            float x = 0, y = 0, la = 0, lo = 0;
            W3FB04(lat[size_t(k)], lon[size_t(k)], mp.XMESHL, mp.ORIENT, mp.LAT1, mp.LON1, mp.TRULAT,
                   mp.ProjectionCode, x, y);
            W3FB05(x, y, mp.XMESHL, mp.ORIENT, mp.LAT1, mp.LON1, mp.TRULAT, mp.ProjectionCode, la, lo);
            EXPECT_NEAR(xi[size_t(k)], x, 1e-4f * std::max(1.0f, std::fabs(x)));
            EXPECT_NEAR(yj[size_t(k)], y, 1e-4f * std::max(1.0f, std::fabs(y)));
            EXPECT_NEAR(blat[size_t(k)], la, 1e-4f);
            EXPECT_NEAR(blon[size_t(k)], lo, 1e-3f);
        }
    }
}

// A southern polar stereographic grid (negative mesh length) against PROJ's
// south polar stereographic projection true at 60 S. As on the GRIB south
// polar grids, the orientation meridian runs from the pole towards the
// bottom of the grid, so PROJ's central meridian (towards the top) is the
// opposite one.
TEST(Projections, SouthernPolarStereographicAgreesWithProj) {
    MapProjection& mp = mapsState().mapProjection;
    mp.ProjectionCode = Word("NPST");
    mp.XMESHL = -381.0f;
    mp.ORIENT = -100.0f;  // 100 E
    mp.TRULAT = 60.0f;
    mp.poleI = mp.poleJ = 33.0f;
    Proj pj("+proj=stere +lat_0=-90 +lat_ts=-60 +lon_0=-80 +R=6371200 +units=m +no_defs");
    for (double lat : {-85.0, -70.0, -45.0, -20.0, 0.0, 15.0}) {
        for (double lonEast : {-170.0, -60.0, 0.0, 100.0, 145.0, 179.0}) {
            double x = 0, y = 0;
            pj.forward(lat, lonEast, x, y);
            float xi = 0, yj = 0;
            earthToGrid(float(lat), float(-lonEast), xi, yj);
            EXPECT_NEAR(xi, 33.0 + x / 381000.0, 1e-3) << lat << " " << lonEast;
            EXPECT_NEAR(yj, 33.0 + y / 381000.0, 1e-3) << lat << " " << lonEast;
            float blat = 0, blon = 0;
            gridToEarth(xi, yj, blat, blon);
            EXPECT_NEAR(blat, lat, 1e-4);
            EXPECT_LT(blat, 90.0f);
            EXPECT_NEAR(lonDiff(-blon, lonEast), 0.0, 1e-4);
        }
    }
}

// Mercator: the earth-to-grid direction is the exact inverse of the
// grid-to-earth one (no longitude or latitude offset).
TEST(Projections, MercatorRoundTripIsExact) {
    test::useStandardGrid(204);
    for (float lat : {-24.0f, 0.0f, 10.5f, 33.3f, 60.0f}) {
        for (float lonWest : {-115.0f, -170.0f, 175.0f, 150.0f, 112.0f}) {
            float xi = 0, yj = 0, blat = 0, blon = 0;
            earthToGrid(lat, lonWest, xi, yj);
            gridToEarth(xi, yj, blat, blon);
            EXPECT_NEAR(blat, lat, 1e-4);
            EXPECT_NEAR(lonDiff(blon, lonWest), 0.0, 1e-4);
        }
    }
    // The first point of the grid is grid point (1, 1).
    float xi = 0, yj = 0;
    earthToGrid(-25.0f, -110.0f, xi, yj);
    EXPECT_NEAR(xi, 1.0f, 1e-4);
    EXPECT_NEAR(yj, 1.0f, 1e-4);
}

// The edge cases of the coordinate layer, one row each.
TEST(Projections, EdgeCases) {
    // The pole of grid 104; grid 3 is no polar stereographic grid.
    float pi = -1, pj = -1;
    GETPOLE(104, pi, pj);
    EXPECT_FLOAT_EQ(pi, 75.5f);
    EXPECT_FLOAT_EQ(pj, 109.5f);
    pi = pj = -7;
    GETPOLE(3, pi, pj);
    EXPECT_EQ(pi, -7);
    EXPECT_EQ(pj, -7);

    // The pole itself: latitude 90 (-90 on a southern grid), longitude 0.
    float lat = 0, lon = 5;
    W3FBA5(0.0f, 0.0f, 190.5f, 105.0f, 60.0f, lat, lon);
    EXPECT_EQ(lat, 90.0f);
    EXPECT_EQ(lon, 0.0f);
    W3FBA5(0.0f, 0.0f, -190.5f, 105.0f, 60.0f, lat, lon);
    EXPECT_EQ(lat, -90.0f);
    EXPECT_EQ(lon, 0.0f);

    // Latitude 95 on a Lambert grid is taken as 90 (the cone's apex).
    float x95 = 0, y95 = 0, x90 = 0, y90 = 0;
    W3FBC4(95.0f, 95.0f, 12.19f, 133.459f, 81.271f, 95.0f, 25.0f, x95, y95);
    W3FBC4(90.0f, 95.0f, 12.19f, 133.459f, 81.271f, 95.0f, 25.0f, x90, y90);
    EXPECT_EQ(x95, x90);
    EXPECT_EQ(y95, y90);

    // A point beyond the cone's opening: 999, 999 and a non-zero status.
    // Straight above the apex of grid 211 (the apex is at row 1 + ~113) lies
    // inside the excluded wedge.
    W3FBC4(90.0f, 95.0f, 12.19f, 133.459f, 81.271f, 95.0f, 25.0f, x90, y90);
    int status = 0;
    W3FBC5(x90, y90 + 50.0f, 12.19f, 133.459f, 81.271f, 95.0f, 25.0f, lat, lon, status);
    EXPECT_EQ(lat, 999.0f);
    EXPECT_EQ(lon, 999.0f);
    EXPECT_NE(status, 0);

    // A southern polar stereographic grid puts the south pole on the pole.
    float xi = 5, yj = 5;
    W3FBA4(-90.0f, 30.0f, -381.0f, -100.0f, 60.0f, xi, yj);
    EXPECT_NEAR(xi, 0.0f, 1e-5);
    EXPECT_NEAR(yj, 0.0f, 1e-5);
    W3FBA5(10.0f, -7.0f, -381.0f, -100.0f, 60.0f, lat, lon);
    EXPECT_LT(lat, 0.0f);

    // A latitude/longitude grid with ORIENT -88 (not WAFS): longitude 1 W is
    // column 0 relative to the first point.
    mapsState().WafsLatLonFlag = 0;
    W3FBB4(10.0f, 1.0f, 111.1111f, -88.0f, -90.0f, xi, yj);
    EXPECT_NEAR(xi, 0.0f, 1e-5);
    EXPECT_NEAR(yj, 100.0f / 0.9999999f, 1e-3);

    // A point 180 degrees from ORIENT goes to the grid and back.
    W3FBA4(50.0f, 285.0f, 190.5f, 105.0f, 60.0f, xi, yj);
    W3FBA5(xi, yj, 190.5f, 105.0f, 60.0f, lat, lon);
    EXPECT_NEAR(lat, 50.0f, 1e-4);
    EXPECT_NEAR(lonDiff(lon, 285.0), 0.0, 1e-4);

    // About the south pole as well: a point goes to the grid and back.
    W3FBA4(-55.0f, 68.0f, -25.4f, 80.0f, 60.0f, xi, yj);
    W3FBA5(xi, yj, -25.4f, 80.0f, 60.0f, lat, lon);
    EXPECT_NEAR(lat, -55.0f, 1e-3);
    EXPECT_NEAR(lonDiff(lon, 68.0), 0.0, 1e-3);

    // An unknown projection code leaves the outputs alone.
    xi = 3.0f;
    yj = 4.0f;
    W3FB04(40.0f, 100.0f, 100.0f, 100.0f, 0.0f, 0.0f, 60.0f, Word("XXXX"), xi, yj);
    EXPECT_EQ(xi, 3.0f);
    EXPECT_EQ(yj, 4.0f);
}

// The grid reader places the pole of a description-driven polar
// stereographic grid with GDSWIZ05 at latitude 90: it agrees with the pole
// table for every standard grid the table knows (latitude -90 for the
// southern ones).
TEST(Projections, DescriptionDrivenPoleMatchesPoleTable) {
    for (int n : {5,   6,   27,  28,  55,  56,  87,  100, 101, 103, 104, 105, 106, 107, 201,
                  202, 203, 205, 207, 213, 214, 216, 217, 219, 220, 223, 224, 240, 242}) {
        SCOPED_TRACE("grid " + std::to_string(n));
        std::array<int32_t, 100> w{};
        int32_t err = 0;
        W3FI71(n, w, err);
        ASSERT_EQ(err, 0);
        ASSERT_EQ(w[0], 5);
        float lat = (w[9] & 128) ? -90.0f : 90.0f, lon = 60.0f, x = 0, y = 0;
        int nret = 0;
        GDSWIZ05(w, -1, 1, &x, &y, nret, &lat, &lon);
        EXPECT_EQ(nret, 1);
        float pi = 0, pj = 0;
        GETPOLE(int16_t(n), pi, pj);
        // Published millidegree corners and metre meshes place the pole
        // within a few hundredths of a grid length.
        EXPECT_NEAR(x, pi, 0.05 + 2e-4 * pi);
        EXPECT_NEAR(y, pj, 0.05 + 2e-4 * pj);
        // Grid point (1, 1) goes back to the first point (west-positive).
        float blat = 0, blon = 0;
        x = y = 1.0f;
        GDSWIZ05(w, 1, 1, &x, &y, nret, &blat, &blon);
        EXPECT_EQ(nret, 1);
        EXPECT_NEAR(blat, w[3] / 1000.0, 1e-4);
        EXPECT_NEAR(lonDiff(-blon, w[4] / 1000.0), 0.0, 1e-4);
    }
    // A description of another type gives 9999 everywhere.
    std::array<int32_t, 100> w{};
    int32_t err = 0;
    W3FI71(3, w, err);
    float x = 0, y = 0, lat = 90, lon = 0;
    int nret = 7;
    GDSWIZ05(w, -1, 1, &x, &y, nret, &lat, &lon);
    EXPECT_EQ(nret, 0);
    EXPECT_EQ(x, 9999.0f);
}

uint32_t bitsOf(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

TEST(Projections, HemisphereBitMarksSouthernPoints) {
    // Plan view: the flag comes from the latitude of each point.
    std::vector<float> v = {5.0f, 5.0f, 9.9e31f, -3.25f, 1.0f, 2.0f};
    std::vector<float> lat = {10.0f, -10.0f, -10.0f, -45.0f, 0.0f, 80.0f};
    std::vector<float> before = v;
    HEMIFL(v.data(), lat.data(), 3, 2, 'P');
    for (size_t k = 0; k < v.size(); ++k) {
        if (before[k] > 1e25f) {
            EXPECT_EQ(bitsOf(v[k]), bitsOf(before[k])) << "missing left alone";
            continue;
        }
        EXPECT_EQ(bitsOf(v[k]) & 1u, lat[k] < 0.0f ? 1u : 0u) << k;
        EXPECT_LE(std::fabs(double(v[k]) - before[k]), 4.0 * std::fabs(before[k]) * 1.2e-7) << k;
    }
    // 5.0 changes only in its lowest bit.
    EXPECT_EQ(bitsOf(v[1]) ^ bitsOf(5.0f), 1u);
    EXPECT_EQ(bitsOf(v[0]), bitsOf(5.0f));

    // Cross section: rows and columns from 2 on, flag of column i from (i, 2).
    std::vector<float> s(9, 5.0f), slat = {0, 0, 0, 0, 10, -10, 0, 0, 0};
    HEMIFL(s.data(), slat.data(), 3, 3, 'X');
    EXPECT_EQ(bitsOf(s[0]), bitsOf(5.0f));  // column 1, row 1 untouched
    EXPECT_EQ(bitsOf(s[5]) & 1u, 1u);       // (3, 2): latitude -10
    EXPECT_EQ(bitsOf(s[8]) & 1u, 1u);       // (3, 3): flag of column 3
    EXPECT_EQ(bitsOf(s[7]) & 1u, 0u);       // (2, 3): latitude 10
    EXPECT_EQ(bitsOf(s[2]), bitsOf(5.0f));  // row 1 untouched

    // Time section: one flag from the first latitude.
    std::vector<float> t(4, 5.0f), tlat = {-30.0f, 50.0f, 50.0f, 50.0f};
    HEMIFL(t.data(), tlat.data(), 2, 2, 'T');
    EXPECT_EQ(bitsOf(t[3]) & 1u, 1u);
    EXPECT_EQ(bitsOf(t[0]), bitsOf(5.0f));
}

// Gaussian latitudes are the roots of the Legendre polynomial and their
// weights integrate polynomials exactly; the standard Gaussian grids start
// at their first Gaussian latitude.
TEST(Projections, GaussianLatitudes) {
    for (int jmax : {4, 7, 94, 190, 256}) {
        std::vector<double> x(static_cast<size_t>(jmax)), w(static_cast<size_t>(jmax));
        GAUSSLAT(jmax, x.data(), w.data());
        double sum = 0, m2 = 0, m4 = 0;
        for (int k = 0; k < jmax; ++k) {
            sum += w[size_t(k)];
            m2 += w[size_t(k)] * x[size_t(k)] * x[size_t(k)];
            m4 += w[size_t(k)] * std::pow(x[size_t(k)], 4);
            if (k > 0) {
                EXPECT_LT(x[size_t(k)], x[size_t(k - 1)]);  // north to south
            }
        }
        EXPECT_NEAR(sum, 2.0, 1e-10);
        EXPECT_NEAR(m2, 2.0 / 3.0, 1e-10);
        EXPECT_NEAR(m4, 2.0 / 5.0, 1e-10);
    }
    // Four points: +-sqrt(3/7 +- 2/7 sqrt(6/5)).
    std::vector<double> x(4), w(4);
    GAUSSLAT(4, x.data(), w.data());
    EXPECT_NEAR(x[0], std::sqrt(3.0 / 7.0 + 2.0 / 7.0 * std::sqrt(6.0 / 5.0)), 1e-12);
    EXPECT_NEAR(w[0], (18.0 - std::sqrt(30.0)) / 36.0, 1e-12);
    for (int n : {98, 126, 170}) {
        std::array<int32_t, 100> g{};
        int32_t err = 0;
        W3FI71(n, g, err);
        std::vector<double> gx(static_cast<size_t>(g[2])), gw(static_cast<size_t>(g[2]));
        GAUSSLAT(g[2], gx.data(), gw.data());
        EXPECT_NEAR(std::asin(gx[0]) * 180.0 / M_PI, g[3] / 1000.0, 1e-3) << n;
        EXPECT_EQ(g[8] * 2, g[2]) << n;
    }
}

// Cubic convolution reproduces a quadratic field exactly inside the grid,
// fills a missing neighbour by extrapolation and gives 9.9E31 where nothing
// can be formed.
TEST(Projections, CubicInterpolationAtAPoint) {
    const int nx = 8, ny = 6;
    std::vector<float> g(size_t(nx * ny));
    auto f = [](double i, double j) {
        return 3.0 + 0.5 * i - 2.0 * j + 0.25 * i * i + 0.1 * i * j - 0.3 * j * j;
    };
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) g[size_t((j - 1) * nx + i - 1)] = float(f(i, j));
    float v = 0;
    for (auto [xi, yj] : {std::pair{3.3f, 2.6f}, {4.0f, 4.0f}, {6.9f, 4.5f}, {2.5f, 2.5f}}) {
        BILINLTLN(g.data(), nx, ny, xi, yj, v);
        EXPECT_NEAR(v, f(xi, yj), 2e-4) << xi << " " << yj;
    }
    // Next to the edge the missing outer neighbour is extrapolated linearly.
    BILINLTLN(g.data(), nx, ny, 1.5f, 3.5f, v);
    EXPECT_NEAR(v, f(1.5, 3.5), 0.1);
    // A missing point in the neighbourhood of a linear field: extrapolation
    // keeps the value exact.
    std::vector<float> lin(size_t(nx * ny));
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) lin[size_t((j - 1) * nx + i - 1)] = float(2 * i + 3 * j);
    lin[size_t((3 - 1) * nx + 5 - 1)] = 9.9e31f;  // (5, 3)
    BILINLTLN(lin.data(), nx, ny, 3.4f, 3.2f, v);
    EXPECT_NEAR(v, 2 * 3.4 + 3 * 3.2, 1e-3);
    // Far outside the grid.
    BILINLTLN(lin.data(), nx, ny, 30.0f, 30.0f, v);
    EXPECT_EQ(v, 9.9e31f);
}

}  // namespace
}  // namespace kest
