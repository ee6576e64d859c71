// The library against NCL 6.6 (tools/gen_thermo_reference.ncl generated the
// tables; NCL is not needed to run these tests). Each comparison states the
// difference of method its tolerance covers.
#include <gtest/gtest.h>

#include <cmath>

#include "thermo/adiabats.h"
#include "thermo/ncl_reference_tables.h"
#include "thermo/parcel_engine.h"
#include "thermo/test_soundings.h"
#include "thermo/thermo_functions.h"

namespace kest {
namespace {

TEST(NclReference, DewPoint) {
    // dewtemp_trh: Clausius-Clapeyron with a temperature-dependent latent
    // heat; DWPT: an empirical fit of the depression. They part by up to
    // 0.6 K in moist air and a few kelvin in very dry cold air (5 % RH).
    for (const auto& c : kNclDewPoint) {
        float t = c.tk;
        const double tol = c.rh >= 50.0f ? 0.6 : c.rh >= 20.0f ? 1.5 : 4.0;
        EXPECT_NEAR(DWPT(t, c.rh), c.td, tol) << c.tk << " K " << c.rh << " %";
    }
}

TEST(NclReference, MixingRatio) {
    // mixhum_ptd: Tetens over water (es0 6.11, 17.269, 35.86). DMIXR over
    // water (Sonntag) and DPMIXR (Bolton, with an enhancement factor of about
    // 0.4 %): within 1 % above -20 C, 3 % at -40 C. DEWPNT inverts it.
    for (const auto& c : kNclMixingRatio) {
        const double tol = c.td >= 253.0f ? 0.01 : 0.03;
        EXPECT_NEAR(DMIXR(c.td, c.p / 100.0f, 1) / 1000.0, c.w, c.w * tol) << c.p << " Pa " << c.td << " K";
        float td = c.td;
        EXPECT_NEAR(DPMIXR(td, c.p / 100.0f), c.w, c.w * (tol + 0.005)) << c.p << " Pa " << c.td << " K";
        EXPECT_NEAR(DEWPNT(c.w * 1000.0f, c.p / 100.0f), c.td - 273.15, c.td >= 253.0f ? 0.2 : 0.4);
    }
}

TEST(NclReference, RelativeHumidity) {
    // relhum looks es up in a Goff-Gratch table like RH_CCM's; the tables
    // were built independently and agree to 0.5 %.
    for (const auto& c : kNclRelHum)
        EXPECT_NEAR(RH_CCM(c.tk, c.w, c.p), c.rh, c.rh * 0.005 + 0.01) << c.tk << " K " << c.w << " " << c.p;
}

TEST(NclReference, PotentialTemperature) {
    // pot_temp: kappa 0.286 like O (O works in deg C with 273.16 both ways);
    // THTA uses 0.2857143: 0.5 K apart at 100 hPa.
    for (const auto& c : kNclPotTemp) {
        EXPECT_NEAR(O(c.tk, c.p / 100.0f) + 273.16, c.theta, 0.01) << c.p << " " << c.tk;
        EXPECT_NEAR(THTA(c.tk - 273.15f, c.p / 100.0f), c.theta, 0.5) << c.p << " " << c.tk;
    }
}

TEST(NclReference, LiftingCondensationLevel) {
    // lclvl iterates on the dry adiabat and the saturation mixing ratio;
    // DRYLIFT solves a Bolton-type relation for the LCL temperature (it
    // agrees with Bolton's eq. 21 within 2 hPa). lclvl puts the LCL 3 to
    // 5 hPa lower (higher pressure) than Bolton: within 6 hPa.
    for (const auto& c : kNclLcl) {
        float t = c.tk;
        float lclP = 0, lclT = 0, lclZ = 0;
        DRYLIFT(c.p, t, c.tdk, c.tdk >= 273.15f ? 1 : -1, lclP, lclT, lclZ);
        EXPECT_NEAR(lclP, c.plcl, 6.0) << c.p << " " << c.tk << " " << c.tdk;
    }
}

TEST(NclReference, CapeOfTheTestSoundings) {
    // cape_thermo lifts the lowest level from its own LCL (lclvl, 3 to 6 hPa
    // below Bolton's) along a moist adiabat that runs 1 to 1.5 K warmer than
    // the integrated pseudo-adiabat in the upper troposphere, and integrates
    // Rd (Tp - Te) d ln p; the engine follows the OS adiabat and integrates
    // theta differences over height. CAPE within 15 %.
    test::Sounding gun = test::loadedGun(), dry = test::dryAdiabaticColumn();
    ParcelResultSet r;
    ASSERT_EQ(gun.run(31, r), 0);
    EXPECT_NEAR(r.lclP, kNclCape[0].lcl, 7.0);
    EXPECT_NEAR(r.cape, kNclCape[0].cape, kNclCape[0].cape * 0.15);
    ASSERT_EQ(dry.run(31, r), 0);
    EXPECT_NEAR(r.lclP, kNclCape[1].lcl, 7.0);
    EXPECT_NEAR(r.cape, kNclCape[1].cape, kNclCape[1].cape * 0.15);
}

}  // namespace
}  // namespace kest
