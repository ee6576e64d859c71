// Potential temperatures, equivalent potential temperature, saturated
// adiabats, wet-bulb temperatures and condensation levels, checked against
// Poisson's equation, Bolton (1980), a Runge-Kutta integration of the
// pseudo-adiabatic lapse rate (AMS Glossary) and hand-worked examples.
#include <gtest/gtest.h>

#include <cmath>

#include "core/log.h"
#include "thermo/adiabats.h"
#include "thermo/reference_formulas.h"
#include "thermo/thermo_functions.h"

namespace kest {
namespace {
using ref::goffGratchWater;
using ref::moistAdiabat;

// Bolton (1980) eq. 10 vapour pressure (hPa), Td in deg C.
double boltonE(double tdc) { return 6.112 * std::exp(17.67 * tdc / (tdc + 243.5)); }

// Wet-bulb (Normand) reference: lift (T, Td, p) dry to the Bolton LCL, then
// follow the pseudo-adiabat to pEnd. Kelvin in and out.
double normandWetBulb(double tk, double tdk, double p, double pEnd) {
    const double e = boltonE(tdk - 273.15);
    const double r = ref::mixingRatio(e, p, 0.622);
    const double tl = ref::boltonLclFromE(tk, e);
    const double pl = p * std::pow(tl / tk, 1.0 / (0.2854 * (1.0 - 0.00028 * r)));
    return moistAdiabat(pl, tl, pEnd);
}

// Psychrometric wet bulb (K): (T - Tw) A p = es(Tw) - es(Td) with the WMO
// aspirated-psychrometer coefficient A = 6.53e-4 (1 + 0.000944 Tw) per K.
double psychrometricWetBulb(double tk, double tdk, double p) {
    const double ed = goffGratchWater(tdk);
    return ref::bisect(
        [&](double tw) {
            return (tk - tw) * 6.53e-4 * (1.0 + 0.000944 * (tw - 273.15)) * p - (goffGratchWater(tw) - ed);
        },
        tdk, tk);
}

TEST(Adiabats, ReferenceTable) {
    const double poisson = std::pow(1000.0 / 850.0, 2.0 / 7.0);
    // Saturated parcel at 700 hPa, 10 C: theta and Y = theta exp(2.5 ws/T),
    // ws (g/kg) from Goff-Gratch.
    const double th700 = 283.15 * std::pow(1000.0 / 700.0, 0.2857143);
    const double ws700 = ref::mixingRatio(goffGratchWater(283.15), 700.0, 0.62197);
    const double y700 = th700 * std::exp(2.5 * ws700 / 283.15);
    // Bolton LCL for 30 / 20 C.
    const double tl3020 = ref::boltonLclFromE(303.15, boltonE(20.0));
    // Convective temperature: 10 g/kg reaches 850 hPa at the Goff-Gratch dew
    // point of e = w p/(622 + w), then down the dry adiabat (kappa 0.286).
    const double tdLine = ref::dewPointGG(10.0 * 850.0 / 632.0);
    const double ct = tdLine * std::pow(1000.0 / 850.0, 0.286) - 273.15;
    // Saturated equivalent temperature T exp(2740 ws/T), ws = 0.622 es/(p - es).
    const double es300 = goffGratchWater(300.0);
    const double adte = 300.0 * std::exp(2740.0 * (0.622 * es300 / (1000.0 - es300)) / 300.0);

    ref::expectTable({
        // Poisson's equation.
        {"THETAK 20 C 850", THETAK(20.0f, 850.0f), 293.16 * poisson, 0.01},
        {"THETAK K in", THETAK(293.16f, 850.0f), 293.16 * poisson, 0.01},
        {"THETAK 100 hPa", THETAK(-60.0f, 100.0f), 213.16 * std::pow(10.0, 2.0 / 7.0), 0.02},
        {"THTA 20 C 850", THTA(20.0f, 850.0f), 293.15 * poisson, 0.01},
        {"O 20 C 850", O(20.0f, 850.0f), 293.16 * std::pow(1000.0 / 850.0, 0.286) - 273.16, 0.01},
        {"THETAFNC to 1000", THETAFNC(850.0f, 20.0f, 1000.0f), 293.15 * poisson - 273.15, 0.01},
        {"TEMPK 300 K 500", TEMPK(300.0f, 500.0f), 300.0 * std::pow(0.5, 2.0 / 7.0), 0.01},
        {"TEMPK 30 C 500", TEMPK(30.0f, 500.0f), 303.16 * std::pow(0.5, 2.0 / 7.0), 0.01},
        {"TH2PRS", TH2PRS(300.0f, 273.15f), 1000.0 * std::pow(273.15 / 300.0, 3.5), 0.01},
        {"TDA 30 C 500", TDA(30.0f, 500.0f), 303.16 * std::pow(0.5, 0.286) - 273.16, 0.01},
        // Bolton (1980) eq. 7 with the Goff-Gratch mixing ratio.
        {"POTTEMP 300/290 K 900", POTTEMP(300.0f, 290.0f, 900.0f, 1),
         300.0 * std::pow(1000.0 / 900.0,
                          0.2854 * (1.0 - 0.00028 * ref::mixingRatio(goffGratchWater(290.0), 900.0, 0.6219784))),
         0.02},
        // Bolton (1980) eq. 43 (its own accuracy 0.3 K).
        {"EPT 20/15 C 900", EPT(20.0f, 15.0f, 900.0f), ref::boltonThetaE(293.16, 288.16, 900.0) - 273.16, 0.3},
        {"EPT saturated 25 C 1000", EPT(25.0f, 25.0f, 1000.0f), ref::boltonThetaE(298.16, 298.16, 1000.0) - 273.16, 0.3},
        {"EPT cold and dry 250 hPa", EPT(-60.0f, -90.0f, 250.0f), ref::boltonThetaE(213.16, 183.16, 250.0) - 273.16, 0.3},
        {"THTAE 20/15 C 900", THTAE(900.0f, 20.0f, 15.0f), ref::boltonThetaE(293.15, 288.15, 900.0) - 273.15, 0.3},
        {"ADIABATIC_TE 300 K", ADIABATIC_TE(300.0f, 1000.0f), adte, 0.5},
        {"ADIABATIC_TE dry cold", ADIABATIC_TE(200.0f, 500.0f), 200.0, 0.05},
        // The saturated theta whose theta exp(2.5 ws/T) is y700.
        {"THOTHE 700", THOTHE(700.0f, float(y700), 0.0f, 0.01f), th700, 0.1},
        {"THOTHE with guess", THOTHE(700.0f, float(y700), 310.0f, 0.01f), th700, 0.1},
        // Moist adiabat through 10 C at 700 hPa, labelled by Bolton theta-e.
        {"TMLAPS 700", TMLAPS(float(ref::boltonThetaE(283.16, 283.16, 700.0) - 273.16), 700.0f), 10.0, 0.2},
        // Saturated adiabats against the integrated pseudo-adiabat (the OS
        // family is an approximation good to about 1 K).
        {"WETLIFT 1000->500 from 20 C", WETLIFT(1000.0f, 20.0f, 500.0f), moistAdiabat(1000, 293.16, 500) - 273.16, 1.0},
        {"WETLIFT 850->300 from 10 C", WETLIFT(850.0f, 10.0f, 300.0f), moistAdiabat(850, 283.16, 300) - 273.16, 1.0},
        {"WETLIFT 300->100 from -40 C", WETLIFT(300.0f, -40.0f, 100.0f), moistAdiabat(300, 233.16, 100) - 273.16, 0.5},
        {"TSA(OS(20,1000),1000)", TSA(OS(20.0f, 1000.0f), 1000.0f), 20.0, 0.03},
        {"TMST inverse of OS", TMST(OS(10.0f, 1000.0f) + 273.15f, 1000.0f, 0.0f), 283.15, 0.01},
        {"THWC 500 hPa -10 C", THWC(500.0f, -10.0f), moistAdiabat(500, 263.15, 1000), 1.0},
        // Wobus family.
        {"WOBUS(20)", WOBUS(20.0f), 15.13, 1e-4},
        {"SATLFT 500 from 20 C", SATLFT(500.0f, 20.0f), moistAdiabat(1000, 293.15, 500) - 273.15, 0.5},
        {"SATLFT 300 from 10 C", SATLFT(300.0f, 10.0f), moistAdiabat(1000, 283.15, 300) - 273.15, 0.5},
        {"THW 30/20 C 1000", THW(303.16f, 1000.0f, 293.16f), normandWetBulb(303.15, 293.15, 1000, 1000) - 273.15, 0.3},
        {"THW 10/0 C 700", THW(283.16f, 700.0f, 273.16f), normandWetBulb(283.15, 273.15, 700, 1000) - 273.15, 0.3},
        // Wet-bulb temperature.
        {"TW 30/20 C 1000", [] { float t = 30.0f, td = 20.0f; return TW(t, td, 1000.0f); }(),
         normandWetBulb(303.16, 293.16, 1000, 1000) - 273.16, 0.3},
        {"TW 0/-20 C 500", [] { float t = 0.0f, td = -20.0f; return TW(t, td, 500.0f); }(),
         normandWetBulb(273.16, 253.16, 500, 500) - 273.16, 0.3},
        {"OW 20/10 C 850", [] { float t = 20.0f, td = 10.0f; return OW(t, td, 850.0f); }(),
         normandWetBulb(293.16, 283.16, 850, 850) - 273.16, 0.3},
        {"MYTW 20/10 C 1000", MYTW(293.15f, 283.15f, 1000.0f), psychrometricWetBulb(293.15, 283.15, 1000.0), 0.15},
        // MYTW's psychrometer coefficient is 6.355e-4 per K against the WMO
        // 6.53e-4: a few tenths of a kelvin at a 30 K depression.
        {"MYTW 35/5 C 850", MYTW(308.15f, 278.15f, 850.0f), psychrometricWetBulb(308.15, 278.15, 850.0), 0.35},
        // LCL: Bolton (1980) eq. 15 against eq. 21.
        {"TCON 30/20 C", TCON(30.0f, 20.0f), tl3020 - 273.16, 0.1},
        {"TCON kelvin", TCON(303.15f, 293.15f), tl3020 - 273.16, 0.1},
        {"TLCL 30/20 C", TLCL(30.0f, 20.0f), tl3020 - 273.16, 0.1},
        {"TLCL very dry", TLCL(35.0f, -20.0f), ref::boltonLclFromE(308.15, boltonE(-20.0)) - 273.16, 0.15},
        {"LCLTEMP 20/10", double(LCLTEMP(20.0f, 10.0f)), 7.0, 0.0},
        {"PCON", PCON(1000.0f, 30.0f, float(tl3020)), 1000.0 * std::pow(tl3020 / 303.16, 1.0 / 0.2854), 0.1},
        {"PRLCL", PRLCL(30.0f, 1000.0f, 290.0f), 1000.0 * std::pow(290.0 / 303.15, 3.5), 0.05},
        // Convective temperature.
        {"CT 10 g/kg 850 -> 1000", CT(10.0f, 850.0f, 1000.0f), ct, 0.3},
        // Pseudo-adiabatic lapse rate (K/Pa) against the AMS Glossary formula.
        {"PMALRRHS 1000 hPa 20 C", PMALRRHS(100000.0f, 20.0f), ref::pseudoAdiabaticDTdp(293.16, 1000.0) / 100.0,
         ref::pseudoAdiabaticDTdp(293.16, 1000.0) / 100.0 * 0.01},
        {"PMALRRHS 500 hPa 253 K", PMALRRHS(50000.0f, 253.16f), ref::pseudoAdiabaticDTdp(253.16, 500.0) / 100.0,
         ref::pseudoAdiabaticDTdp(253.16, 500.0) / 100.0 * 0.01},
        {"PMALRRHS 200 hPa -50 C", PMALRRHS(20000.0f, -50.0f), ref::pseudoAdiabaticDTdp(223.16, 200.0) / 100.0,
         ref::pseudoAdiabaticDTdp(223.16, 200.0) / 100.0 * 0.01},
    });
}

TEST(Adiabats, IterationsAreBoundedAndKeepTheirLimits) {
    // TMLAPS of its own starting value returns 25 without stepping.
    EXPECT_EQ(TMLAPS(EPT(25.0f, 25.0f, 700.0f), 700.0f), 25.0f);
    // A target no moist adiabat reaches gives the missing value, not a hang.
    EXPECT_EQ(TMLAPS(-9999.0f, 500.0f), -9999.0f);
    EXPECT_EQ(TMLAPS(9.9e31f, 500.0f), -9999.0f);
    EXPECT_EQ(TMLAPS(NAN, 500.0f), -9999.0f);
    EXPECT_EQ(SATLFT(500.0f, NAN), -9999.0f);
    EXPECT_EQ(SATLFT(1000.0f, 12.5f), 12.5f);
    EXPECT_EQ(TMST(1.0e30f, 500.0f, 0.0f), -9999.0f);
    EXPECT_EQ(TMST(NAN, 500.0f, 0.0f), -9999.0f);
    // THOTHE never returns more than theta-e when it converges.
    for (float te : {300.0f, 330.0f, 360.0f}) EXPECT_LE(THOTHE(850.0f, te, 0.0f, 0.01f), te);
    // TSA works in twelve halvings: it never moves more than 120 K from 253.16 K.
    EXPECT_NEAR(TSA(9.9e31f, 500.0f), 253.16 + 120.0 - 273.16, 0.1);
    // Zero pressure gives the missing value instead of dividing by zero.
    EXPECT_EQ(THTA(20.0f, 0.0f), -9999.0f);
    EXPECT_EQ(O(20.0f, 0.0f), -9999.0f);
    EXPECT_EQ(OS(20.0f, 0.0f), -9999.0f);
    EXPECT_EQ(TSA(20.0f, 0.0f), -9999.0f);
    EXPECT_EQ(PMALRRHS(0.0f, 20.0f), -9999.0f);
}

TEST(Adiabats, ConversionsInPlaceAndScaleTests) {
    // OW(T, T, p) is T within the resolution of TSA; OW converts in place.
    float t = 15.0f, td = 15.0f;
    EXPECT_NEAR(OW(t, td, 700.0f), 15.0, 0.03);
    t = 293.16f;
    td = 283.16f;
    OW(t, td, 850.0f);
    EXPECT_NEAR(t, 20.0f, 1e-4);
    EXPECT_NEAR(td, 10.0f, 1e-4);
    t = 303.16f;
    td = 293.16f;
    TW(t, td, 1000.0f);
    EXPECT_NEAR(t, 30.0f, 1e-4);
    EXPECT_NEAR(td, 20.0f, 1e-4);
    // WOBF subtracts 273.15 above 120 and writes it back.
    float tw = 293.15f;
    EXPECT_NEAR(WOBF(tw), 15.13, 1e-4);
    EXPECT_NEAR(tw, 20.0f, 1e-4);
    // TCON: 179.9 is Celsius, 180 is kelvin (saturated air: TL is T).
    EXPECT_NEAR(TCON(179.9f, 179.9f), 179.9 + 273.15 - 273.16, 0.01);
    EXPECT_NEAR(TCON(180.0f, 180.0f), 180.0 - 273.16, 0.01);
    // MYTW: saturated air gives the mean of T and Td; Celsius input is returned.
    EXPECT_EQ(MYTW(290.0f, 291.0f, 1000.0f), 290.5f);
    EXPECT_EQ(MYTW(25.0f, 15.0f, 1000.0f), 25.0f);
    // THETAK and TEMPK keep the pressure factor of the last call: a call at
    // a new pressure must not reuse the old factor.
    const float a = THETAK(280.0f, 500.0f);
    const float b = THETAK(280.0f, 700.0f);
    EXPECT_NEAR(a, 280.0 * std::pow(2.0, 0.2857143), 0.01);
    EXPECT_NEAR(b, 280.0 * std::pow(1000.0 / 700.0, 0.2857143), 0.01);
    EXPECT_NEAR(TEMPK(300.0f, 0.0f), 0.0, 1e-6);
    EXPECT_NEAR(TEMPK(300.0f, 1000.0f), 300.0, 1e-3);
    // THTAE writes its working values to the log.
    THTAE(850.0f, 10.0f, 5.0f);
    const std::string& log = core::logContents();
    for (const char* line : {"THTAE START ", "THTAE: MIXR  = ", "THTAE: THTAM = ", "THTAE: TLCL = ",
                             "THTAE: E = ", "THTAE: EXP = ", "THTAE: THTAE = ", "THTAE: END"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST(Adiabats, ConvectiveCondensationLevel) {
    // Levels bottom up; T and Td in deg C.
    const float p[] = {1000, 900, 800, 700, 600, 500, 400, 300};
    const float t[] = {30, 22, 14, 6, -3, -12, -24, -38};
    float td[] = {20, 15, 8, 0, -10, -20, -35, -50};
    // pm at the ground: the mean mixing ratio is the surface one. The CCL is
    // where the dew point of that mixing ratio (Goff-Gratch) meets the
    // temperature, which is linear in ln p between 900 and 800 hPa.
    const double w = ref::mixingRatio(goffGratchWater(293.16), 1000.0, 0.622);
    const double ccl = ref::bisect(
        [&](double pp) {
            const double te = 22.0 + (14.0 - 22.0) * std::log(900.0 / pp) / std::log(900.0 / 800.0);
            return ref::dewPointGG(w * pp / (622.0 + w)) - 273.15 - te;
        },
        800.0, 900.0);
    float wbar = 0.0f;
    EXPECT_NEAR(PCCL(1000.0f, p, t, td, wbar, 8), ccl, 2.0);
    EXPECT_NEAR(wbar, w, w * 0.01);
    // A layer mean to 900 hPa: the ln p weighted mean of the two mixing ratios.
    const double w1 = ref::mixingRatio(goffGratchWater(293.16), 1000.0, 0.622);
    const double w2 = ref::mixingRatio(goffGratchWater(288.16), 900.0, 0.622);
    wbar = 0.0f;
    EXPECT_GT(PCCL(900.0f, p, t, td, wbar, 8), 0.0f);
    EXPECT_NEAR(wbar, 0.5 * (w1 + w2), 0.5 * (w1 + w2) * 0.01);
    // Kelvin dew points are made Celsius in place by the mixing-ratio step.
    float tdk[] = {293.16f, 288.16f, 281.16f, 273.16f, 263.16f, 253.16f, 238.16f, 223.16f};
    wbar = 0.0f;
    PCCL(1000.0f, p, t, tdk, wbar, 8);
    EXPECT_NEAR(tdk[0], 20.0f, 1e-4);
    // No level of 300 hPa or more: no crossing, 0.0.
    const float pHigh[] = {250, 200, 150};
    const float tHigh[] = {-45, -55, -60};
    float tdHigh[] = {-60, -70, -80};
    wbar = 0.0f;
    EXPECT_EQ(PCCL(250.0f, pHigh, tHigh, tdHigh, wbar, 3), 0.0f);
    // A pm outside the profile is refused instead of read past its ends.
    wbar = 0.0f;
    EXPECT_EQ(PCCL(1050.0f, p, t, td, wbar, 8), 0.0f);
    EXPECT_EQ(PCCL(250.0f, p, t, td, wbar, 8), 0.0f);
}

}  // namespace
}  // namespace kest
