// Curve smoothing: the parametric curve's point counts, end points, closed
// lines and limits, and the spline's passage through its points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "canvas.h"
#include "graphics/device.h"

namespace kest::test {
namespace {

struct Curve {
    int status = 0, n = 0;
    std::vector<float> x = std::vector<float>(20000), y = std::vector<float>(20000);
};

Curve parametric(std::vector<float> x, std::vector<float> y, int maxPoints = 10000, float density = 1.0f) {
    Curve c;
    c.status = CV_PRMT(int(x.size()), x.data(), y.data(), density, maxPoints, 30.0f, 0, 0, c.n, c.x.data(),
                       c.y.data());
    return c;
}

TEST(ParametricCurve, TooFewDistinctPointsAreCopied) {
    for (auto pts : {std::vector<float>{0, 50}, std::vector<float>{0, 50, 50}}) {
        std::vector<float> y(pts.size(), 7.0f);
        const Curve c = parametric(pts, y);
        EXPECT_EQ(c.status, 0);
        ASSERT_EQ(c.n, int(pts.size()));
        for (size_t i = 0; i < pts.size(); ++i) EXPECT_EQ(c.x[i], pts[i]);
    }
}

TEST(ParametricCurve, PointsPerSegmentFollowTheLength) {
    // Density 1, scale 30: a 29-pixel segment gets 1 point (its end), a
    // 60-pixel one 3; a straight line stays straight and ends on its points.
    const Curve c = parametric({0, 29, 89}, {5, 5, 5});
    EXPECT_EQ(c.status, 0);
    ASSERT_EQ(c.n, 5);
    EXPECT_EQ(c.x[0], 0.0f);
    EXPECT_FLOAT_EQ(c.x[1], 29.0f);
    EXPECT_FLOAT_EQ(c.x[4], 89.0f);
    for (int i = 0; i < c.n; ++i) EXPECT_FLOAT_EQ(c.y[i], 5.0f);
    for (int i = 1; i < c.n; ++i) EXPECT_GT(c.x[i], c.x[i - 1]);
}

TEST(ParametricCurve, PassesThroughEveryPoint) {
    const std::vector<float> x{0, 40, 80, 120, 160}, y{0, 30, -10, 25, 0};
    const Curve c = parametric(x, y);
    // each segment of length L gets trunc(L / 30) + 1 points
    int expected = 1;
    for (size_t i = 1; i < x.size(); ++i)
        expected += int(std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]) / 30.0) + 1;
    ASSERT_EQ(c.n, expected);
    size_t next = 0;
    for (int i = 0; i < c.n && next < x.size(); ++i)
        if (std::fabs(c.x[size_t(i)] - x[next]) < 1e-3f && std::fabs(c.y[size_t(i)] - y[next]) < 1e-3f)
            ++next;
    EXPECT_EQ(next, x.size());
}

TEST(ParametricCurve, ClosedLineHasNoKinkAtTheJoint) {
    // A closed square: at the joint (0, 0) the curve's tangent is the one a
    // smooth closed curve has there, (100, 0) - (0, 100): the first step out
    // and the last step in lie symmetric about -45 degrees.
    const Curve c = parametric({0, 100, 100, 0, 0}, {0, 0, 100, 100, 0});
    ASSERT_GT(c.n, 8);
    const double out = std::atan2(c.y[1] - c.y[0], c.x[1] - c.x[0]);
    const double in =
        std::atan2(c.y[size_t(c.n - 1)] - c.y[size_t(c.n - 2)], c.x[size_t(c.n - 1)] - c.x[size_t(c.n - 2)]);
    EXPECT_NEAR((out + in) / 2.0 * 180.0 / M_PI, -45.0, 0.5);
}

TEST(ParametricCurve, TooManyPointsCopyTheInput) {
    const Curve c = parametric({0, 10, 20}, {0, 10, 0}, 3);
    EXPECT_EQ(c.status, -1);
    ASSERT_EQ(c.n, 3);
    EXPECT_EQ(c.x[2], 20.0f);
    EXPECT_EQ(c.y[1], 10.0f);
}

TEST(Spline, PassesThroughItsPointsAndDropsRepeats) {
    kernel().CurveScale = 30.0f;
    // repeated points, three in a row among them: no chord of length 0
    const std::vector<float> x{0, 60, 60, 60, 120, 180}, y{0, 40, 40, 40, 0, 30};
    Curve c;
    c.status = DSPLIN(0, int(x.size()), x.data(), y.data(), 1.0f, c.n, c.x.data(), c.y.data());
    EXPECT_EQ(c.status, 0);
    // 4 distinct points, chords 72.1, 72.1, 67.1: 2 points inserted in each
    EXPECT_EQ(c.n, 4 + 2 + 2 + 2);
    for (int i = 0; i < c.n; ++i) {
        EXPECT_TRUE(std::isfinite(c.x[size_t(i)]) && std::isfinite(c.y[size_t(i)]));
    }
    const std::vector<std::pair<float, float>> through{{0, 0}, {60, 40}, {120, 0}, {180, 30}};
    const std::vector<int> at{0, 3, 6, 9};
    for (size_t k = 0; k < at.size(); ++k) {
        EXPECT_FLOAT_EQ(c.x[size_t(at[k])], through[k].first);
        EXPECT_FLOAT_EQ(c.y[size_t(at[k])], through[k].second);
    }
    // the inserted points lie near the chords (a smooth curve, no overshoot
    // of wild size)
    for (int i = 1; i < 3; ++i) EXPECT_NEAR(c.y[size_t(i)], 40.0f * c.x[size_t(i)] / 60.0f, 15.0f);

    // More than 10,000 points would come out: status -29.
    const std::vector<float> fx{0, 200000, 400000}, fy{0, 0, 1};
    EXPECT_EQ(DSPLIN(0, 3, fx.data(), fy.data(), 1.0f, c.n, c.x.data(), c.y.data()), -29);
    EXPECT_GT(c.n, 10000);
}

}  // namespace
}  // namespace kest::test
