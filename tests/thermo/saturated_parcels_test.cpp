// Two faults of the scalar library that the grid builders expose at every
// point: the wet-bulb chain in stratospheric air, and the LCL of a parcel
// that is already saturated.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "thermo/adiabats.h"
#include "thermo/parcel_engine.h"
#include "thermo/test_soundings.h"

namespace kest {
namespace {

TEST(WetBulb, StratosphericAirKeepsItsScale) {
    // Theta of 393 K and more (above -25 C at 200 hPa, -44 C at 150, -69 C
    // at 100) once read as kelvin in the chain: TW gave -139.97 C. A
    // saturated parcel's wet-bulb temperature is its temperature; a dry
    // one's lies between the dew point and the temperature.
    struct Case {
        float t, td, p;
    } cases[] = {
        {-20.0f, -20.0f, 200.0f}, {-40.0f, -40.0f, 150.0f}, {-60.0f, -60.0f, 100.0f},
        {-20.0f, -45.0f, 200.0f}, {-40.0f, -70.0f, 150.0f}, {-60.0f, -85.0f, 100.0f},
        {-55.0f, -80.0f, 50.0f},  {10.0f, 10.0f, 1000.0f},  {25.0f, 5.0f, 850.0f},
    };
    for (const auto& c : cases) {
        float t = c.t, td = c.td;
        const float tw = TW(t, td, c.p);
        t = c.t;
        td = c.td;
        const float ow = OW(t, td, c.p);
        if (c.t == c.td) {
            EXPECT_NEAR(tw, c.t, 0.1) << c.t << " at " << c.p;
            EXPECT_NEAR(ow, c.t, 0.1) << c.t << " at " << c.p;
        } else {
            EXPECT_GT(tw, c.td) << c.t << " at " << c.p;
            EXPECT_LT(tw, c.t) << c.t << " at " << c.p;
            EXPECT_NEAR(ow, tw, 0.1) << c.t << " at " << c.p;
        }
    }
}

TEST(SaturatedParcel, CondensesAtItsOwnLevelAndFindsItsLfc) {
    // A saturated surface parcel under a lapse rate of 8 K/km and dry air
    // aloft rises moist-adiabatically and is buoyant at once. For every
    // surface temperature the LCL is the surface itself (never a hair below
    // it, which left the parcel without an LFC) and the LFC is found.
    int checked = 0;
    for (double t0 = 0.0; t0 <= 35.0; t0 += 0.13) {
        std::vector<float> p, t, td;
        for (int k = 0; k <= 16; ++k) {
            const double pk = 1000.0 - 50.0 * k;
            const double z = 44330.8 * (1.0 - std::pow(pk / 1013.25, 0.190263));  // standard atmosphere
            const double tk = t0 - 0.008 * (z - 110.9);
            p.push_back(float(pk));
            t.push_back(float(tk));
            td.push_back(float(k == 0 ? tk : tk - 15.0));
        }
        test::Sounding s(p, t, td, 111.0);
        float tp = s.t[0], lclP = 0, lclT = 0, lclZ = -1;
        DRYLIFT(s.p[0], tp, s.td[0], 1, lclP, lclT, lclZ);
        EXPECT_EQ(lclP, s.p[0]) << t0;
        EXPECT_EQ(lclZ, 0.0f) << t0;
        ParcelResultSet r;
        EXPECT_EQ(s.run(1, r), 0) << t0;
        EXPECT_EQ(r.lclP, s.p[0]) << t0;
        EXPECT_GT(r.cape, 0.0f) << t0;
        ++checked;
    }
    EXPECT_GT(checked, 250);
}

}  // namespace
}  // namespace kest
