// The grid builders of moisture, pressure, potential temperature and the
// stability indices, through the field request on fixture files whose
// fields are constant over the grid. Expected values are worked by hand or
// from the formula's published source, named at each case.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/grid.h"
#include "griddata/derived_fields.h"
#include "griddata/field_request.h"
#include "thermo/grid_builders.h"
#include "thermo/grid_fixtures.h"

namespace kest {
namespace {

using test::gridNx;
using test::gridNy;
using test::gridPoints;

// The field of code at level through the field request; status out.
std::vector<float> gridRequest(const char* code, const char* level, int32_t& status, float fill = -7.0f) {
    auto& fs = griddataState().fieldSelection;
    fs.CurrentLevelCode = Word(level);
    fs.LevelMode = 0;
    fs.HourMode = 0;
    std::vector<float> g(gridPoints() * 8, fill);
    status = 0;
    GRDGET(Word(code), g, gridNx(), gridNy(), status);
    g.resize(gridPoints());
    return g;
}

void expectAll(const std::vector<float>& g, double value, double tol, const std::string& what) {
    for (float v : g) EXPECT_NEAR(v, value, tol) << what;
}

TEST(PressureGrid, EveryKindOfLevelCode) {
    test::openConstantFile({{"PRES", " SFC", 982.5f}, {"TEMP", " 850", 280.0f}});
    struct Case {
        const char* level;
        int status;
        double value;
    } cases[] = {
        {" 500", 0, 500.0},          // a pressure level: the constant
        {"S982", 0, 0.982 * 982.5},  // sigma: 0.982 PSFC
        {"B030", 0, 982.5 - 30.0},   // boundary layer: PSFC - 30
        {" 10M", 0, 982.5 - 1.0},    // 10 m: trunc(10 x 0.13333334 + 0.5) = 1 hPa below
        {"  2M", 0, 982.5},          // 2 m: trunc(0.77) = 0
        {"1A05", 99, 0.0},           // a digit, a letter, a digit: unreadable
        {"B0X0", 99, 0.0},           // a boundary-layer code with a letter
    };
    for (const auto& c : cases) {
        std::vector<float> g(gridPoints(), -7.0f);
        const int st = PRES(g, gridNx(), gridNy(), Word(c.level), 0);
        EXPECT_EQ(st, c.status) << c.level;
        if (c.status == 0) expectAll(g, c.value, 1e-3, c.level);
    }
}

TEST(MoistureGrids, RelativeHumidityAndDewPointFromWhatTheLevelHolds) {
    // 850: specific humidity only; 700: stored RELH; 500: no moisture field.
    test::openConstantFile({{"TEMP", " 850", 293.15f},
                            {"SPFH", " 850", 0.01f},
                            {"TEMP", " 700", 280.0f},
                            {"RELH", " 700", 55.0f},
                            {"TEMP", " 500", 280.0f}});
    int32_t st = 0;
    // RH from q (Tetens es in the form 6.1078 exp((17.269388 T - 4717.306)/(T - 35.86)),
    // T in K): 100 q p / (0.622 es).
    const double es = 6.1078 * std::exp((17.269388 * 293.15 - 4717.306) / (293.15 - 35.86));
    const double rh = 100.0 * 0.01 * 850.0 / (0.622 * es);
    expectAll(gridRequest("RELH", " 850", st), rh, 1e-3, "RELH from SPFH");
    EXPECT_EQ(st, 0);
    // Its dew point: es(Td) = 0.01 RH es(T) with ln es = 26.66082 - 6106.396/T - 0.009137902 T.
    const auto td = gridRequest("DWPT", " 850", st);
    EXPECT_EQ(st, 0);
    auto lnEs = [](double x) { return 26.66082 - 6106.396 / x - 0.009137902 * x; };
    for (float v : td) EXPECT_NEAR(lnEs(v + 273.16), std::log(0.01 * rh) + lnEs(293.15), 1e-4);
    // "SPFH" stored at 850 is returned as stored.
    expectAll(gridRequest("SPFH", " 850", st), 0.01, 1e-7, "stored SPFH");
    // A stored RELH is returned unchanged.
    expectAll(gridRequest("RELH", " 700", st), 55.0, 1e-4, "stored RELH");
    // No moisture field above 273 K: saturated, Td = T.
    expectAll(gridRequest("RELH", " 500", st), 100.0, 1e-4, "saturated");
    expectAll(gridRequest("DWPT", " 500", st), 280.0 - 273.16, 2e-3, "saturated dew point");
    // Dew-point depression and latent heat 2500000 - 2370 (T - 273.15).
    expectAll(gridRequest("DPDP", " 500", st), 0.0, 2e-3, "DPDP");
    expectAll(gridRequest("LVAP", " 850", st), 2500000.0 - 2370.0 * 20.0, 0.5, "LVAP");
    // A code the level cannot give: no temperature at 300 hPa.
    gridRequest("RELH", " 300", st);
    EXPECT_NE(st, 0);
}

TEST(MoistureGrids, RelativeHumidityFromSpecificHumidityByHand) {
    struct Case {
        double t, q, p, rh;
    } cases[] = {
        // rh = 1e4 q p / (379.90515 exp((17.269388 T - 4717.306)/(T - 35.86))), worked by hand:
        // 293.15 K: exponent 345.214/257.29 = 1.341731, es 23.3649 hPa.
        {293.15, 0.01, 850.0, 58.489},
        // 273.15 K: exponent -0.172738/237.29 = -0.000728, es 6.10335 hPa.
        {273.15, 0.002, 1000.0, 52.683},
        {303.15, 0.03, 1000.0, 100.0},  // supersaturated: limited to 100
    };
    for (const auto& c : cases)
        EXPECT_NEAR(thermo::rhFromSpecificHumidity(c.t, c.q, c.p), c.rh, 0.01) << c.t << " " << c.q;
    // Dew point from RH: RH 100 gives T; RH 0 computes with 1 %, 120 with 100 %.
    EXPECT_NEAR(thermo::dewPointFromRh(290.0, 100.0), 290.0, 1e-3);
    EXPECT_DOUBLE_EQ(thermo::dewPointFromRh(290.0, 0.0), thermo::dewPointFromRh(290.0, 1.0));
    EXPECT_DOUBLE_EQ(thermo::dewPointFromRh(290.0, 120.0), thermo::dewPointFromRh(290.0, 100.0));
}

TEST(PotentialTemperature, ThetaAndEquivalentPotentialTemperature) {
    test::openConstantFile(
        {{"TEMP", "1000", 300.0f}, {"DWPT", "1000", 16.85f + 273.16f}, {"TEMP", " 500", 250.0f}});
    int32_t st = 0;
    // Poisson: 250 (1000/500)^0.2857143.
    expectAll(gridRequest("THTA", " 500", st), 250.0 * std::pow(2.0, 0.2857143), 2e-3, "THTA");
    EXPECT_EQ(st, 0);
    // An isentropic level: its number; letters after the I: status 99.
    expectAll(gridRequest("THTA", "I305", st), 305.0, 0.0, "I305");
    std::vector<float> g(gridPoints());
    EXPECT_EQ(THETA(g, gridNx(), gridNy(), Word("I3X5"), 0), 99);
    // Bolton (1980): T 300 K, Td 16.85 C, 1000 hPa: w 12.217 g/kg, T_L 287.70 K, theta_e 336.04 K.
    ASSERT_EQ(THETAE(g, gridNx(), gridNy(), Word("1000"), 0, 1), 0);
    expectAll(g, 336.04, 0.01, "THTE");
    // The saturated form uses the temperature as the dew point: larger.
    ASSERT_EQ(THETAE(g, gridNx(), gridNy(), Word("1000"), 0, 2), 0);
    for (float v : g) EXPECT_GT(v, 336.5f);
    // No temperature at 700 hPa: the request's status, the grid untouched.
    std::fill(g.begin(), g.end(), -7.0f);
    EXPECT_NE(THETAE(g, gridNx(), gridNy(), Word(" 700"), 0, 1), 0);
    expectAll(g, -7.0, 0.0, "untouched");
}

TEST(PotentialTemperature, ConvertersMarkMissingInputs) {
    const float t[] = {300.0f, 300.0f, 1e31f}, p[] = {1000.0f, 1e31f, 850.0f};
    float out[3], pl[3];
    THTMPP(t, p, 3, 1, out);
    EXPECT_NEAR(out[0], 300.0f, 1e-3f);
    EXPECT_EQ(out[1], kMissing);
    EXPECT_EQ(out[2], kMissing);
    TMPTHP(t, p, 3, 1, out);
    EXPECT_EQ(out[1], kMissing);
    TPLCL(t, t, p, 3, 1, out, pl);
    EXPECT_NEAR(pl[0], 1000.0f, 0.05f);  // a saturated parcel condenses where it is
    EXPECT_EQ(out[2], kMissing);
    EXPECT_EQ(pl[1], kMissing);
}

TEST(CondensationPressure, SaturatedAirCondensesAtItsOwnPressure) {
    test::openConstantFile({{"TEMP", " 850", 285.0f}, {"RELH", " 850", 100.0f}});
    int32_t st = 0;
    expectAll(gridRequest("CNPR", " 850", st), 850.0, 0.05, "CNPR at RH 100");
    expectAll(gridRequest("CNPD", " 850", st), 0.0, 0.05, "CNPD at RH 100");
}

TEST(DewPointOfMixingRatio, TheRegisteredBuilderTakesKilogramsPerKilogram) {
    // w 12.217 g/kg at 1000 hPa is the Bolton dew point 16.85 C (the
    // theta-e case above, inverted).
    std::vector<float> g = {0.012217f, 1000.0f};
    DerivedFieldCall call;
    call.parameter = Word("DWPT");
    call.grids = g;
    call.nx = call.ny = 1;
    ASSERT_EQ(griddata::deriveField(DerivedRoutine::DPTEMP, call), 0);
    EXPECT_NEAR(g[0], 16.85f, 0.02f);
}

TEST(StabilityIndices, TotalsKIndexAndSweat) {
    // T850 20, Td850 15, T500 -10, T700 10, Td700 2 (deg C); winds 30 kt from
    // 200 deg at 850 hPa, 50 kt from 250 deg at 500 hPa (u = -s sin d, v = -s cos d).
    const double k850 = 30.0 / 1.9425, k500 = 50.0 / 1.9425, rad = M_PI / 180.0;
    test::openConstantFile({{"TEMP", " 850", 293.15f},
                            {"DWPT", " 850", 288.16f},
                            {"TEMP", " 700", 283.15f},
                            {"DWPT", " 700", 275.16f},
                            {"TEMP", " 500", 263.15f},
                            {"UGRD", " 850", float(-k850 * std::sin(200 * rad))},
                            {"VGRD", " 850", float(-k850 * std::cos(200 * rad))},
                            {"UGRD", " 500", float(-k500 * std::sin(250 * rad))},
                            {"VGRD", " 500", float(-k500 * std::cos(250 * rad))}});
    struct Case {
        const char* code;
        double value, tol;
    } cases[] = {
        {"TOTL", 55.0, 1e-3},  // 20 + 15 - 2 (-10)
        {"CTOT", 25.0, 1e-3},  // 15 - (-10)
        {"VTOT", 30.0, 1e-3},  // 20 - (-10)
        {"KINX", 37.0, 1e-3},  // (20 + 10) + 15 - (10 - 2)
        // 20 (55 - 49) + 12 x 15 + 2 x 30 + 50 + 125 sin 50 + 25
        {"SWET", 120.0 + 180.0 + 60.0 + 50.0 + 125.0 * std::sin(50 * rad) + 25.0, 0.02},
    };
    for (const auto& c : cases) {
        int32_t st = 0;
        const auto g = gridRequest(c.code, " 300", st);
        EXPECT_EQ(st, 0) << c.code;
        expectAll(g, c.value, c.tol, c.code);
    }
    // The user's level stays.
    EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(" 300"));
    EXPECT_NEAR(120.0 + 180.0 + 60.0 + 50.0 + 125.0 * std::sin(50 * rad) + 25.0, 530.76, 0.005);
}

TEST(StabilityIndices, SweatTermsVanishWhereTheRulesSay) {
    // TT 45: no totals term; 850 hPa wind from 100 deg: no shear term;
    // Td850 below 0 counts as 0.
    struct Case {
        float t8, td8, t5, f8, d8, f5, d5;
        double value;
    } cases[] = {
        {15, 5, -12.5f, 30, 200, 50, 250, 12 * 5 + 60 + 50 + 125 * std::sin(50 * M_PI / 180) + 25},
        {20, 15, -10, 30, 100, 50, 250, 120 + 180 + 60 + 50},
        {20, 15, -10, 30, 200, 0, 360, 120 + 180 + 60},  // calm at 500 hPa
        {20, -3, -20, 20, 200, 40, 190, 20 * (57 - 49) + 40 + 40},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(thermo::sweatIndex(c.t8, c.td8, c.t5, c.f8, c.d8, c.f5, c.d5), c.value, 0.01);
}

TEST(StabilityIndices, AMissingInputFailsTheIndexAndNamesIt) {
    test::openConstantFile({{"TEMP", " 850", 293.15f}, {"DWPT", " 850", 288.16f}});
    int32_t st = 0;
    const auto g = gridRequest("TOTL", " 850", st);
    EXPECT_EQ(st, 301);
    expectAll(g, -7.0, 0.0, "untouched");
}

}  // namespace
}  // namespace kest
