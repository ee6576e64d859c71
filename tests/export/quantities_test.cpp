// The profile quantities of one level and the turn of grid-relative winds,
// against hand calculation, Normand's rule, Bolton (1980) and PROJ's
// meridian convergence.
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>

#include "export/point_sampling.h"
#include "maps/projections.h"

namespace kest::test {
namespace {

using namespace exports;

// ---- Independent references ----------------------------------------------

// Bolton (1980): saturation vapour pressure (eq. 10, hPa), LCL temperature
// (eq. 15, K) and equivalent potential temperature (eq. 43, K); T, Td deg C.
double boltonEs(double tc) { return 6.112 * std::exp(17.67 * tc / (tc + 243.5)); }
// T and Td are in kelvin; when t equals td the logarithm vanishes and the result is Td itself, so
// 10 and 10 give 283.15 K.
double boltonLclT(double t, double td) {
    const double T = t + 273.15, Td = td + 273.15;
    return 1.0 / (1.0 / (Td - 56.0) + std::log(T / Td) / 800.0) + 56.0;
}
double boltonThetaE(double p, double t, double td) {
    // The vapour pressure is taken at the dew point, and the factor 622 makes r a mixing ratio in
    // grams per kilogram.
    const double e = boltonEs(td), r = 622.0 * e / (p - e);
    const double T = t + 273.15, TL = boltonLclT(t, td);
    return T * std::pow(1000.0 / p, 0.2854 * (1.0 - 0.28e-3 * r)) *
           std::exp((3.376 / TL - 0.00254) * r * (1.0 + 0.81e-3 * r));
}

// Normand's rule: lift dry to the LCL, then follow the pseudo-adiabat (AMS
// glossary lapse rate, Runge-Kutta in pressure) back down to p. deg C.
double normandWetBulb(double p, double t, double td) {
    // Gas constant and specific heat of dry air in J/(kg K), and the ratio of the molar masses of
    // water vapour and dry air.
    const double Rd = 287.04, cp = 1005.7, eps = 0.622;
    // Saturation mixing ratio in kg/kg at pressure pp and temperature T in kelvin.
    auto rs = [&](double pp, double T) {
        const double e = boltonEs(T - 273.15);
        return eps * e / (pp - e);
    };
    // dT/dp along the pseudo-adiabat, with the latent heat falling by 2370 J/kg for each degree
    // above 0 C.
    auto slope = [&](double pp, double T) {
        const double r = rs(pp, T), L = 2.501e6 - 2370.0 * (T - 273.15);
        return (Rd * T + L * r) / (pp * (cp + L * L * r * eps / (Rd * T * T)));
    };
    const double TL = boltonLclT(t, td);
    // The LCL pressure follows from Poisson's relation with exponent 1/0.2854, and the integration
    // starts there at TL.
    double pp = p * std::pow(TL / (t + 273.15), 1.0 / 0.2854), T = TL;
    const int n = 2000;
    // h is positive while the LCL lies above p, so the 2000 steps run down to p; saturated air (t
    // = td) has pp = p and h = 0, and returns TL - 273.15, the dew point.
    const double h = (p - pp) / n;
    for (int i = 0; i < n; ++i) {
        // Classical fourth-order Runge-Kutta in pressure.
        const double k1 = slope(pp, T), k2 = slope(pp + h / 2, T + h / 2 * k1),
                     k3 = slope(pp + h / 2, T + h / 2 * k2), k4 = slope(pp + h, T + h * k3);
        T += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
        pp += h;
    }
    return T - 273.15;
}

// Direction is where the wind comes from, so u = v = -10 gives 45. Speed is 1.9425 times the
// magnitude, 14.1421 x 1.9425 = 27.4711, and vertical motion is omega times the interval: -0.5 x
// 360 = -180 and 0.25 x 180 = 45.
TEST(ProfileQuantities, WindDirectionSpeedAndVerticalMotion) {
    struct Case {
        float u, v, omega;
        int interval;
        float direction, speed, scaled;
    } cases[] = {
        {-10.0f, -10.0f, -0.5f, 360, 45.0f, 27.4711f, -180.0f},  // 6 hours apart
        {10.0f, 0.0f, 0.25f, 180, 270.0f, 19.425f, 45.0f},
        {0.0f, 5.0f, 0.0f, 60, 180.0f, 9.7125f, 0.0f},
    };
    for (const auto& c : cases) {
        // Arguments in order: pressure, height, temperature, dew point, omega, u, v, cloud
        // fraction, interval.
        const auto l = levelQuantities(850.0f, 1457.0f, 15.0f, 10.0f, c.omega, c.u, c.v, 0.0f, c.interval);
        EXPECT_NEAR(l.direction, c.direction, 0.01f);
        EXPECT_NEAR(l.speed, c.speed, 0.001f);
        EXPECT_NEAR(l.verticalMotion, c.scaled, 1e-4f);
        EXPECT_FLOAT_EQ(l.cloudFraction, 0.0f);
        EXPECT_FLOAT_EQ(l.pressure, 850.0f);
        EXPECT_FLOAT_EQ(l.height, 1457.0f);
    }
}

TEST(ProfileQuantities, WetBulbAndEquivalentThetaFollowNormandAndBolton) {
    struct Case {
        float p, t, td;
    } cases[] = {{850, 15, 10}, {850, 16, 10}, {1000, 20, 15}, {700, 6, 0}, {500, -10, -20}, {925, 25, 5}};
    for (const auto& c : cases) {
        const auto l = levelQuantities(c.p, 0.0f, c.t, c.td, 0.0f, 0.0f, 0.0f, 0.0f, 360);
        // Tolerances of 0.2 and 1.5 degrees let levelQuantities use other formulas than these
        // references, as long as it agrees this closely over the six cases from 500 to 1000.
        EXPECT_NEAR(l.wetBulb, normandWetBulb(c.p, c.t, c.td), 0.2) << c.p << " " << c.t << " " << c.td;
        EXPECT_NEAR(l.equivalentTheta, boltonThetaE(c.p, c.t, c.td), 1.5) << c.p << " " << c.t << " " << c.td;
        // The temperature column keeps the temperature, not the virtual one.
        EXPECT_FLOAT_EQ(l.temperature, c.t);
        EXPECT_GT(l.virtualTemperature, c.t);
    }
}

TEST(ProfileQuantities, RelativeHumidityOfTheClausiusClapeyronFit) {
    EXPECT_NEAR(relativeHumidity(15.0f, 10.0f), 72.0004f, 1e-3f);
    EXPECT_NEAR(relativeHumidity(-10.0f, -20.0f), 43.8147f, 1e-3f);
    // A dew point above the temperature is held at 100 percent.
    EXPECT_FLOAT_EQ(relativeHumidity(10.0f, 12.0f), 100.0f);
}

TEST(ProfileQuantities, AMissingGridValueMakesEveryDerivedValueMissing) {
    // G is the grid's missing value and M the file's; 2e30, far from G, must count as missing as
    // well.
    constexpr float G = 9.9e31f, M = -9999.0f;
    struct Case {
        float t, td, omega, u, v;
    } cases[] = {
        {G, 10, 0, 1, 1}, {15, G, 0, 1, 1}, {15, M, 0, 1, 1}, {M, 10, 0, 1, 1}, {2e30f, 10, 0, 1, 1}};
    // Any missing temperature or dew point makes the three moisture-derived values M, while the
    // raw values and the wind pass through: sqrt(2) x 1.9425 for u = v = 1.
    for (const auto& c : cases) {
        const auto l = levelQuantities(850.0f, 1457.0f, c.t, c.td, c.omega, c.u, c.v, 0.0f, 360);
        EXPECT_FLOAT_EQ(l.wetBulb, M) << c.t << " " << c.td;
        EXPECT_FLOAT_EQ(l.equivalentTheta, M);
        EXPECT_FLOAT_EQ(l.virtualTemperature, M);
        EXPECT_FLOAT_EQ(l.temperature, c.t);  // the value itself stands (asterisks in the file)
        EXPECT_FLOAT_EQ(l.dewPoint, c.td);
        EXPECT_NEAR(l.speed, std::sqrt(2.0f) * 1.9425f, 1e-4f);  // the wind stays
    }
    // A missing u with a finite v still leaves direction and speed missing, and a missing omega
    // leaves the vertical motion missing.
    const auto windless = levelQuantities(850.0f, 1457.0f, 15, 10, G, G, 1.0f, 0.0f, 360);
    EXPECT_FLOAT_EQ(windless.direction, M);
    EXPECT_FLOAT_EQ(windless.speed, M);
    EXPECT_FLOAT_EQ(windless.verticalMotion, M);
}

// ---- The turn of grid-relative winds --------------------------------------

MapProjection lambert() {
    // A cone tangent at 25 N about the meridian 95 W, as in the PROJ string below; LAT1 and LON1
    // go to W3FB04 with the rest.
    MapProjection mp;
    mp.ProjectionCode = Word("NLCC");
    mp.ORIENT = 95.0f;  // west-positive
    mp.TRULAT = 25.0f;
    mp.LAT1 = 20.0f;
    mp.LON1 = 120.0f;
    mp.XMESHL = 40.0f;
    return mp;
}
MapProjection polar() {
    MapProjection mp;
    mp.ProjectionCode = Word("NPST");
    mp.ORIENT = 105.0f;
    mp.TRULAT = 60.0f;
    mp.XMESHL = 190.5f;
    return mp;
}

// Grid-relative components of a wind blowing toward true north, from the
// grid direction in which a point moves when its latitude grows.
void northwardInGrid(const MapProjection& mp, float lat, float lon, float& gu, float& gv) {
    // The point and one 0.01 degrees further north are mapped to the grid, and their difference
    // scaled to length 10 gives the grid components of a 10-unit wind toward true north.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    W3FB04(lat, lon, mp.XMESHL, mp.ORIENT, mp.LAT1, mp.LON1, mp.TRULAT, mp.ProjectionCode, x0, y0);
    W3FB04(lat + 0.01f, lon, mp.XMESHL, mp.ORIENT, mp.LAT1, mp.LON1, mp.TRULAT, mp.ProjectionCode, x1, y1);
    const double n = std::hypot(double(x1 - x0), double(y1 - y0));
    gu = float(10.0 * (x1 - x0) / n);
    gv = float(10.0 * (y1 - y0) / n);
}

TEST(WindTurn, ASouthWindOnTheGridBecomesASouthWindOnTheEarth) {
    struct Case {
        MapProjection mp;
        float lat, lon;
    } cases[] = {{lambert(), 40.0f, 80.0f}, {lambert(), 40.0f, 110.0f}, {lambert(), 30.0f, 95.0f},
                 {lambert(), 50.0f, 70.0f}, {polar(), 60.0f, 60.0f},    {polar(), 45.0f, 140.0f},
                 {polar(), 70.0f, 105.0f}};
    for (const auto& c : cases) {
        float gu = 0, gv = 0, ue = 0, ve = 0;
        northwardInGrid(c.mp, c.lat, c.lon, gu, gv);
        // The cases lie east of, west of and on each grid's central meridian; turning the
        // grid-relative wind back must give u = 0 and v = 10 within 0.02.
        earthRelativeWind(gu, gv, gridToEarthTurn(c.mp, c.lon), ue, ve);
        EXPECT_NEAR(ue, 0.0f, 0.02f) << c.mp.ProjectionCode.str() << " " << c.lat << " " << c.lon;
        EXPECT_NEAR(ve, 10.0f, 0.02f) << c.mp.ProjectionCode.str() << " " << c.lat << " " << c.lon;
    }
}

TEST(WindTurn, LambertTurnIsPROJsMeridianConvergence) {
    // Reference: PROJ's proj_factors on the tangent cone of the grid:
    //   +proj=lcc +lat_1=25 +lat_2=25 +lat_0=25 +lon_0=-95 +R=6371200
    PJ* pj = proj_create(PJ_DEFAULT_CTX, "+proj=lcc +lat_1=25 +lat_2=25 +lat_0=25 +lon_0=-95 +R=6371200");
    ASSERT_NE(pj, nullptr);
    // The cone factor for a 25-degree tangent latitude equals sin 25 = 0.422618.
    EXPECT_NEAR(coneFactor(25.0f), 0.422618f, 1e-5f);
    for (float westLon : {80.0f, 110.0f, 95.0f, 60.0f, 130.0f}) {
        // PROJ takes radians and east-positive longitude, hence -westLon; its convergence at 40 N
        // must match the turn, which gridToEarthTurn gets from longitude alone.
        const PJ_FACTORS f = proj_factors(pj, proj_coord(proj_torad(-westLon), proj_torad(40.0), 0, 0));
        const double convergence = proj_todeg(f.meridian_convergence);
        EXPECT_NEAR(gridToEarthTurn(lambert(), westLon), convergence, 1e-3) << westLon;
    }
    proj_destroy(pj);
}

TEST(WindTurn, LatitudeLongitudeAndMercatorGridsKeepTheirWinds) {
    for (const char* code : {"LTLN", "MERC"}) {
        MapProjection mp = lambert();
        mp.ProjectionCode = Word(code);
        // These grids keep grid north as true north, so the turn is 0 whatever Lambert fields are
        // left in mp.
        EXPECT_FLOAT_EQ(gridToEarthTurn(mp, 80.0f), 0.0f) << code;
    }
}

}  // namespace
}  // namespace kest::test
