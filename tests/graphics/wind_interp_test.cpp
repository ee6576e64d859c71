// Wind turning between earth and grid orientation, bilinear interpolation
// and the plot-scale factors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas.h"
#include "core/log.h"
#include "graphics/application.h"
#include "maps/state.h"

namespace kest::test {
namespace {

void projection(const char* code, float orient, float trulat) {
    auto& mp = mapsState().mapProjection;
    mp.ProjectionCode = Word(code);
    mp.ORIENT = orient;
    mp.TRULAT = trulat;
}

float turn(float lon, float dir, float speed = 10.0f) {
    float turned = -1.0f;
    XDDROTUV(1, &lon, &dir, &speed, &turned);
    return turned;
}

TEST(WindTurning, MercatorAndLatLonKeepTheDirection) {
    projection("MERC", 0.0f, 0.0f);
    float lon = 30.0f, dir = -90.0f, speed = -9999.0f, turned = 0.0f;
    XDDROTUV(1, &lon, &dir, &speed, &turned);
    EXPECT_EQ(turned, 270.0f);
    EXPECT_EQ(dir, 270.0f);  // brought into 0..360 in place
    EXPECT_EQ(speed, 0.0f);  // a negative speed becomes 0
    projection("LTLN", 0.0f, 0.0f);
    EXPECT_EQ(turn(-100.0f, 45.0f), 45.0f);
}

TEST(WindTurning, PolarStereographic) {
    projection("NPST", -105.0f, 60.0f);
    EXPECT_FLOAT_EQ(turn(-100.0f, 270.0f), 275.0f);
    projection("NPST", 105.0f, 60.0f);
    EXPECT_FLOAT_EQ(turn(105.0f, 90.0f), 90.0f);  // on the orientation meridian
}

// Grid x, y of a point on the tangent Lambert cone of latitude phi0 with
// central meridian lambda0 (east-positive degrees), up to a constant factor.
void lambert(double lat, double lonEast, double phi0, double lambda0, double& x, double& y) {
    const double d = M_PI / 180.0;
    const double n = std::sin(phi0 * d);
    const double rho = std::pow(std::tan(M_PI / 4 - lat * d / 2), n);
    const double theta = n * (lonEast - lambda0) * d;
    x = rho * std::sin(theta);
    y = -rho * std::cos(theta);
}

TEST(WindTurning, LambertUsesTheConeOfTheOpenGrid) {
    // Grid 25N, orientation 95W (west-positive 95); a point at 40N 105W.
    projection("NLCC", 95.0f, 25.0f);
    // Where true north points on the grid, from the projection itself: the
    // bearing of true north measured clockwise from grid north.
    double x1, y1, x2, y2;
    lambert(40.0, -105.0, 25.0, -95.0, x1, y1);
    lambert(40.001, -105.0, 25.0, -95.0, x2, y2);
    const double northBearing = std::atan2(x2 - x1, y2 - y1) * 180.0 / M_PI;
    // A wind from true 270 comes from grid bearing 270 + northBearing.
    EXPECT_NEAR(turn(105.0f, 270.0f), 270.0 + northBearing, 1e-3);
    EXPECT_GT(turn(105.0f, 270.0f), 274.0f);  // turned, by about 4.2 degrees
    // and the other way east of the orientation meridian
    lambert(40.0, -85.0, 25.0, -95.0, x1, y1);
    lambert(40.001, -85.0, 25.0, -95.0, x2, y2);
    EXPECT_NEAR(turn(85.0f, 10.0f), 10.0 + std::atan2(x2 - x1, y2 - y1) * 180.0 / M_PI, 1e-3);
}

TEST(WindTurning, UnknownProjectionLeavesTheResult) {
    projection("XXXX", 0.0f, 0.0f);
    EXPECT_EQ(turn(10.0f, 90.0f), -1.0f);
    EXPECT_NE(core::logContents().find("projection is not supported"), std::string::npos);
}

TEST(Interpolation, BilinearInsideTheGrid) {
    // g(i, j) = 10 i + j on a 3 x 3 grid: bilinear is exact for it
    float g[9];
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) g[(i - 1) + (j - 1) * 3] = float(10 * i + j);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float x[] = {3.0f, 1.5f, 2.25f, 0.5f, 1.0f, 3.01f, nan, 1.0f};
    const float y[] = {3.0f, 1.0f, 2.5f, 1.0f, 3.0f, 2.0f, 1.0f, 1.0f};
    float v[8];
    EXPECT_EQ(GR_INTP(0, x, y, 8, 3, 3, g, v), 0);
    EXPECT_FLOAT_EQ(v[0], 33.0f);  // the last corner
    EXPECT_FLOAT_EQ(v[1], 16.0f);  // mean of g(1,1) and g(2,1)
    EXPECT_FLOAT_EQ(v[2], 25.0f);  // 22.5 + 2.5
    EXPECT_EQ(v[3], -9999.0f);     // left of the grid
    EXPECT_FLOAT_EQ(v[4], 13.0f);  // on the top row
    EXPECT_EQ(v[5], -9999.0f);     // right of the grid
    EXPECT_EQ(v[6], -9999.0f);     // no position
    EXPECT_FLOAT_EQ(v[7], 11.0f);
    // a missing corner spoils its cell only
    g[4] = -9999.0f;  // g(2, 2)
    GR_INTP(0, x, y, 3, 3, 3, g, v);
    EXPECT_FLOAT_EQ(v[0], -9999.0f);
    EXPECT_FLOAT_EQ(v[1], -9999.0f);
    const float xs[] = {1.5f}, ys[] = {3.0f};
    GR_INTP(0, xs, ys, 1, 3, 3, g, v);
    EXPECT_EQ(v[0], -9999.0f);  // cell (1,2)-(2,3) holds g(2,2)
    // a grid one point wide
    const float line[] = {1.0f, 2.0f, 4.0f};
    const float lx[] = {1.0f}, ly[] = {2.5f};
    GR_INTP(0, lx, ly, 1, 1, 3, line, v);
    EXPECT_FLOAT_EQ(v[0], 3.0f);
}

TEST(PlotScale, NormalisedSquareOfThePlotArea) {
    Canvas cv(400, 200);
    cv.surface.setUnits(0.0, 0.0, 200.0, 100.0);  // twice as wide as high
    float xs, x0, ys, y0;
    UPDNXY(xs, x0, ys, y0);
    EXPECT_FLOAT_EQ(xs, 1.0f / 200.0f);  // a = 1
    EXPECT_FLOAT_EQ(ys, 0.5f / 100.0f);  // b = 0.5
    EXPECT_EQ(x0, 0.0f);
    cv.surface.setUnits(10.0, 0.0, 60.0, 100.0);  // twice as high as wide
    UPDNXY(xs, x0, ys, y0);
    EXPECT_FLOAT_EQ(xs, 0.5f / 50.0f);
    EXPECT_FLOAT_EQ(ys, 1.0f / 100.0f);
    EXPECT_EQ(x0, 10.0f);
    cv.surface.setUnits(0.0, 0.0, 0.0, 1.0);  // no extent: no scale, no division by zero
    UPDNXY(xs, x0, ys, y0);
    EXPECT_EQ(xs, 0.0f);
}

}  // namespace
}  // namespace kest::test
