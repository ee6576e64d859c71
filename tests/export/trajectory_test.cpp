// Trajectory steps in uniform winds, worked out by hand: a 10-minute step of
// 10 m/s east at 40 N moves 6000 / (111111 cos 40) = 0.070492 degrees.
#include <gtest/gtest.h>

#include <numeric>

#include "export/trajectory.h"

namespace kest::test {
namespace {

using namespace exports;

TEST(TrajectorySteps, SubStepsCoverTheWholeInterval) {
    struct Case {
        int minutes, step;
        std::vector<int> steps;
    } cases[] = {
        {360, 10, std::vector<int>(36, 10)},
        {60, 60, {60}},  // hourly data on isentropic levels: one step of 60 minutes
        {25, 10, {10, 10, 5}},
        {1, 10, {}},  // an interval of a minute or less is skipped
        {0, 10, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(subSteps(c.minutes, c.step), c.steps) << c.minutes;
        const auto s = subSteps(c.minutes, c.step);
        if (c.minutes > 1) {
            EXPECT_EQ(std::accumulate(s.begin(), s.end(), 0), c.minutes);
        }
    }
}

// Three intervals of 6 hours (hours 0, 6, 12 and one more interval beyond
// the last hour), 10-minute steps.
void run(float& lat, float& lon, float u, float v, int direction, std::vector<float>* perInterval = nullptr) {
    for (int interval = 0; interval < 3; ++interval) {
        const float lon0 = lon, lat0 = lat;
        for (int m : subSteps(360, 10)) advance(lat, lon, u, v, float(m), direction);
        if (perInterval) perInterval->push_back(u != 0.0f ? lon0 - lon : lat - lat0);
    }
}

TEST(TrajectorySteps, UniformWindsMoveByTheHandCalculatedDistances) {
    float lat = 40.0f, lon = 100.0f;
    advance(lat, lon, 10.0f, 0.0f, 10.0f, 1);
    EXPECT_NEAR(100.0f - lon, 0.070492f, 1e-5f);  // a float near 100 resolves 7.6E-6
    EXPECT_FLOAT_EQ(lat, 40.0f);

    lat = 40.0f, lon = 100.0f;
    std::vector<float> east;
    run(lat, lon, 10.0f, 0.0f, 1, &east);
    ASSERT_EQ(east.size(), 3u);
    EXPECT_NEAR(east[0], 2.53771f, 5e-4f);  // 36 sums of 32-bit reals
    EXPECT_NEAR(lon, 92.387f, 0.001f);      // 92.387 W

    // Backward mirrors forward.
    lat = 40.0f, lon = 100.0f;
    run(lat, lon, 10.0f, 0.0f, -1);
    EXPECT_NEAR(lon, 107.613f, 0.001f);

    // 10 m/s north: 600 x 10 x 9.000009E-6 degrees a step, 1.944 an interval.
    lat = 40.0f, lon = 100.0f;
    std::vector<float> north;
    run(lat, lon, 0.0f, 10.0f, 1, &north);
    EXPECT_NEAR(north[0], 1.944f, 5e-4f);
    EXPECT_NEAR(lat, 40.0f + 3 * 1.944f, 1e-3f);
    EXPECT_FLOAT_EQ(lon, 100.0f);
}

}  // namespace
}  // namespace kest::test
