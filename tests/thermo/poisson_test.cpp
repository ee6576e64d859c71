// Potential temperature with kappa 0.286 (O, and the parcel sums that work
// Poisson's factor out once per level) against Poisson's equation written out
// with the power function: the same single-precision values bit for bit,
// over the range a sounding covers and at its edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "thermo/adiabats.h"
#include "thermo/poisson.h"

namespace kest {
namespace {

float poisson(float t, float p) {
    const double tk = t < 120.0f ? double(t) + 273.16 : double(t);
    return float(tk * std::pow(1000.0 / p, 0.286) - 273.16);
}

bool sameBits(float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; }

TEST(Poisson, PotentialTemperatureIsPoissonsEquationToTheLastBit) {
    int wrong = 0, checked = 0;
    for (float p = 1.0f; p <= 1100.0f; p += 0.37f) {
        const thermo::PoissonAt level(p);
        for (float t = -95.0f; t <= 60.0f; t += 0.173f) {
            ++checked;
            const float want = poisson(t, p);
            if ((!sameBits(O(t, p), want) || !sameBits(level.theta(t), want)) && ++wrong <= 5)
                ADD_FAILURE() << t << " C at " << p << " hPa: " << O(t, p) << " against " << want;
        }
        for (float tk : {120.0f, 180.0f, 250.5f, 310.25f}) {
            ++checked;
            if (!sameBits(level.theta(tk), poisson(tk, p)) && ++wrong <= 5)
                ADD_FAILURE() << tk << " K at " << p << " hPa";
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << checked;
    // No pressure: the missing value; a missing temperature stays far off.
    EXPECT_EQ(thermo::PoissonAt(0.0f).theta(20.0f), -9999.0f);
    EXPECT_EQ(thermo::PoissonAt(-3.0f).theta(20.0f), -9999.0f);
    EXPECT_TRUE(sameBits(thermo::PoissonAt(500.0f).theta(9.9e31f), poisson(9.9e31f, 500.0f)));
    EXPECT_TRUE(std::isnan(thermo::PoissonAt(NAN).theta(20.0f)));
}

}  // namespace
}  // namespace kest
