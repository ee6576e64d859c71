// Fields on isentropic levels through the field request, on a column whose
// values are worked out by hand: theta 295/300/310/320 K at 1000/850/700/
// 500 hPa, u 5/10/20/30 m/s, mixing ratio 10/8/6/4 g/kg, heights
// 100/1500/3000/5600 m; the ground at 1060 hPa at point (1,1), 1013 hPa
// elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dynamics/vertical_levels.h"
#include "thermo/grid_builders.h"
#include "dynamics_fixtures.h"

namespace kest {
namespace {

using test::constant;
using test::StoredField;
using test::temperatureOf;

struct ColumnLevel {
    const char* code;
    double p, theta, u, w, z;
};
constexpr ColumnLevel kColumn[] = {
    {"1000", 1000, 295, 5, 0.010, 100},
    {" 850", 850, 300, 10, 0.008, 1500},
    {" 700", 700, 310, 20, 0.006, 3000},
    {" 500", 500, 320, 30, 0.004, 5600},
};

std::vector<StoredField> columnFields(bool withHeights = true) {
    std::vector<StoredField> f;
    f.push_back({"PRES", " SFC", 0, [](int i, int j) { return i == 1 && j == 1 ? 1060.0f : 1013.0f; }});
    f.push_back(constant("TEMP", " SFC", temperatureOf(294, 1013)));
    f.push_back(constant("HGHT", " SFC", 50.0f));
    for (const auto& c : kColumn) {
        f.push_back(constant("THTA", c.code, float(c.theta)));
        f.push_back(constant("TEMP", c.code, temperatureOf(c.theta, c.p)));
        f.push_back(constant("UGRD", c.code, float(c.u)));
        f.push_back(constant("VGRD", c.code, float(-c.u)));
        f.push_back(constant("MIXR", c.code, float(c.w)));
        if (withHeights) f.push_back(constant("HGHT", c.code, float(c.z)));
    }
    return f;
}

class IsentropicLevels : public test::DynamicsFile {
  protected:
    void SetUp() override { open(3, 3, columnFields()); }
};

// Every value by hand: on I305 the surface lies half way (in theta) between
// 850 and 700 hPa, so pi = p^kappa is the mean of 850^kappa and 700^kappa:
// p = 772.40 hPa, T = 305 (p/1000)^kappa = 283.31 K; winds and mixing ratio
// are linear in pi, so their means; the Montgomery stream function
// cp T/g + z is about 3127 dam (its two-sided estimate gives 3126.54).
TEST_F(IsentropicLevels, ValuesBetweenTwoLevels) {
    struct Case {
        const char* code;
        const char* level;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        {"PRES", "I305", 772.40, 0.01}, {"TEMP", "I305", 10.146, 0.01},  // deg C through the request
        {"TMPK", "I305", 283.31, 0.01}, {"UGRD", "I305", 15.0, 0.001},   {"VGRD", "I305", -15.0, 0.001},
        {"MIXR", "I305", 0.007, 1e-6},  {"PSYM", "I305", 3126.54, 0.05}, {"HGHT", "I305", 2250.0, 0.5},
        {"PRES", "I315", 594.00, 0.01}, {"UGRD", "I300", 10.0, 0.001},   {"PRES", "I300", 850.0, 0.01},
    };
    for (const auto& c : cases) {
        std::vector<float> g;
        const std::string code = c.code == std::string("TMPK") ? "TEMP" : c.code;
        ASSERT_EQ(request(code.c_str(), c.level, g), 0) << c.code << " " << c.level;
        for (size_t k = 0; k < n(); ++k) {
            const double v = c.code == std::string("TMPK") ? g[k] + 273.16 : g[k];
            ASSERT_NEAR(v, c.expected, c.tolerance) << c.code << " " << c.level << " point " << k;
        }
    }
}

// Below the bottom potential temperature the first layer extrapolates at
// most 10 hPa per kelvin below 1000 hPa (290 K: 1050 hPa), and no surface
// lies below the ground.
TEST_F(IsentropicLevels, BelowTheColumnAtMostTenHectopascalsPerKelvinAndNotUnderground) {
    std::vector<float> g;
    ASSERT_EQ(request("PRES", "I290", g), 0);
    EXPECT_NEAR(g[at(1, 1)], 1050.0, 0.01);
    EXPECT_NEAR(g[at(2, 2)], 1013.0, 0.01);
    EXPECT_NEAR(g[at(3, 1)], 1013.0, 0.01);
}

// A surface outside 220 to 500 K is not found (no grid of zeros).
TEST_F(IsentropicLevels, OutOfRangeIsNotFound) {
    std::vector<float> g;
    EXPECT_EQ(request("PRES", "I550", g), 301);
    EXPECT_TRUE(logged(" NO ISENTROPIC DATA CALCULATED "));
    EXPECT_TRUE(anyRowHas("NOT FOUND - TRY AGAIN"));
    for (float v : g) ASSERT_EQ(v, -7.0f);  // the slot keeps what it held
    int32_t st = 0;
    std::vector<float> out(n(), -7.0f);
    MAKTHT(Word("PRES"), out, 1, "200", 0, nx, ny, st);
    EXPECT_EQ(st, 1);
    for (float v : out) ASSERT_EQ(v, -7.0f);
}

// A surface above the top of every column is missing, not 0 hPa.
TEST_F(IsentropicLevels, SurfaceAboveTheColumnIsMissing) {
    std::vector<float> g;
    ASSERT_EQ(request("PRES", "I400", g), 0);
    for (float v : g) ASSERT_TRUE(core::isMissing(v));
}

// A wind of exactly 0 on the surface is a result like any other: it is not
// overwritten by a later layer.
TEST_F(IsentropicLevels, ZeroWindIsAResult) {
    // Winds 0 at 850 and 700 hPa, 30 at 500 hPa: u on I305 is 0.
    std::vector<StoredField> f = columnFields();
    for (auto& s : f)
        if (std::string(s.param) == "UGRD" &&
            (std::string(s.level) == " 850" || std::string(s.level) == " 700"))
            s.value = [](int, int) { return 0.0f; };
    open(3, 3, f);
    std::vector<float> g;
    ASSERT_EQ(request("UGRD", "I305", g), 0);
    for (float v : g) ASSERT_EQ(v, 0.0f);
}

// A wind missing at the bottom of the column takes the wind of the first
// level above: u on I297 (between 1000 and 850 hPa) is then 850 hPa's 10 m/s.
TEST_F(IsentropicLevels, BottomWindMissingTakesTheLevelAbove) {
    std::vector<StoredField> f;
    for (const auto& s : columnFields())
        if (!(std::string(s.level) == "1000" &&
              (std::string(s.param) == "UGRD" || std::string(s.param) == "VGRD")))
            f.push_back(s);
    open(3, 3, f);
    std::vector<float> g;
    ASSERT_EQ(request("UGRD", "I297", g), 0);
    for (float v : g) ASSERT_NEAR(v, 10.0, 0.001);
}

// Without heights the stream function cannot be had: missing, while the
// pressure is still found.
TEST_F(IsentropicLevels, NoHeightsNoStreamFunction) {
    open(3, 3, columnFields(false));
    std::vector<float> g;
    ASSERT_EQ(request("PSYM", "I305", g), 0);
    for (float v : g) ASSERT_TRUE(core::isMissing(v));
    ASSERT_EQ(request("PRES", "I305", g), 0);
    for (float v : g) ASSERT_NEAR(v, 772.40, 0.01);
}

// The dew point on the surface from its mixing ratio and pressure, and the
// relative humidity from that and its temperature: 7 g/kg at 772.4 hPa is
// a vapour pressure of 772.4 * 0.007 / (0.622 + 0.007) = 8.60 hPa, a dew
// point near 5 deg C; at 10.15 deg C that is about 70 %.
TEST_F(IsentropicLevels, DewPointAndHumidityOnTheSurface) {
    std::vector<float> td, rh;
    ASSERT_EQ(request("DWPT", "I305", td), 0);
    ASSERT_EQ(request("RELH", "I305", rh), 0);
    const double e = 772.40 * 0.007 / (0.62197 + 0.007);
    const double tdHand =
        243.5 * std::log(e / 6.112) / (17.67 - std::log(e / 6.112));  // Bolton (1980) eq. 11
    const double rhHand = 100.0 * e / (6.112 * std::exp(17.67 * 10.15 / (10.15 + 243.5)));
    for (size_t k = 0; k < n(); ++k) {
        ASSERT_NEAR(td[k], tdHand, 0.15);
        ASSERT_NEAR(rh[k], rhHand, 1.5);
    }
}

// Heights on the surface: a boundary-layer level without a stored height
// lies its number of decametres above the ground; a level without a
// temperature between two levels with one takes their mean.
TEST_F(IsentropicLevels, HeightRepairs) {
    struct Case {
        const char* name;
        std::vector<StoredField> fields;
        int theta;
        double expected;
    };
    // B015: ground 200 m, so 350 m; its theta 296 K is the surface asked for.
    std::vector<StoredField> boundary = {constant("PRES", " SFC", 1000.0f),
                                         constant("HGHT", " SFC", 200.0f),
                                         constant("TEMP", " SFC", temperatureOf(295, 1000)),
                                         constant("TEMP", "B015", temperatureOf(296, 985)),
                                         constant("TEMP", " 850", temperatureOf(300, 850)),
                                         constant("HGHT", " 850", 1500.0f),
                                         constant("TEMP", " 700", temperatureOf(310, 700)),
                                         constant("HGHT", " 700", 3000.0f)};
    // 700 hPa without temperature between 850 (286.39 K) and 500 hPa
    // (262.51 K): 274.45 K, theta 303.89 K, so I302 lies at
    // 1500 + 1500 * 2 / 3.8907 = 2271.06 m.
    std::vector<StoredField> gap = {constant("PRES", " SFC", 1000.0f),
                                    constant("TEMP", " 850", temperatureOf(300, 850)),
                                    constant("HGHT", " 850", 1500.0f),
                                    constant("HGHT", " 700", 3000.0f),
                                    constant("TEMP", " 500", temperatureOf(320, 500)),
                                    constant("HGHT", " 500", 5600.0f)};
    const Case cases[] = {{"boundary layer", boundary, 296, 350.0}, {"temperature gap", gap, 302, 2271.06}};
    for (const auto& c : cases) {
        open(3, 3, c.fields);
        std::vector<float> g;
        ASSERT_EQ(request("HGHT", ("I" + std::to_string(c.theta)).c_str(), g), 0) << c.name;
        for (float v : g) ASSERT_NEAR(v, c.expected, 0.3) << c.name;
    }
}

TEST_F(IsentropicLevels, LevelAndDisplayFilesAreKept) {
    griddataState().fieldSelection.CurrentLevelCode = Word(" 850");
    std::vector<float> out(n());
    int32_t st = 0;
    MAKTHT(Word("PRES"), out, 1, "305", 0, nx, ny, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(" 850"));
    std::vector<Word> levels;
    ASSERT_TRUE(griddata::readDisplayLevels(levels));
    EXPECT_EQ(levels.size(), 5u);  // " SFC" and the four pressure levels
}

// The two interpolators on their own.
TEST(IsentropicInterpolators, LinearInTheCoordinateOnlyWhereUnset) {
    const float f1[] = {10, 10, 10}, f2[] = {20, 20, 20}, x1[] = {2, 2, -99}, x2[] = {1, 1, 1},
                xt[] = {1.5, 1.5, 1.5};
    float out[] = {0.0f, 7.0f, 0.0f};
    VINTRP(f1, f2, x1, x2, xt, out, 3);
    EXPECT_FLOAT_EQ(out[0], 15.0f);
    EXPECT_FLOAT_EQ(out[1], 7.0f);  // already set
    EXPECT_FLOAT_EQ(out[2], 0.0f);  // not interpolated in this layer
}

// Montgomery function between two levels with the same theta as the
// surface: M climbs by cp/g dT only, so the estimate is the weighted mean of
// the two levels' values when theta_t equals both.
TEST(IsentropicInterpolators, MontgomeryBetweenLevelsOfTheSameTheta) {
    const float m1[] = {3000}, m2[] = {3100}, p1[] = {800}, p2[] = {700}, pt[] = {775}, th[] = {300};
    float out[] = {0.0f};
    VINTSY(m1, m2, p1, p2, pt, nullptr, th, th, 300.0f, out, 1);
    // d_lo = 25, d_up = 75: (3100 * 25 + 3000 * 75) / 100.
    EXPECT_FLOAT_EQ(out[0], 3025.0f);
}

// The bulk shear over an isentropic layer takes the winds of the surfaces
// from the start (the first level's theta rounded to ten kelvin) to the end
// in steps of 5 K: on the column u = theta - 290 and v = -u, so the shear is
// the difference of theta between the end surfaces times the square root
// of two.
TEST_F(IsentropicLevels, BulkShearOverAnIsentropicLayer) {
    struct Case {
        const char *level1, *level2;
        double expected;
    };
    const Case cases[] = {
        {"I305", "I315", 15.0 * std::sqrt(2.0)},  // surfaces 300, 305, 310, 315 K
        {"I300", "I310", 10.0 * std::sqrt(2.0)},
        {"I296", "I315", 15.0 * std::sqrt(2.0)},  // starts at 300 K
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level1) + " " + c.level2);
        std::vector<float> g(n(), -7.0f);
        ASSERT_EQ(GETSHEAR(Word("BLKS"), g, nx, ny, Word(c.level1), Word(c.level2), 0), 0);
        for (size_t k = 0; k < n(); ++k) ASSERT_NEAR(g[k], c.expected, 1e-3) << k;
    }
}

}  // namespace
}  // namespace kest
