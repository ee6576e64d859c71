// The parcel engine on real-looking soundings. References: the LCL of Bolton
// (1980) eqs. 21 and 22; the parcel above it by a Runge-Kutta integration of
// the pseudo-adiabatic lapse rate (AMS Glossary); CAPE and CIN as
// Rd * integral of the parcel-environment temperature difference over ln p,
// which equals g * integral of (theta_p - theta_e)/theta_e dz for heights in
// hydrostatic balance with the sounding.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/log.h"
#include "thermo/adiabats.h"
#include "thermo/parcel_engine.h"
#include "thermo/profile_utilities.h"
#include "thermo/reference_formulas.h"
#include "thermo/state.h"
#include "thermo/test_soundings.h"
#include "thermo/thermo_functions.h"

namespace kest {
namespace {
using ref::kRd;
using test::dryAdiabaticColumn;
using test::loadedGun;
using test::noLfcSounding;
using test::saturatedColumn;
using test::Sounding;

// Bolton (1980) LCL of a parcel (T, Td deg C, p hPa): temperature (K) by eq.
// 21, pressure by Poisson with kappa 0.2854 (1 - 0.28e-3 r).
struct Lcl {
    double t, p;
};
Lcl boltonLcl(double tc, double tdc, double p) {
    const double e = 6.112 * std::exp(17.67 * tdc / (tdc + 243.5));
    const double r = ref::mixingRatio(e, p, 0.622);
    const double tl = ref::boltonLclFromE(tc + 273.15, e);
    return {tl, p * std::pow(tl / (tc + 273.15), 1.0 / (0.2854 * (1.0 - 0.00028 * r)))};
}

// Reference parcel analysis: the surface parcel lifted dry to the Bolton LCL,
// then along the pseudo-adiabat; LFC, EL, CAPE and CIN in 1 hPa steps.
struct RefParcel {
    double lfc = -9999, el = -9999, cape = 0, cin = 0;
};
RefParcel referenceParcel(const Sounding& s) {
    RefParcel out;
    const Lcl lcl = boltonLcl(s.t[0], s.td[0], s.p[0]);
    const double theta = (s.t[0] + 273.15) / std::pow(s.p[0] / 1000.0, 0.2854);
    auto parcelT = [&](double pp) {
        return pp >= lcl.p ? theta * std::pow(pp / 1000.0, 0.2854) : ref::moistAdiabat(lcl.p, lcl.t, pp);
    };
    const double top = s.p.back();
    double tp = lcl.t, pPrev = lcl.p;
    // The pseudo-adiabat is carried along in 1 hPa steps.
    for (double pp = std::floor(lcl.p); pp > top; pp -= 1.0) {
        tp = ref::moistAdiabat(pPrev, tp, pp);
        pPrev = pp;
        const double te = s.envT(pp);
        if (out.lfc < 0 && te <= tp)
            out.lfc = pp;
        else if (out.lfc > 0 && out.el < 0 && te >= tp)
            out.el = pp;
        if (out.lfc > 0 && tp > te) out.cape += kRd * (tp - te) * std::log((pp + 1.0) / pp);
    }
    // CIN from the ground to the LFC: the dry parcel, then the moist one.
    if (out.lfc > 0) {
        double tm = lcl.t, pm = lcl.p;
        for (double pp = s.p[0] - 0.5; pp > out.lfc; pp -= 1.0) {
            double tpp;
            if (pp >= lcl.p) {
                tpp = parcelT(pp);
            } else {
                tm = ref::moistAdiabat(pm, tm, pp);
                pm = pp;
                tpp = tm;
            }
            const double te = s.envT(pp);
            if (te > tpp) out.cin -= kRd * (te - tpp) * std::log((pp + 0.5) / (pp - 0.5));
        }
    }
    return out;
}

TEST(ParcelEngine, LoadedGun) {
    Sounding s = loadedGun();
    ParcelResultSet r;
    ASSERT_EQ(s.run(31, r), 0);
    const Lcl lcl = boltonLcl(30.0, 22.0, 1000.0);
    const RefParcel want = referenceParcel(s);
    ASSERT_GT(want.lfc, 0.0);
    ref::expectTable({
        {"parcel P", r.parcelP, 1000.0, 0.0},
        {"parcel T", r.parcelT, 30.0, 0.0},
        {"parcel Td", r.parcelTd, 22.0, 0.0},
        {"parcel height", r.parcelHeight, 0.0, 0.0},
        {"parcel theta", r.parcelTheta, 303.15, 0.01},
        {"parcel mixing ratio", r.parcelMixingRatio, ref::mixingRatio(ref::goffGratchWater(295.16), 1000.0),
         0.1},
        {"LCL T", r.lclT, lcl.t - 273.15, 0.2},
        {"LCL P", r.lclP, lcl.p, 2.0},
        {"LCL height", r.lclHeight, (303.15 - lcl.t) * ref::kCp / ref::kG, 25.0},
        {"LFC P", r.lfcP, want.lfc, 5.0},
        {"EL P", r.elP, want.el, 5.0},
        {"CAPE", r.cape, want.cape, want.cape * 0.05},
        {"CIN", r.cin, want.cin, std::fabs(want.cin) * 0.15 + 5.0},
    });
    // The LFC and EL heights lie between those of their bracketing levels.
    EXPECT_GT(r.lfcHeight, r.lclHeight);
    EXPECT_GT(r.elHeight, r.lfcHeight);
    // The parcel overshoots its EL into the stratosphere and is not stopped
    // below the top of this sounding.
    EXPECT_EQ(r.maxParcelLevel, 9.9e31f);
    // With the stratosphere carried up to 50 hPa it is: where the negative
    // area above the EL, Rd (Tp - Te) d ln p, has used up the CAPE.
    Sounding tall = loadedGun();
    for (float pp : {80.0f, 60.0f, 50.0f}) {
        tall.p.push_back(pp);
        tall.t.push_back(-57.0f);
        tall.td.push_back(-95.0f);
    }
    tall = Sounding(tall.p, tall.t, tall.td);
    ParcelResultSet rt;
    ASSERT_EQ(tall.run(31, rt), 0);
    double energy = want.cape, mpl = 0.0;
    {
        const Lcl l = boltonLcl(30.0, 22.0, 1000.0);
        double tp = ref::moistAdiabat(l.p, l.t, want.el), pPrev = want.el;
        for (double pp = want.el - 1.0; pp > 50.0 && mpl == 0.0; pp -= 1.0) {
            tp = ref::moistAdiabat(pPrev, tp, pp);
            energy += kRd * (tp - tall.envT(pp)) * std::log(pPrev / pp);
            pPrev = pp;
            if (energy <= 0.0) mpl = HCOUNT(tall.p.data(), tall.z.data(), tall.n(), float(pp));
        }
    }
    ASSERT_GT(mpl, 0.0);
    EXPECT_NEAR(rt.maxParcelLevel, mpl, 300.0);
    EXPECT_NEAR(rt.cape, r.cape, r.cape * 0.01);  // a deeper column refines in coarser steps
    // The CCL: where the surface mixing ratio's saturation temperature meets
    // the sounding; the boundary layer is not well mixed, so it lies above the LCL.
    EXPECT_LT(r.cclP, r.lclP);
    EXPECT_GT(r.cclP, 700.0f);
    EXPECT_EQ(thermo::parcelResult(r, 39), r.cape);
    EXPECT_EQ(thermo::parcelResult(r, 9), r.parcelP);
    EXPECT_EQ(thermo::parcelResult(r, 41), r.maxParcelLevel);
}

TEST(ParcelEngine, DryAdiabaticColumn) {
    Sounding s = dryAdiabaticColumn();
    ParcelResultSet r;
    ASSERT_EQ(s.run(31, r), 0);
    const Lcl lcl = boltonLcl(s.t[0], s.td[0], 1000.0);
    const RefParcel want = referenceParcel(s);
    ref::expectTable({
        {"LCL T", r.lclT, lcl.t - 273.15, 0.3},
        {"LCL P", r.lclP, lcl.p, 3.0},
        // Above the LCL the saturated parcel cools more slowly than the dry
        // environment: free convection right above the LCL, no EL.
        {"LFC P", r.lfcP, want.lfc, 5.0},
        {"EL P", r.elP, -9999.0, 0.0},
        {"CAPE", r.cape, want.cape, want.cape * 0.1},
        // The environment has the parcel's own potential temperature below
        // the LCL: no inhibition.
        {"CIN", r.cin, -1.0, 0.0},
        {"MPL", r.maxParcelLevel, double(9.9e31f), 0.0},
    });
}

TEST(ParcelEngine, SaturatedAndStableColumns) {
    Sounding s = saturatedColumn();
    ParcelResultSet r;
    EXPECT_EQ(s.run(31, r), 1);
    // Saturated at the ground: the LCL is the parcel itself.
    EXPECT_NEAR(r.lclP, s.p[0], 0.05);
    EXPECT_NEAR(r.lclT, s.t[0], 0.01);
    EXPECT_NEAR(r.lclHeight, 0.0, 0.5);
    // The environment is warmer than the saturated parcel all the way up.
    for (float v : {r.lfcP, r.lfcT, r.lfcHeight, r.elP, r.elHeight, r.cape, r.cin, r.maxParcelLevel})
        EXPECT_EQ(v, -9999.0f);

    // Dry air under a warm layer: the parcel stays colder to within 5 hPa of
    // the top; no LFC, and nothing written to the log.
    Sounding d = noLfcSounding();
    EXPECT_EQ(d.run(31, r), 1);
    for (float v : {r.lfcP, r.lfcT, r.lfcDewPoint, r.lfcHeight, r.lfcTheta, r.lfcOS, r.elP, r.elT,
                    r.elDewPoint, r.elHeight, r.cape, r.cin, r.maxParcelLevel})
        EXPECT_EQ(v, -9999.0f);
    EXPECT_EQ(core::logContents().find("ERROR AT THE SOUNDING DATA"), std::string::npos);
}

TEST(ParcelEngine, SelectorsStopEarly) {
    Sounding s = loadedGun();
    ParcelResultSet r;
    // 5: only the parcel values (arguments 9 to 16).
    ASSERT_EQ(s.run(5, r), 0);
    for (int arg = 9; arg <= 16; ++arg) EXPECT_NE(thermo::parcelResult(r, arg), -9999.0f) << arg;
    for (int arg = 17; arg <= 41; ++arg) EXPECT_EQ(thermo::parcelResult(r, arg), -9999.0f) << arg;
    // 12: up to the LCL (arguments 9 to 23).
    ASSERT_EQ(s.run(12, r), 0);
    for (int arg = 9; arg <= 23; ++arg) EXPECT_NE(thermo::parcelResult(r, arg), -9999.0f) << arg;
    for (int arg = 24; arg <= 41; ++arg) EXPECT_EQ(thermo::parcelResult(r, arg), -9999.0f) << arg;
    // 17: up to the CCL; 23: up to the LFC; 28: up to the EL.
    ASSERT_EQ(s.run(17, r), 0);
    EXPECT_NE(r.cclP, -9999.0f);
    EXPECT_EQ(r.lfcP, -9999.0f);
    ASSERT_EQ(s.run(23, r), 0);
    EXPECT_NE(r.lfcHeight, -9999.0f);
    EXPECT_EQ(r.elP, -9999.0f);
    ASSERT_EQ(s.run(28, r), 0);
    EXPECT_NE(r.elP, -9999.0f);
    EXPECT_EQ(r.cape, -9999.0f);
    // 31 and 1 run everything; every selector gives the same values as 31.
    ParcelResultSet all;
    ASSERT_EQ(s.run(31, all), 0);
    ASSERT_EQ(s.run(1, r), 0);
    EXPECT_EQ(r.cape, all.cape);
    EXPECT_EQ(r.cin, all.cin);
    for (int sel : {2, 9, 16, 21, 27}) {
        s.run(sel, r);
        EXPECT_EQ(r.parcelP, all.parcelP);
        if (sel >= 8) {
            EXPECT_EQ(r.lclP, all.lclP);
        }
        if (sel >= 15) {
            EXPECT_EQ(r.cclP, all.cclP);
        }
        if (sel >= 20) {
            EXPECT_EQ(r.lfcP, all.lfcP);
        }
        if (sel >= 26) {
            EXPECT_EQ(r.elP, all.elP);
        }
    }
}

TEST(ParcelEngine, ParcelChoices) {
    auto& choice = thermoState().parcelSettings.ParcelChoice;
    Sounding s = loadedGun();
    ParcelResultSet r;
    // Given level: level 3.
    choice = 3;
    ASSERT_EQ(s.run(31, r, 0, 3), 0);
    EXPECT_EQ(r.parcelP, 950.0f);
    EXPECT_EQ(r.parcelT, 25.6f);
    // A level outside the sounding chooses no parcel.
    EXPECT_EQ(s.run(31, r, 0, 0), 1);
    EXPECT_EQ(r.parcelP, -9999.0f);
    EXPECT_EQ(s.run(31, r, 0, 26), 1);

    // Mixed layer of the lowest 100 hPa: level 6 (875 hPa) is the first above
    // 900 hPa. Mean of the Poisson theta (kappa 0.286, deg C) of the values at
    // 900 hPa (interpolated in ln p) and of levels 1 to 6, over 7.
    choice = 2;
    ASSERT_EQ(s.run(31, r), 0);
    auto theta = [](double tc, double p) { return (tc + 273.16) * std::pow(1000.0 / p, 0.286) - 273.16; };
    const double f = std::log(900.0 / 900.0) / std::log(875.0 / 900.0);  // 900 hPa is level 5 itself
    double sum = theta(21.2 + f * (19.0 - 21.2), 900.0);
    for (int i = 0; i < 6; ++i) sum += theta(s.t[size_t(i)], s.p[size_t(i)]);
    EXPECT_NEAR(r.parcelChoiceValue, sum / 7.0, 0.05);
    // The parcel sits where the sounding's theta reaches that mean (1 hPa steps).
    const double pCross =
        ref::bisect([&](double pp) { return theta(s.envT(pp) - 273.15, pp) - sum / 7.0; }, 700.0, 1000.0);
    EXPECT_NEAR(r.parcelP, pCross, 1.5);

    // Most unstable within 150 hPa: the warm moist surface air.
    choice = 0;
    ASSERT_EQ(s.run(31, r), 0);
    EXPECT_EQ(r.parcelP, 1000.0f);
    float t0 = 30.0f, td0 = 22.0f;
    EXPECT_EQ(r.parcelChoiceValue, OW(t0, td0, 1000.0f));
}

TEST(ParcelEngine, MostUnstableParcelTiesAndMissingLevels) {
    // A saturated isothermal layer: OW is the same temperature within the
    // resolution of TSA, so equal maxima occur; the lowest point wins.
    const float p[] = {1000, 900, 800, 700};
    const float t[] = {10, 10, 10, 0};
    const float td[] = {10, 10, 10, -5};
    float pp = 0, pt = 0, ptd = 0, value = 0;
    PMAX(p, t, td, 4, pp, pt, ptd, value);
    float best = -100.0f, bestP = 0.0f;
    for (int j = 0; j <= 250; ++j) {
        const float pj = 1000.0f - float(j);
        float a = 10.0f, b = 10.0f;
        const float v = OW(a, b, pj);
        if (v > best) {
            best = v;
            bestP = pj;
        }
    }
    EXPECT_EQ(value, best);
    EXPECT_EQ(pp, bestP);

    // A missing value in level 2: only the layers without one are examined.
    const float pm[] = {1000, 950, 900, 850, 800};
    const float tm[] = {20, -9999, 30, 12, 8};
    const float tdm[] = {10, 5, 25, 2, 0};
    pp = 0;
    PMAX(pm, tm, tdm, 5, pp, pt, ptd, value);
    EXPECT_LE(pp, 900.0f);  // layers 1 and 2 touch level 2 and are passed over
    EXPECT_EQ(pp, 900.0f);  // the warm moist air at 900 hPa
    // Everything missing: parcel unwritten, value -100.
    const float tAll[] = {-9999, -9999, -9999, -9999, -9999};
    pp = 123.0f;
    PMAX(pm, tAll, tdm, 5, pp, pt, ptd, value);
    EXPECT_EQ(pp, 123.0f);
    EXPECT_EQ(value, -100.0f);
    // The engine then has no parcel.
    thermoState().parcelSettings.ParcelChoice = 0;
    std::vector<float> pv(pm, pm + 5), tv(tAll, tAll + 5), tdv(tdm, tdm + 5), zv = {0, 400, 800, 1300, 1800};
    ParcelResultSet r;
    EXPECT_EQ(CALCCONVECT(31, 0, pv.data(), tv.data(), tdv.data(), zv.data(), 5, 1, r), 1);
    EXPECT_EQ(r.parcelChoiceValue, -100.0f);
    EXPECT_EQ(r.lclP, -9999.0f);
}

TEST(ParcelEngine, ShallowSoundingsNeverReadPastTheTop) {
    // The mixed layer needs 100 hPa above level 1; a 60 hPa sounding has no
    // mixed-layer parcel.
    thermoState().parcelSettings.ParcelChoice = 2;
    Sounding shallow({1000, 970, 940}, {25, 23, 21}, {15, 14, 13});
    ParcelResultSet r;
    EXPECT_EQ(shallow.run(31, r), 1);
    EXPECT_EQ(r.parcelP, -9999.0f);
    // A surface parcel whose LCL lies above the top: no environment dew point
    // there (no index of an earlier call is reused).
    thermoState().parcelSettings.ParcelChoice = 1;
    Sounding gun = loadedGun();
    ASSERT_EQ(gun.run(31, r), 0);
    EXPECT_NE(r.lclDewPoint, -9999.0f);
    Sounding dryShallow({1000, 970, 940}, {25, 23, 21}, {-5, -6, -7});
    EXPECT_EQ(dryShallow.run(31, r), 1);
    EXPECT_LT(r.lclP, 940.0f);
    EXPECT_EQ(r.lclDewPoint, -9999.0f);
    EXPECT_EQ(r.lclMixingRatio, -9999.0f);
    // One level only: nothing to lift through.
    Sounding one({1000}, {25}, {15});
    EXPECT_EQ(one.run(31, r), 1);
}

TEST(ParcelEngine, VirtualTemperatureCorrection) {
    thermoState().parcelSettings.VirtualTemperatureCorrection = 1;
    Sounding s = loadedGun();
    ParcelResultSet r;
    ASSERT_EQ(s.run(31, r), 0);
    // The parcel starts from its temperature and condenses where the plain
    // parcel does; only its buoyancy is reckoned on virtual temperatures.
    EXPECT_NEAR(r.parcelT, 30.0, 1e-4);
    EXPECT_NEAR(r.parcelTheta, 303.15, 0.01);
    thermoState().parcelSettings.VirtualTemperatureCorrection = 0;
    ParcelResultSet plain;
    ASSERT_EQ(s.run(31, plain), 0);
    EXPECT_EQ(r.lclP, plain.lclP);
    EXPECT_EQ(r.lclT, plain.lclT);
    // The moist parcel is lighter than its temperature says.
    EXPECT_GT(r.cape, plain.cape);
}

TEST(ParcelEngine, HeightsAboveGroundAndKelvinInput) {
    // The same sounding 500 m above sea level.
    Sounding s = loadedGun(500.0);
    ParcelResultSet msl, agl;
    ASSERT_EQ(s.run(31, msl, 0), 0);
    ASSERT_EQ(s.run(31, agl, 1), 0);
    EXPECT_NEAR(msl.parcelHeight, 500.0, 1e-3);
    EXPECT_EQ(agl.parcelHeight, 0.0f);
    const Lcl lcl = boltonLcl(30.0, 22.0, 1000.0);
    EXPECT_NEAR(agl.lclHeight, (303.15 - lcl.t) * ref::kCp / ref::kG, 25.0);
    EXPECT_NEAR(msl.lclHeight, agl.lclHeight + 500.0, 0.01);
    EXPECT_NEAR(msl.lfcHeight, agl.lfcHeight + 500.0, 0.01);
    EXPECT_NEAR(msl.elHeight, agl.elHeight + 500.0, 0.01);
    EXPECT_NEAR(msl.cclHeight, agl.cclHeight + 500.0, 0.01);
    EXPECT_EQ(msl.maxParcelLevel, agl.maxParcelLevel);  // stays in the sounding's frame
    EXPECT_EQ(msl.cape, agl.cape);

    // Temperatures above 200 are kelvin: OW makes the surface level Celsius
    // in place, and the results are those of the Celsius sounding.
    Sounding k = loadedGun();
    k.t[0] += 273.16f;
    k.td[0] += 273.16f;
    ParcelResultSet rk, rc;
    ASSERT_EQ(k.run(31, rk), 0);
    EXPECT_NEAR(k.t[0], 30.0f, 1e-4);
    EXPECT_NEAR(k.td[0], 22.0f, 1e-4);
    Sounding c = loadedGun();
    ASSERT_EQ(c.run(31, rc), 0);
    EXPECT_NEAR(rk.cape, rc.cape, 1.0);
}

TEST(ParcelEngine, DryliftAndCcl) {
    // DRYLIFT with T = Td stops at once: the LCL is the parcel itself.
    float t = 15.0f, lclP = 0, lclT = 0, lclZ = -1;
    DRYLIFT(850.0f, t, 15.0f, 1, lclP, lclT, lclZ);
    EXPECT_NEAR(lclP, 850.0, 0.01);
    EXPECT_NEAR(lclT, 15.0, 1e-3);
    EXPECT_NEAR(lclZ, 0.0, 0.05);
    // Very cold and very dry at 300 hPa: Bolton's LCL.
    t = -30.0f;
    DRYLIFT(300.0f, t, -60.0f, -1, lclP, lclT, lclZ);
    const Lcl cold = boltonLcl(-30.0, -60.0, 300.0);
    EXPECT_NEAR(lclT, cold.t - 273.15, 0.5);
    EXPECT_NEAR(lclP, cold.p, 3.0);
    // CCL: level 1 already at or below the saturation temperature of the
    // mixing ratio is the CCL itself.
    const float p[] = {1000, 900, 800};
    const float z[] = {0, 900, 1900};
    const float tt[] = {20, 12, 4};
    float cclP, cclT, cclZ;
    CCLPAR(p, z, tt, 20.0f, 3, cclP, cclT, cclZ);
    EXPECT_EQ(cclP, 1000.0f);
    EXPECT_NEAR(cclT, 20.0, 1e-4);
    EXPECT_EQ(cclZ, 0.0f);
    // 8 g/kg: its saturation temperature (Goff-Gratch dew point of e = w p/(622 + w))
    // meets the sounding between 900 and 800 hPa.
    CCLPAR(p, z, tt, 8.0f, 3, cclP, cclT, cclZ);
    const double want = ref::bisect(
        [&](double pp) {
            const double te = 12.0 + (4.0 - 12.0) * std::log(900.0 / pp) / std::log(900.0 / 800.0);
            return ref::dewPointGG(8.0 * pp / 630.0) - 273.15 - te;
        },
        800.0, 900.0);
    EXPECT_NEAR(cclP, want, 2.0);
    // No crossing: -9.9E31.
    CCLPAR(p, z, tt, 0.01f, 3, cclP, cclT, cclZ);
    EXPECT_EQ(cclP, -9.9e31f);
    // MIXRATIO_TEMP: the Goff-Gratch dew point of the mixing ratio's vapour pressure.
    EXPECT_NEAR(MIXRATIO_TEMP(1000.0f, 0.01f), ref::dewPointGG(1000.0 * 0.01 / 0.632), 0.2);
    EXPECT_EQ(MIXRATIO_TEMP(1000.0f, 0.0f), -9999.0f);
}

}  // namespace
}  // namespace kest
