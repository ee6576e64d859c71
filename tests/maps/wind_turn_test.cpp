// The turn of grid-relative winds to the earth on northern and southern
// polar stereographic and Lambert conformal grids: a wind blowing toward
// true north, given in the grid's components (found by stepping north
// through the projection itself), comes back as a wind toward north; and the
// angle agrees with PROJ's meridian convergence of the same projection.
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <string>

#include "maps/projections.h"
#include "maps/wind_turn.h"

namespace kest {
namespace {

struct Grid {
    const char* code;
    float orient;      // west-positive
    float trulat;      // true latitude, negative on a southern grid
    float xmeshl;      // mesh length, negative on a southern polar grid
    const char* proj;  // the same projection for PROJ
};

// The grid's components of a 10 m/s wind toward true north at (lat, lon).
void northwardInGrid(const Grid& g, float lat, float lon, float& gu, float& gv) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const float lat1 = g.trulat < 0.0f ? -20.0f : 20.0f, lon1 = g.orient + 25.0f;
    W3FB04(lat, lon, g.xmeshl, g.orient, lat1, lon1, g.trulat, Word(g.code), x0, y0);
    W3FB04(lat + 0.01f, lon, g.xmeshl, g.orient, lat1, lon1, g.trulat, Word(g.code), x1, y1);
    const double n = std::hypot(double(x1 - x0), double(y1 - y0));
    gu = float(10.0 * (x1 - x0) / n);
    gv = float(10.0 * (y1 - y0) / n);
}

// The difference of two angles brought into -180..180 degrees.
double angleDifference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

TEST(WindTurn, NorthOnTheGridIsNorthOnTheEarthAndAgreesWithProj) {
    // axesTurned: the grid's axes point the other way from PROJ's (the
    // southern grids: north runs down the grid's y axis at the orientation
    // meridian, east to its left), so the turn is PROJ's plus 180.
    struct Case {
        Grid grid;
        bool axesTurned;
        float lats[2];
    } cases[] = {
        {{"NPST", 105.0f, 60.0f, 190.5f, "+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-105 +R=6371200"},
         false,
         {60.0f, 45.0f}},
        {{"NPST", -150.0f, -60.0f, -190.5f, "+proj=stere +lat_0=-90 +lat_ts=-60 +lon_0=150 +R=6371200"},
         true,
         {-60.0f, -45.0f}},
        {{"NLCC", 95.0f, 25.0f, 40.0f, "+proj=lcc +lat_1=25 +lat_2=25 +lat_0=25 +lon_0=-95 +R=6371200"},
         false,
         {40.0f, 30.0f}},
        {{"NLCC", -135.0f, -25.0f, 40.0f, "+proj=lcc +lat_1=-25 +lat_2=-25 +lat_0=-25 +lon_0=135 +R=6371200"},
         true,
         {-30.0f, -40.0f}},
    };
    for (const Case& c : cases) {
        const Grid& g = c.grid;
        PJ* pj = proj_create(PJ_DEFAULT_CTX, g.proj);
        ASSERT_NE(pj, nullptr) << g.proj;
        for (float lat : c.lats)
            for (float offset : {-40.0f, -15.0f, 0.0f, 20.0f, 55.0f}) {
                const float lon = g.orient + offset;
                const std::string where =
                    std::string(g.proj) + " at " + std::to_string(lat) + ", " + std::to_string(lon) + " W";
                const float turn = maps::gridToEarthTurn(Word(g.code), g.orient, g.trulat, g.xmeshl, lon);
                float gu = 0, gv = 0, ue = 0, ve = 0;
                northwardInGrid(g, lat, lon, gu, gv);
                maps::turnWind(gu, gv, turn, ue, ve);
                EXPECT_NEAR(ue, 0.0f, 0.02f) << where;
                EXPECT_NEAR(ve, 10.0f, 0.02f) << where;
                const PJ_FACTORS f = proj_factors(pj, proj_coord(proj_torad(-lon), proj_torad(lat), 0, 0));
                const double convergence = proj_todeg(f.meridian_convergence);
                EXPECT_NEAR(angleDifference(turn, convergence + (c.axesTurned ? 180.0 : 0.0)), 0.0, 1e-3)
                    << where << ": turn " << turn << ", convergence " << convergence;
            }
        proj_destroy(pj);
    }
}

TEST(WindTurn, OtherGridsKeepTheirWinds) {
    for (const char* code : {"LTLN", "MERC"})
        EXPECT_EQ(maps::gridToEarthTurn(Word(code), 95.0f, 25.0f, 40.0f, 80.0f), 0.0f) << code;
    // A blank projection code is a polar stereographic grid, as the grid
    // positions take it: orientation 105 W less longitude 75 W.
    EXPECT_NEAR(maps::gridToEarthTurn(Word("    "), 105.0f, 60.0f, 190.5f, 75.0f), 30.0f, 1e-5f);
    // A turn of 0 leaves the wind exactly as it was.
    float ue = 0, ve = 0;
    maps::turnWind(3.0f, 4.0f, 0.0f, ue, ve);
    EXPECT_EQ(ue, 3.0f);
    EXPECT_EQ(ve, 4.0f);
}

}  // namespace
}  // namespace kest
