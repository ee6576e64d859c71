// Temperature scales, vapour pressure, mixing ratio, dew point, humidity,
// virtual temperature and precipitable water, checked against published
// formulas and table values.
#include <gtest/gtest.h>

#include <cmath>

#include "thermo/reference_formulas.h"
#include "thermo/rh_ccm_table.h"
#include "thermo/thermo_functions.h"

namespace kest {
namespace {
using ref::Check;
using ref::goffGratchIce;
using ref::goffGratchWater;

// Relative tolerance helper.
double rel(double v, double r) { return std::fabs(v) * r; }

TEST(ThermoFunctions, ReferenceTable) {
    // Goff-Gratch values (Smithsonian Meteorological Tables) at T in kelvin;
    // passing kelvin avoids the 273.16 offset of the Celsius test.
    const double w293 = goffGratchWater(293.15), w253 = goffGratchWater(253.15),
                 w233 = goffGratchWater(233.15);
    const double w313 = goffGratchWater(313.15), i253 = goffGratchIce(253.15), i193 = goffGratchIce(193.15);
    // Mixing ratios: eps e/(p - e) with Goff-Gratch e (enhancement factors
    // of a few tenths of a percent are inside the tolerances).
    const double ws20at1000 = ref::mixingRatio(goffGratchWater(293.16), 1000.0);
    const double ws10at500Ice = ref::mixingRatio(goffGratchIce(263.16), 500.0);
    // Dew point of 10 g/kg at 1000 hPa: e = w p/(eps + w), Goff-Gratch inverted.
    const double td10gkg = ref::dewPointGG(10.0 * 1000.0 / (621.97 + 10.0)) - 273.15;
    // Dew point of 20 deg C at 50 %: es(Td) = 0.5 es(20 deg C), Goff-Gratch.
    const double td20rh50 = ref::dewPointGG(0.5 * goffGratchWater(293.16));
    const double td30rh20 = ref::dewPointGG(0.2 * goffGratchWater(303.16));
    const double tdm20rh80 = ref::dewPointGG(0.8 * goffGratchWater(253.16));
    // Virtual temperature (AMS Glossary): T (1 + w/eps)/(1 + w).
    const double wTd20 = ref::mixingRatio(goffGratchWater(293.16), 1000.0) / 1000.0;
    const double tv30 = 303.16 * (1.0 + wTd20 / 0.62197) / (1.0 + wTd20) - 273.16;
    const double wTd20b = ref::mixingRatio(goffGratchWater(293.15), 850.0) / 1000.0;
    const double tvrk25 = 298.15 * (1.0 + wTd20b / 0.62197) / (1.0 + wTd20b);

    ref::expectTable({
        // Temperature scales (exact conversions).
        {"TMCK(25)", TMCK(25.0f), 298.15, 1e-4},
        {"TMKC(300)", TMKC(300.0f), 26.85, 1e-4},
        {"TMFK(212)", TMFK(212.0f), 373.15, 1e-3},
        {"TMFC(-40)", TMFC(-40.0f), -40.0, 1e-4},
        {"TMCF(100)", TMCF(100.0f), 212.0, 1e-4},
        {"TMKF(0)", TMKF(0.0f), -459.67, 1e-3},
        // Sonntag (1990, ITS-90) against Goff-Gratch (1946, older temperature
        // scale): they differ by up to 0.2 % at ordinary temperatures and
        // 0.8 % for supercooled water at -40 C.
        {"VP water 293.15 K", VP(293.15f, 1), w293, rel(w293, 3e-3)},
        {"VP water 313.15 K", VP(313.15f, 1), w313, rel(w313, 3e-3)},
        {"VP water 233.15 K", VP(233.15f, 1), w233, rel(w233, 1e-2)},
        {"VP ice 253.15 K", VP(253.15f, -1), i253, rel(i253, 3e-3)},
        {"VP ice 193.15 K", VP(193.15f, -1), i193, rel(i193, 1e-2)},
        {"VP water 0 C (273.16 K)", VP(0.0f, 1), 6.1165, 2e-3},  // triple point 611.657 Pa
        {"VP ice 0 C (273.16 K)", VP(0.0f, -1), 6.1165, 2e-3},
        // Nordquist form of Goff-Gratch.
        {"ESAT 293.15 K", ESAT(293.15f), w293, rel(w293, 1e-3)},
        {"ESAT 253.15 K", ESAT(253.15f), w253, rel(w253, 2e-3)},
        {"ESAT 373.15 K", ESAT(373.15f), 1013.25, 1.0},
        // Tetens (1930): 0.1 % at 20 C, about 3 % low at -40 C.
        {"ESUBS 20 C (293.16 K)", ESUBS(293.16f), goffGratchWater(293.16), rel(w293, 2e-3)},
        {"ESUBS -40 C", ESUBS(-40.0f), goffGratchWater(233.16), rel(w233, 3e-2)},
        // Bolton (1980): within 0.1 % from -30 to 35 C of the tables of
        // Wexler; 0.4 % from Goff-Gratch at -30 C.
        {"VAPRP 20 C", VAPRP(20.0f), goffGratchWater(293.15), rel(w293, 1e-3)},
        {"VAPRP -30 C", VAPRP(-30.0f), goffGratchWater(243.15), rel(goffGratchWater(243.15), 5e-3)},
        // Wobus polynomial: a fit of the water curve.
        {"ESW 20 C", ESW(20.0f), goffGratchWater(293.16), rel(w293, 1e-3)},
        {"ESW -40 C", ESW(-40.0f), goffGratchWater(233.16), rel(w233, 5e-3)},
        {"ESW 313.16 K", ESW(313.16f), goffGratchWater(313.16), rel(w313, 1e-3)},
        // Mixing ratios.
        {"AMIXR 20 C 1000 hPa", AMIXR(20.0f, 1000.0f), ws20at1000, rel(ws20at1000, 3e-3)},
        {"AMIXR -10 C 500 hPa (ice)", AMIXR(-10.0f, 500.0f), ws10at500Ice, rel(ws10at500Ice, 3e-3)},
        {"AMIXR 293.16 K = 20 C", AMIXR(293.16f, 1000.0f), ws20at1000, rel(ws20at1000, 3e-3)},
        // APXMIXR: Tetens with an enhancement factor of about 1.005; Tetens
        // runs 4 % low at -50 C.
        {"APXMIXR 1000 hPa 20 C", APXMIXR(1000.0f, 20.0f), ws20at1000, rel(ws20at1000, 8e-3)},
        {"APXMIXR 200 hPa -50 C", APXMIXR(200.0f, -50.0f), ref::mixingRatio(goffGratchWater(223.16), 200.0),
         rel(ref::mixingRatio(goffGratchWater(223.16), 200.0), 5e-2)},
        {"DPMIXR kg/kg",
         [] {
             float t = 20.0f;
             return DPMIXR(t, 1000.0f);
         }(),
         ws20at1000 / 1000.0, rel(ws20at1000 / 1000.0, 5e-3)},
        {"DMIXR water", DMIXR(20.0f, 1000.0f, 1), ws20at1000, rel(ws20at1000, 3e-3)},
        {"DMIXR ice 253.16 K", DMIXR(253.16f, 850.0f, -1), ref::mixingRatio(goffGratchIce(253.16), 850.0),
         rel(ref::mixingRatio(goffGratchIce(253.16), 850.0), 3e-3)},
        {"W 20 C",
         [] {
             float t = 20.0f;
             return W(t, 1000.0f);
         }(),
         ws20at1000, rel(ws20at1000, 3e-3)},
        {"W near 100 hPa",
         [] {
             float t = -70.0f;
             return W(t, 100.0f);
         }(),
         ref::mixingRatio(goffGratchWater(203.16), 100.0, 0.622),
         rel(ref::mixingRatio(goffGratchWater(203.16), 100.0), 1e-2)},
        // Temperature of a mixing-ratio line: the dew point of w at p.
        {"TMR 10 g/kg 1000 hPa", TMR(10.0f, 1000.0f), td10gkg, 0.15},
        {"TMR 0.1 g/kg 300 hPa", TMR(0.1f, 300.0f), ref::dewPointGG(0.1 * 300.0 / 622.1) - 273.15, 0.3},
        // Dew point.
        {"DEWPNT 10 g/kg 1000 hPa", DEWPNT(10.0f, 1000.0f), td10gkg, 0.15},
        {"DEWPNT 0.05 g/kg 200 hPa", DEWPNT(0.05f, 200.0f), ref::dewPointGG(0.05 * 200.0 / 622.02) - 273.15,
         0.5},
        {"DWPT 20 C 50 %",
         [] {
             float t = 20.0f;
             return DWPT(t, 50.0f);
         }(),
         td20rh50, 0.3},
        {"DWPT 303.16 K 20 %",
         [] {
             float t = 303.16f;
             return DWPT(t, 20.0f);
         }(),
         td30rh20, 0.5},
        {"DWPT -20 C 80 %",
         [] {
             float t = -20.0f;
             return DWPT(t, 80.0f);
         }(),
         tdm20rh80, 0.3},
        {"DWPTD 20 C 50 %", DWPTD(20.0f, 50.0f), 293.16 - td20rh50, 0.3},
        // Relative humidity: es(Td)/es(T) by Goff-Gratch.
        {"HUM 20/10 C", HUM(20.0f, 10.0f), 100.0 * goffGratchWater(283.16) / goffGratchWater(293.16), 0.1},
        {"HUM 253.16/233.16 K", HUM(253.16f, 233.16f),
         100.0 * goffGratchWater(233.16) / goffGratchWater(253.16), 0.2},
        // RH_CCM: 100 q (p - 0.378 es)/(0.622 es) with es of the Goff-Gratch table.
        {"RH_CCM 293.15 K", RH_CCM(293.15f, 0.01f, 100000.0f),
         100.0 * 0.01 * (100000.0 - 0.378 * 100.0 * w293) / (0.622 * 100.0 * w293), 0.1},
        {"RH_CCM 250 K ice/water blend", RH_CCM(258.16f, 0.0005f, 50000.0f),
         [] {
             const double es = 100.0 * (0.25 * goffGratchWater(258.16) + 0.75 * goffGratchIce(258.16));
             return 100.0 * 0.0005 * (50000.0 - 0.378 * es) / (0.622 * es);
         }(),
         0.2},
        // Virtual temperature.
        {"TV 30/20 C 1000 hPa", TV(30.0f, 20.0f, 1000.0f), tv30, 0.05},
        {"TV dry air", TV(-60.0f, -100.0f, 300.0f), -60.0, 0.01},
        {"TVRK 25/20 C 850 hPa", TVRK(25.0f, 20.0f, 850.0f), tvrk25, 0.05},
    });
}

TEST(ThermoFunctions, RhCcmTableFollowsGoffGratch) {
    // Published Goff-Gratch saturation vapour pressures in 0.1 Pa at
    // 173.16 K (ice), 253.16 K (ice), 263.16 K (blend), 273.16 K, 373.16 K
    // and 375.16 K (water), and the repeated last entry.
    struct Row {
        int k;
        double want;
    };
    for (const Row r : {Row{1, 0.01403}, Row{81, 1032.0}, Row{91, 2729.8}, Row{101, 6107.8},
                        Row{201, 1013250.0}, Row{203, 1087740.0}, Row{204, 1087740.0}}) {
        EXPECT_NEAR(kRhCcmTable[size_t(r.k - 1)], r.want, r.want * 5e-4) << "S(" << r.k << ")";
    }
    // Every entry between the telling rows follows the blended formula.
    for (int k = 1; k <= 203; ++k) {
        const double t = 172.16 + k;
        double es = t <= 253.16 ? goffGratchIce(t) : t >= 273.16 ? goffGratchWater(t) : 0.0;
        if (es == 0.0) {
            const double a = (t - 253.16) / 20.0;
            es = a * goffGratchWater(t) + (1.0 - a) * goffGratchIce(t);
        }
        EXPECT_NEAR(kRhCcmTable[size_t(k - 1)], 1000.0 * es, 1000.0 * es * 1e-4) << "S(" << k << ")";
    }
}

TEST(ThermoFunctions, ScaleTestsAndWriteBack) {
    // Exactly 120: APXMIXR, ESUBS, ESW, DPMIXR take it as Celsius (a huge
    // vapour pressure); VP, ESAT, HUM, TV, DMIXR take it as kelvin (almost none).
    EXPECT_GT(APXMIXR(5000.0f, 120.0f), 100.0f);
    EXPECT_GT(ESUBS(120.0f), 1000.0f);
    EXPECT_GT(ESW(120.0f), 1000.0f);
    float td120 = 120.0f;
    EXPECT_GT(DPMIXR(td120, 5000.0f), 0.1f);
    EXPECT_EQ(td120, 120.0f);
    EXPECT_LT(VP(120.0f, -1), 1e-6f);
    EXPECT_LT(ESAT(120.0f), 1e-6f);
    EXPECT_LT(DMIXR(120.0f, 1000.0f, -1), 1e-6f);
    EXPECT_NEAR(TV(120.0f, -150.0f, 500.0f), 120.0 - 273.16, 0.01);  // kelvin in, Celsius out
    EXPECT_NEAR(HUM(120.0f, 120.0f), 100.0, 1e-3);

    // W(290, p) leaves 290 - 273.16 in the caller's variable; W(15, p) leaves 15.
    float t = 290.0f;
    W(t, 1000.0f);
    EXPECT_NEAR(t, 16.84f, 1e-4);
    t = 15.0f;
    W(t, 1000.0f);
    EXPECT_EQ(t, 15.0f);
    // DPMIXR converts a kelvin dew point in place.
    float td = 283.16f;
    DPMIXR(td, 1000.0f);
    EXPECT_NEAR(td, 10.0f, 1e-4);
    // DWPT at 100 % gives the air temperature in kelvin, and converts in place.
    float tk = 300.0f;
    EXPECT_NEAR(DWPT(tk, 100.0f), 300.0, 1e-3);
    EXPECT_NEAR(tk, 300.0f - 273.16f, 1e-4);
}

TEST(ThermoFunctions, EdgeValues) {
    // DEWPNT of no moisture is the dew point of 1e-5 g/kg.
    EXPECT_EQ(DEWPNT(0.0f, 850.0f), DEWPNT(1e-5f, 850.0f));
    EXPECT_EQ(DEWPNT(-3.0f, 850.0f), DEWPNT(1e-5f, 850.0f));
    EXPECT_NEAR(HUM(-35.0f, -35.0f), 100.0, 1e-3);
    // RH_CCM limits the temperature to the table.
    EXPECT_NEAR(RH_CCM(400.0f, 0.01f, 100000.0f), RH_CCM(375.16f, 0.01f, 100000.0f), 1e-4);
    EXPECT_NEAR(RH_CCM(150.0f, 1e-7f, 10000.0f), RH_CCM(173.16f, 1e-7f, 10000.0f), 1e-3);
    // At 375.16 K both table entries are 1087740 (0.1 Pa): es = 108774 Pa.
    EXPECT_NEAR(RH_CCM(375.16f, 0.5f, 200000.0f),
                100.0 * 0.5 * (200000.0 - 0.378 * 108774.0) / (0.622 * 108774.0), 0.05);
    // Below freezing VP over ice is below VP over water.
    EXPECT_LT(VP(-20.0f, -1), VP(-20.0f, 1));
    // Precipitable water: nothing for one level; a two-level worked example:
    // q = mean mixing ratio, PW = q/(g (1 + q)) dp with g = 980.616 cm/s2.
    const float td1[] = {10.0f};
    const float p1[] = {1000.0f};
    EXPECT_EQ(PRECPW(td1, p1, 1), 0.0f);
    const float td2[] = {10.0f, 10.0f};
    const float p2[] = {1000.0f, 900.0f};
    const double e10 = goffGratchWater(283.16);
    const double q = 0.0005 * (ref::mixingRatio(e10, 1000.0) + ref::mixingRatio(e10, 900.0));
    EXPECT_NEAR(PRECPW(td2, p2, 2), q / (980.616 * (1.0 + q)) * 100.0 * 1000.0, 0.005);
    // A deep column: 1000 to 300 hPa, dew point falling 6 K per 100 hPa;
    // reference by the trapezoid rule on Goff-Gratch mixing ratios.
    float td7[8], p7[8];
    double pw = 0.0;
    for (int i = 0; i < 8; ++i) {
        p7[i] = 1000.0f - 100.0f * i;
        td7[i] = 15.0f - 6.0f * i;
    }
    for (int i = 0; i < 7; ++i) {
        const double qa = 0.0005 * (ref::mixingRatio(goffGratchWater(td7[i] + 273.16), p7[i]) +
                                    ref::mixingRatio(goffGratchWater(td7[i + 1] + 273.16), p7[i + 1]));
        pw += qa / (980.616 * (1.0 + qa)) * 100.0 * 1000.0;
    }
    EXPECT_NEAR(PRECPW(td7, p7, 8), pw, pw * 0.01);
    // Zero pressure never divides by zero.
    EXPECT_EQ(DEWPNT(5.0f, 0.0f), -9999.0f);
    EXPECT_EQ(TMR(0.0f, 500.0f), -9999.0f);
}

}  // namespace
}  // namespace kest
