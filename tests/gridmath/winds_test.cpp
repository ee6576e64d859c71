// Wind direction and speed, the direction-speed code, rotation and the
// distance field, each against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/grid.h"
#include "gridmath/distance.h"
#include "gridmath/wind_direction.h"

namespace kest {
namespace {

TEST(Ddff, DirectionTheWindComesFromAndItsSpeed) {
    struct Case {
        float u, v, dir, speed;
    };
    for (const Case& c :
         {Case{0, -5, 360, 5}, Case{5, 0, 270, 5}, Case{0, 0, 180, 0}, Case{-3, -4, 36.8699f, 5},
          Case{151, 0, -9999, -9999}, Case{0, -150.5f, -9999, -9999}}) {
        float d = 0, s = 0;
        DDFF(&c.u, &c.v, &d, &s, 1);
        EXPECT_NEAR(d, c.dir, 1e-3) << c.u << "," << c.v;
        EXPECT_NEAR(s, c.speed, 1e-5) << c.u << "," << c.v;
    }
}

TEST(Gdrctn, DirectionTurnedByTheRotationFieldAxesIncluded) {
    struct Case {
        float u, v, rotation, want;
    };
    // 57.295 degrees a radian: the diagonal gives 45 x 57.295 / 57.29578.
    const float diag = float(45.0 * 57.295 / 57.29578);
    for (const Case& c :
         {Case{-5, -5, 0, diag}, Case{-5, -5, 20, diag + 20},
          Case{5, 5, 0, float(360.0 - 135.0 * 57.295 / 57.29578)}, Case{0, 0, 20, 0},  // calm stays 0
          Case{0, 5, 0, 180}, Case{0, 5, 20, 200},  // from the south, turned
          Case{5, 0, -30, 240},                     // from the west, turned
          Case{0, -5, 20, 20},                      // 360 + 20 comes back round
          Case{-5, 0, -100, 350}}) {                // 90 - 100 comes back round
        float out = -1;
        GDRCTN(&c.u, &c.v, &c.rotation, &out, 1, 1, 1, 1, 1, 1);
        EXPECT_NEAR(out, c.want, 1e-3) << c.u << "," << c.v << " turned " << c.rotation;
    }
    // A missing component gives 1e30; out may be u.
    std::vector<float> u{3, 0}, v{9.9e31f, 4}, rot{0, 0};
    GDRCTN(u.data(), v.data(), rot.data(), u.data(), 2, 1, 1, 2, 1, 1);
    EXPECT_EQ(u[0], 1.0e30f);
    EXPECT_EQ(u[1], 180.0f);
}

TEST(F2ddff, DirectionSpeedCodeWithTheWindsAloftConvention) {
    struct Case {
        float dir, speed, want;
    };
    for (const Case& c :
         {Case{270, 15, 2715}, Case{4, 8, 3608}, Case{250, 104.6f, 7505}, Case{2, 120, 8620},
          Case{300, 230, 8099}, Case{90, 99.4f, 999}, Case{90, 99.5f, 5900}, Case{0, 0, 3600}}) {
        float out = 0;
        F2DDFF(&c.speed, &c.dir, &out, 1, 1, 1, 1, 1, 1);
        EXPECT_EQ(out, c.want) << c.dir << "/" << c.speed;
    }
    // Missing inputs, the kernels' 1e30 among them, give 9.9E31; points
    // outside the sub-rectangle are left.
    std::vector<float> speed{9.9e31f, 10, 1.0e30f, 10}, dir{90, -9.9e31f, 90, 90}, out(4, -1.0f);
    F2DDFF(speed.data(), dir.data(), out.data(), 4, 1, 1, 3, 1, 1);
    EXPECT_EQ(out, (std::vector<float>{kMissing, kMissing, kMissing, -1.0f}));
}

TEST(Rotate, ComponentsAlongAndAcrossADirection) {
    std::vector<float> u{3, 1, 9.9e31f}, v{4, 1, 2};
    ROTATE(u.data(), v.data(), 3, 1, 0, 0, 0, 1);  // towards +y
    EXPECT_FLOAT_EQ(u[0], 4.0f);
    EXPECT_FLOAT_EQ(v[0], -3.0f);
    EXPECT_EQ(u[2], kMissing);
    EXPECT_EQ(v[2], kMissing);

    std::vector<float> a{1}, b{1};
    ROTATE(a.data(), b.data(), 1, 1, 2, 2, 3, 3);  // 45 degrees: (1, 1) lies along it
    EXPECT_NEAR(a[0], std::sqrt(2.0f), 1e-6);
    EXPECT_NEAR(b[0], 0.0f, 1e-6);

    ROTATE(a.data(), b.data(), 1, 1, 5, 5, 5, 5);  // no direction: unchanged
    EXPECT_NEAR(a[0], std::sqrt(2.0f), 1e-6);
}

TEST(Hdist, DistanceFromFortyNorthHundredWest) {
    // 111111.1 m a degree; across, times the cosine of the mean latitude:
    // 5 x cos 40 x 111111.1 = 425,580; 170E lies 90 degrees west the short
    // way: 90 x cos 40 x 111111.1 = 7,660,444 (not 270 x ... = 22,981,330).
    struct Case {
        float lat, lonEast, want;
    };
    const std::vector<Case> cases{{40, -100, 0},         {45, -100, 555555.5f}, {40, -95, 425580.2f},
                                  {40, 170, 7660444.0f}, {41, -100, 111111.1f}, {40, -105, 425580.2f}};
    const int n = int(cases.size());
    // East-positive longitudes, and the same points west-positive.
    for (float sign : {1.0f, -1.0f}) {
        std::vector<float> lat, lon;
        for (const Case& c : cases) {
            lat.push_back(c.lat);
            lon.push_back(sign * c.lonEast);
        }
        HDIST(lat.data(), lon.data(), 40.0f, sign * -100.0f, lat.data(), n, 1);  // into the latitudes
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(lat[size_t(k)], cases[size_t(k)].want, 2.0) << k << " sign " << sign;
    }
    std::vector<float> lat{9.9e31f, 40}, lon{-100, 9.9e31f}, out(2, -1.0f);
    HDIST(lat.data(), lon.data(), 40.0f, -100.0f, out.data(), 1, 2);
    EXPECT_EQ(out, (std::vector<float>{kMissing, kMissing}));
}

}  // namespace
}  // namespace kest
