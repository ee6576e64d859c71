// The single-precision functions of the projection kernels against the
// standard library in double precision.
#include <gtest/gtest.h>

#include <cmath>

#include "maps/fast_math.h"

namespace kest {
namespace {

// Sweeps 400001 arguments from -10 to 10 in steps of 5e-5 and keeps the worst absolute error of
// either result against the double-precision library; the float results are widened to double
// before the subtraction.
TEST(FastMath, SinCos) {
    double worst = 0;
    for (int k = -200000; k <= 200000; ++k) {
        float x = float(k) * 5e-5f;  // -10 .. 10
        float s, c;
        fastmath::sinCos(x, s, c);
        worst = std::fmax(worst, std::fabs(s - std::sin(double(x))));
        worst = std::fmax(worst, std::fabs(c - std::cos(double(x))));
    }
    EXPECT_LT(worst, 2.5e-7);
}

// The log error is divided by the larger of 1 and |ln x|, so it is absolute near x = 1, where ln x
// is near zero, and relative for very large or very small x.
TEST(FastMath, LogExpPow) {
    double worstLog = 0, worstExp = 0, worstPow = 0;
    for (int k = -6000; k <= 6000; ++k) {
        float x = float(std::pow(10.0, k / 1000.0));  // 1E-6 .. 1E6
        worstLog = std::fmax(worstLog, std::fabs(fastmath::log(x) - std::log(double(x))) /
                                           std::fmax(1.0, std::fabs(std::log(double(x)))));
        // For example x = 1E6 with p = 2.366202 gives p ln x of about 32.7 and is skipped, while p
        // = -0.5 gives about -6.9 and is checked.
        for (float p : {0.4226183f, 2.366202f, -0.5f}) {
            // The kernels raise to powers with |p ln x| below 12.
            if (std::fabs(p * std::log(double(x))) > 12.0) continue;
            double e = std::pow(double(x), double(p));
            worstPow = std::fmax(worstPow, std::fabs(fastmath::pow(x, p) - e) / e);
        }
    }
    for (int k = -20000; k <= 20000; ++k) {
        float x = float(k) * 1e-3f;  // -20 .. 20
        double e = std::exp(double(x));
        worstExp = std::fmax(worstExp, std::fabs(fastmath::exp(x) - e) / e);
    }
    EXPECT_LT(worstLog, 2.5e-7);
    EXPECT_LT(worstExp, 2.5e-7);
    EXPECT_LT(worstPow, 1.5e-6);  // p ln x is rounded to single precision
}

TEST(FastMath, ArcTangents) {
    double worst = 0;
    for (int k = -100000; k <= 100000; ++k) {
        float x = float(k) * 1e-3f;  // -100 .. 100
        worst = std::fmax(worst, std::fabs(fastmath::atan(x) - std::atan(double(x))));
    }
    EXPECT_LT(worst, 2.5e-7);
    worst = 0;
    // 3600 angles a tenth of a degree apart, each at radii 1E-3, 1 and 750, so the same angle is
    // checked at three very different sizes of argument.
    for (int a = 0; a < 3600; ++a) {
        for (float r : {1e-3f, 1.0f, 750.0f}) {
            float y = r * float(std::sin(a * M_PI / 1800.0)), x = r * float(std::cos(a * M_PI / 1800.0));
            double e = std::atan2(double(y), double(x));
            double d = std::fabs(fastmath::atan2(y, x) - e);
            // A difference near 2 pi counts as agreement, because both answers may name the same
            // direction from opposite sides of the cut at pi.
            worst = std::fmax(worst, std::fmin(d, std::fabs(d - 2 * M_PI)));
        }
    }
    EXPECT_LT(worst, 5e-7);
    EXPECT_EQ(fastmath::atan2(0.0f, 0.0f), 0.0f);
    EXPECT_NEAR(fastmath::atan2(0.0f, -1.0f), M_PI, 1e-6);
    EXPECT_NEAR(fastmath::atan2(2.0f, 0.0f), M_PI / 2, 1e-6);
    EXPECT_NEAR(fastmath::atan2(-2.0f, 0.0f), -M_PI / 2, 1e-6);
}

}  // namespace
}  // namespace kest
