// Profile search and interpolation, the standard atmosphere, wind components,
// the diagram row of a pressure, the section vertical-velocity scale and the
// maximum parcel level, checked against the US Standard Atmosphere 1976 and
// hand-worked examples.
#include <gtest/gtest.h>

#include <cmath>

#include "core/log.h"
#include "griddata/state.h"
#include "sections/velocity_scale.h"
#include "soundings/diagram_rows.h"
#include "soundings/state.h"
#include "thermo/adiabats.h"
#include "thermo/profile_utilities.h"
#include "thermo/reference_formulas.h"

namespace kest {
namespace {

TEST(ProfileUtilities, ReferenceTable) {
    const float p[] = {1000.0f, 850.0f, 700.0f};
    const float x[] = {0.0f, 1457.0f, 3012.0f};
    // Log-linear interpolation worked by hand.
    const double h900 = 1457.0 * std::log(900.0 / 1000.0) / std::log(850.0 / 1000.0);
    const double h800 = 1457.0 + (3012.0 - 1457.0) * std::log(800.0 / 850.0) / std::log(700.0 / 850.0);
    float dir450 = 450.0f, dir30 = 30.0f, dir180 = 180.0f, dir90 = 90.0f;
    ref::expectTable({
        {"HCOUNT 900", HCOUNT(p, x, 3, 900.0f), h900, 0.01},
        {"HCOUNT 800", HCOUNT(p, x, 3, 800.0f), h800, 0.01},
        {"HCOUNT at level 1", HCOUNT(p, x, 3, 1000.0f), 0.0, 1e-4},
        {"INTERP", INTERP(10.0f, 20.0f, 0.0f, 2.5f, 10.0f), 12.5, 1e-5},
        {"INTERP1 extrapolates", INTERP1(10.0f, 20.0f, 0.0f, 20.0f, 10.0f), 30.0, 1e-5},
        {"POW", POW(2.0f, 10.0f), 1024.0, 1e-3},
        // US Standard Atmosphere 1976 (NOAA/NASA/USAF), hPa.
        {"ZTOPSA 0", ZTOPSA(0.0f), 1013.25, 0.1},
        {"ZTOPSA 1000 m", ZTOPSA(1000.0f), 898.76, 898.76 * 4e-3},
        {"ZTOPSA 3000 m", ZTOPSA(3000.0f), 701.21, 701.21 * 4e-3},
        {"ZTOPSA 5000 m", ZTOPSA(5000.0f), 540.48, 540.48 * 4e-3},
        {"ZTOPSA 9000 m", ZTOPSA(9000.0f), 308.00, 308.00 * 4e-3},
        {"ZTOPSA 11000 m", ZTOPSA(11000.0f), 226.32, 226.32 * 4e-3},
        {"ZTOPSA 15000 m", ZTOPSA(15000.0f), 120.45, 120.45 * 4e-3},
        {"ZTOPSA 20000 m", ZTOPSA(20000.0f), 54.75, 54.75 * 4e-3},
        {"PSATOZ 1013.2", PSATOZ(1013.2f), 0.0, 1.0},
        {"PSATOZ 540.48", PSATOZ(540.48f), 5000.0, 30.0},
        {"PSATOZ 226.32", PSATOZ(226.32f), 11000.0, 30.0},
        {"PSATOZ 120.45", PSATOZ(120.45f), 15000.0, 30.0},
        // Vector components toward a bearing.
        {"UCOMP 450", UCOMP(dir450, 10.0f), 10.0, 1e-4},
        {"dir 450 reduced", dir450, 90.0, 0.0},
        {"UCOMP 30", UCOMP(dir30, 10.0f), 5.0, 1e-4},
        {"VCOMP 180", VCOMP(dir180, 10.0f), -10.0, 1e-4},
        {"VCOMP 90", VCOMP(dir90, 10.0f), 0.0, 1e-4},
        // Bearings clockwise from north.
        {"ANGLE 0,5", ANGLE(0.0f, 5.0f), 360.0, 0.0},
        {"ANGLE 5,0", ANGLE(5.0f, 0.0f), 90.0, 0.0},
        {"ANGLE 0,0", ANGLE(0.0f, 0.0f), 0.0, 0.0},
        {"ANGLE 0,-5", ANGLE(0.0f, -5.0f), 180.0, 0.0},
        {"ANGLE -5,0", ANGLE(-5.0f, 0.0f), 270.0, 0.0},
        {"ANGLE 1,1", ANGLE(1.0f, 1.0f), 45.0, 1e-4},
        {"ANGLE -1,-1", ANGLE(-1.0f, -1.0f), 225.0, 1e-4},
        {"ANGLE -1,1", ANGLE(-1.0f, 1.0f), 315.0, 1e-4},
    });
}

TEST(ProfileUtilities, SearchEdges) {
    const float p[] = {1000.0f, 850.0f, 700.0f, 500.0f};
    const float x[] = {0.0f, 1.0f, 2.0f, 3.0f};
    // HCOUNT needs p > P(i+1): the top level itself is outside.
    EXPECT_EQ(HCOUNT(p, x, 4, 500.0f), -999.9f);
    EXPECT_EQ(HCOUNT(p, x, 4, 1001.0f), -999.9f);
    EXPECT_EQ(HCOUNT(p, x, 4, 0.0f), -999.9f);
    EXPECT_EQ(HCOUNT(p, x, 4, -9999.0f), -999.9f);
    // A missing pressure in the profile is never taken to a logarithm.
    const float pm[] = {1000.0f, -9999.0f};
    EXPECT_EQ(HCOUNT(pm, x, 2, 900.0f), -999.9f);
    EXPECT_EQ(PFIND(1010.0f, p, 4), 1);
    EXPECT_EQ(PFIND(900.0f, p, 4), 1);
    EXPECT_EQ(PFIND(800.0f, p, 4), 2);
    EXPECT_EQ(PFIND(400.0f, p, 4), 4);
    EXPECT_EQ(PFIND(500.0f, p, 4), 4);
    // No division by zero.
    EXPECT_EQ(INTERP(1.0f, 2.0f, 5.0f, 5.0f, 5.0f), -9999.0f);
    EXPECT_EQ(ZTOPSA(100000.0f), -9999.0f);
    EXPECT_EQ(PSATOZ(-9999.0f), -9999.0f);
    EXPECT_EQ(PSATOZ(0.0f), -9999.0f);
}

TEST(ProfileUtilities, DiagramRowAndSectionScale) {
    soundingsState().diagramFrame.bottom = 600;
    // 600 + 150 - 0.009375 * 50000 Pa = 281.25, truncated.
    EXPECT_EQ(VERT_COORDS(50000.0f), 281.0f);
    EXPECT_EQ(VERT_COORDS(100000.0f) - VERT_COORDS(10000.0f), -843.0f);

    auto& list = griddataState().sectionLevelList.levels;
    list = {Word("1000"), Word(" 850"), Word(" 700"), Word(" 500"), Word(" 300"), Word(" 100")};
    const double r500 = std::log(1000.0 / 500.0) / std::log(1000.0 / 100.0);
    ref::expectTable({
        {"VV2CMS first", VV2CMS(1), 900.0, 1e-3},
        {"VV2CMS last", VV2CMS(6), 6100.0, 1e-2},
        {"VV2CMS 500", VV2CMS(4), 5200.0 * r500 * r500 + 900.0, 1e-2},
    });
    EXPECT_EQ(VV2CMS(0), -9999.0f);
    EXPECT_EQ(VV2CMS(7), -9999.0f);
    // A level code that starts with a letter: 1000.
    list = {Word("1000"), Word("I300"), Word(" 500")};
    EXPECT_EQ(VV2CMS(2), 1000.0f);
    // First and last level equal: no scale, no division by zero.
    list = {Word(" 500"), Word(" 700"), Word(" 500")};
    EXPECT_EQ(VV2CMS(2), -9999.0f);
    list = {Word(" 500")};
    EXPECT_EQ(VV2CMS(1), -9999.0f);
    list.clear();
    EXPECT_EQ(VV2CMS(1), -9999.0f);
}

// An isothermal layer of the environment at -60 C above 250 hPa, heights
// hydrostatic (z = Rd T/g ln(p0/p)); the parcel's saturated adiabat is that of
// a temperature of -50 C at 250 hPa, so cold that it is nearly dry.
struct ColdColumn {
    float p[16], z[16], t[16];
    int n = 16;
    ColdColumn() {
        for (int i = 0; i < n; ++i) {
            p[i] = 250.0f - 10.0f * i;
            t[i] = -60.0f;
            z[i] = float(10000.0 + ref::kRd * 213.15 / ref::kG * std::log(250.0 / p[i]));
        }
    }
};

TEST(ProfileUtilities, MaximumParcelLevel) {
    ColdColumn c;
    const float os = OS(-50.0f, 250.0f);
    // With no energy to start with, a parcel colder than its environment
    // (-70 C against -60 C) uses it up in the first layer.
    const float osCold = OS(-70.0f, 250.0f);
    // The start lies between the first two levels: the first layer is from
    // the start to level 2.
    const float p0 = 245.0f;
    const float z0 = float(10000.0 + ref::kRd * 213.15 / ref::kG * std::log(250.0 / p0));
    EXPECT_NEAR(EMPL(c.p, c.z, c.t, c.n, osCold, p0, -60.0f, z0, 0.0f), 0.5 * (z0 + c.z[1]), 1.0);
    // Energy so large it is never used up inside the column.
    EXPECT_EQ(EMPL(c.p, c.z, c.t, c.n, osCold, 250.0f, -60.0f, c.z[0], 1.0e9f), 9.9e31f);
    // A parcel warmer than the environment all the way up keeps gaining
    // energy: never used up. Environment: the dry adiabat 5 K (theta) below
    // the parcel's.
    const double thParcel = 223.16 * std::pow(1000.0 / 250.0, 0.286);
    float tWarm[16];
    for (int i = 0; i < c.n; ++i)
        tWarm[i] = float((thParcel - 5.0) * std::pow(c.p[i] / 1000.0, 0.286) - 273.16);
    EXPECT_EQ(EMPL(c.p, c.z, tWarm, c.n, os, p0, tWarm[0], z0, 0.0f), 9.9e31f);
    // A parcel colder than the environment by about 10 K (theta about 15 K):
    // it loses g dtheta/theta dz per metre, so an energy E is used up after
    // about E theta/(g dtheta) metres. Reference by summing the same buoyancy
    // with the Poisson temperatures of a dry parcel.
    const double e0 = 500.0;
    double sum = 0.0, zUsed = 0.0;
    for (int i = 0; i + 1 < c.n && zUsed == 0.0; ++i) {
        const double thP = 203.16 * std::pow(1000.0 / 250.0, 0.286);  // dry parcel keeps its theta
        const double thE0 = 213.16 * std::pow(1000.0 / c.p[i], 0.286);
        const double thE1 = 213.16 * std::pow(1000.0 / c.p[i + 1], 0.286);
        const double me = 0.5 * (thE0 + thE1) - 273.16;
        sum += 9.81 * (c.z[i + 1] - c.z[i]) * (thP - 273.16 - me) / (me + 273.15);
        if (sum + e0 <= 0.0) zUsed = 0.5 * (c.z[i] + c.z[i + 1]);
    }
    ASSERT_GT(zUsed, 0.0);
    EXPECT_NEAR(EMPL(c.p, c.z, c.t, c.n, osCold, 250.0f, -60.0f, c.z[0], float(e0)), zUsed, 250.0);
    // A start above the whole profile: nothing to use the energy up in, and
    // no index of an earlier call is reused.
    EXPECT_EQ(EMPL(c.p, c.z, c.t, c.n, osCold, 50.0f, -60.0f, 20000.0f, 10.0f), 9.9e31f);
    EXPECT_NE(core::logContents().find(" SZARBAN A HAZA!!!!!!!!!!!!!!"), std::string::npos);
}

}  // namespace
}  // namespace kest
