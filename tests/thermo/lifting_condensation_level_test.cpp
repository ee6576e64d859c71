// The LCL of one parcel with a sounding: Bolton's LCL temperature, the
// Poisson pressure, the mixing ratio and dew point there, and the height
// interpolated in ln p. Expected values are worked by hand from the
// published formulas named at each case.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/log.h"
#include "thermo/grid_builders.h"
#include "thermo/state.h"

namespace kest {
namespace {

constexpr float kUnwritten = -4321.0f;

struct LclCase {
    const char* what;
    float t, td, p;  // parcel (deg C, hPa)
    bool virtualT;   // bit 0 of VirtualTemperatureCorrection
    double tl, pl;   // expected LCL temperature (deg C) and pressure (hPa)
    double w, tdl;   // expected mixing ratio (g/kg) and dew point (deg C) there
    double zl;       // expected height (m), kUnwritten when it stays untouched
};

// Sounding: 1000, 900, 800 hPa at 100, 1000, 2000 m.
const float kP[] = {1000.0f, 900.0f, 800.0f};
const float kZ[] = {100.0f, 1000.0f, 2000.0f};

// Hand values:
//  TL = 1/(1/(Td - 56) + ln(T/Td)/800) + 56 (Bolton 1980 eq. 15, K), less 273.16;
//  pL = p ((TL + 273.16)/(T + 273.16))^3.5037 (Poisson);
//  w = 621.97 e/(pL - e), e = 6.1078 F exp(17.26939 TL/(TL + 237.3)) (Tetens),
//      F = 1 + 4.5e-6 pL + 0.0014 (0.02 (TL + 7500/pL) - 0.25)^2;
//  Td = 243.5 l/(17.67 - l), l = ln(e/(6.112 (1.0006223 + 3.777778e-6 pL)))
//      (Bolton 1980 eq. 11 inverted), e from w;
//  zL = 100 + 900 ln(1000/pL)/ln(1000/900).
const LclCase kCases[] = {
    {"unsaturated surface parcel", 20.0f, 10.0f, 1000.0f, false, 7.77333, 861.344, 7.75227, 7.77984,
     1372.729},
    // TCON adds 273.15 and takes 273.16 off: TL lies 0.01 K below T.
    {"saturated parcel 0.12 hPa above its condensation", 10.0f, 10.0f, 1000.0f, false, 9.99, 999.876, 7.76310,
     10.0005, 101.057},
    {"saturated parcel on the lowest level: height not written", 10.0f, 10.0f, 1000.1f, false, 9.99, 999.976,
     7.76227, 10.0005, kUnwritten},
    {"LCL above the sounding's top", -20.0f, -30.0f, 700.0f, false, -31.7581, 592.559, 0.446494, -31.9493,
     9.9e31},
    // The parcel condenses where its temperature, not its virtual
    // temperature, meets the saturation of its mixing ratio.
    {"the same parcel with the virtual-temperature correction", 20.0f, 10.0f, 1000.0f, true, 7.77333, 861.344,
     7.75227, 7.77984, 1372.729},
};

TEST(LiftingCondensationLevel, ParcelsLiftedThroughASounding) {
    for (const LclCase& c : kCases) {
        thermoState().parcelSettings.VirtualTemperatureCorrection = c.virtualT ? 1 : 0;
        float pl = 0, zl = kUnwritten, tl = 0, w = 0, tdl = 0;
        LCL(kP, kZ, c.t, c.td, c.p, 3, pl, zl, tl, w, tdl);
        EXPECT_NEAR(tl, c.tl, 0.005) << c.what;
        EXPECT_NEAR(pl, c.pl, 0.02) << c.what;
        EXPECT_NEAR(w, c.w, 0.005) << c.what;
        EXPECT_NEAR(tdl, c.tdl, 0.01) << c.what;
        if (c.zl > 1e30)
            EXPECT_GT(zl, 1e30) << c.what;
        else
            EXPECT_NEAR(zl, c.zl, 0.1) << c.what;
    }
}

TEST(LiftingCondensationLevel, WritesItsWorkingValuesToTheLog) {
    float pl = 0, zl = kUnwritten, tl = 0, w = 0, tdl = 0;
    LCL(kP, kZ, 20.0f, 10.0f, 1000.0f, 3, pl, zl, tl, w, tdl);
    const std::string& log = core::logContents();
    size_t at = 0;
    for (const char* line : {"LCL: PL 1 = ", "LCL: TCB 2 = ", "LCL: PCB 1 = ", "LCL: P 1 = ", "LCL: PLCL  = ",
                             "LCL: ZLCL  = "}) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
    EXPECT_NE(log.find("LCL: ZLCL  =  1372.7"), std::string::npos);
}

}  // namespace
}  // namespace kest
