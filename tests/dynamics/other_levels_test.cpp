// Fields on constant-height, sigma and hybrid levels through the field
// request, on columns whose values are worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/textio.h"
#include "dynamics/vertical_levels.h"
#include "dynamics_fixtures.h"
#include "settings/state.h"

namespace kest {
namespace {

using test::constant;
using test::StoredField;
using test::temperatureOf;

// theta 295/300/310/320 K at 1000/850/700/500 hPa with heights
// 100/1500/3000/5600 m; temperatures (K) T = theta (p/1000)^kappa.
std::vector<StoredField> pressureColumn(bool groundHeights) {
    std::vector<StoredField> f;
    f.push_back({"PRES", " SFC", 0, [](int i, int j) { return i == 1 && j == 1 ? 1060.0f : 1013.0f; }});
    if (groundHeights)
        f.push_back({"HGHT", " SFC", 0, [](int i, int j) { return i == 3 && j == 3 ? 6000.0f : 50.0f; }});
    const struct {
        const char* code;
        double p, theta, z;
    } levels[] = {{"1000", 1000, 295, 100},
                  {" 850", 850, 300, 1500},
                  {" 700", 700, 310, 3000},
                  {" 500", 500, 320, 5600}};
    for (const auto& l : levels) {
        f.push_back(constant("TEMP", l.code, temperatureOf(l.theta, l.p)));
        f.push_back(constant("HGHT", l.code, float(l.z)));
        f.push_back(constant("UGRD", l.code, float(l.theta - 290)));
    }
    return f;
}

class ConstantLevels : public test::DynamicsFile {};

// Linear in height between the two levels around the height:
//   H050 (5000 m) between 700 (3000 m, 271.27 K) and 500 hPa (5600 m):
//     266.536 K; missing where the ground (6000 m) is above it;
//   with the feet setting H050 is 5000 ft, between 850 (4920 ft) and
//     700 hPa (9840 ft): 286.284 K;
//   without a ground height the ground is the first level's height, so
//     H010 (1000 m) lies between 1000 (100 m) and 850 hPa: 289.464 K.
TEST_F(ConstantLevels, HeightLevels) {
    struct Case {
        const char* name;
        bool groundHeights, feet;
        const char *code, *level;
        double expected;
    };
    const Case cases[] = {
        {"temperature", true, false, "TEMP", "H050", 266.536 - 273.16},
        {"wind", true, false, "UGRD", "H050", 20.0 + 10.0 * 2000.0 / 2600.0},
        {"feet", true, true, "TEMP", "H050", 286.284 - 273.16},
        {"no ground height", false, false, "TEMP", "H010", 289.464 - 273.16},
    };
    for (const auto& c : cases) {
        open(3, 3, pressureColumn(c.groundHeights));
        settingsState().settingsStore.FeetUnitsFlag = c.feet;
        std::vector<float> g;
        ASSERT_EQ(request(c.code, c.level, g), 0) << c.name;
        for (size_t k = 0; k < n(); ++k) {
            if (c.groundHeights && k == at(3, 3)) {
                EXPECT_TRUE(core::isMissing(g[k])) << c.name << ": below the ground";
                continue;
            }
            ASSERT_NEAR(g[k], c.expected, 0.01) << c.name << " point " << k;
        }
    }
}

// A height equal to a level's height is never bracketed; the pressure is
// the levels' pressures interpolated in height (546.15 hPa at 5000 m).
TEST_F(ConstantLevels, HeightOfALevelExactlyIsMissing) {
    open(3, 3, pressureColumn(true));
    std::vector<float> g;
    ASSERT_EQ(request("TEMP", "H015", g), 0);
    for (float v : g) ASSERT_TRUE(core::isMissing(v));
    std::vector<float> p(n());
    int32_t st = 0;
    GETCONSTHGHT(Word("PRES"), p, 1, nx, ny, Word("H050"), 0, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(p[at(1, 1)], 700.0 - 200.0 * 2000.0 / 2600.0, 0.01);
    EXPECT_TRUE(core::isMissing(p[at(3, 3)]));
}

// Sigma is 1000 p / p_sfc: S982 lies at 0.982 p_sfc, between 1000 hPa
// (sigma 987.17 over a ground at 1013 hPa) and 850 hPa (839.09), so the
// temperature there is 294.6995 K; over the ground at 1060 hPa 1000 hPa is
// at sigma 943.4, below 982: no value between the ground and the lowest
// level.
TEST_F(ConstantLevels, SigmaLevels) {
    open(3, 3, pressureColumn(true));
    std::vector<float> t, p(n());
    ASSERT_EQ(request("TEMP", "S982", t), 0);
    int32_t st = 0;
    GETCONSTSIGMA(Word("PRES"), p, 1, nx, ny, Word("S982"), 0, st);
    ASSERT_EQ(st, 0);
    for (size_t k = 0; k < n(); ++k) {
        if (k == at(1, 1)) {
            EXPECT_TRUE(core::isMissing(t[k]));
            EXPECT_TRUE(core::isMissing(p[k]));
            continue;
        }
        ASSERT_NEAR(t[k], 294.6995 - 273.16, 0.01);
        ASSERT_NEAR(p[k], 0.982 * 1013.0, 0.01);  // where the request puts "PRES S982"
    }
    std::vector<float> ps;
    ASSERT_EQ(request("PRES", "S982", ps), 0);
    EXPECT_NEAR(ps[at(2, 2)], p[at(2, 2)], 0.01);
}

TEST_F(ConstantLevels, SigmaWithoutSurfacePressureFails) {
    auto f = pressureColumn(true);
    f.erase(f.begin());
    open(3, 3, f);
    std::vector<float> g(n(), -7.0f);
    int32_t st = 0;
    GETCONSTSIGMA(Word("TEMP"), g, 1, nx, ny, Word("S982"), 0, st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(logged("NO SURFACE PRESSURE FOUND...UNABLE TO CALCULATE "));
    for (float v : g) ASSERT_EQ(v, -7.0f);
}

// The hybrid column: Y001 ... Y005 at 1000/900/800/700/600 hPa (940 hPa at
// point (1,1)), THTV 300 ... 308 K, MIXR 0.010 ... 0.002, HGHT
// 100/1000/1950/2950/4050 m, UGRD 1 ... 5 m/s.
std::vector<StoredField> hybridColumn() {
    std::vector<StoredField> f;
    f.push_back(constant("PRES", " SFC", 1010.0f));
    for (int l = 1; l <= 5; ++l) {
        static const char* const codes[] = {"Y001", "Y002", "Y003", "Y004", "Y005"};
        const char* c = codes[l - 1];
        const float p = 1100.0f - 100.0f * float(l);
        if (l == 1)
            f.push_back({"PRES", c, 0, [](int i, int j) { return i == 1 && j == 1 ? 940.0f : 1000.0f; }});
        else
            f.push_back(constant("PRES", c, p));
        f.push_back(constant("THTV", c, 298.0f + 2.0f * float(l)));
        f.push_back(constant("MIXR", c, 0.012f - 0.002f * float(l)));
        const float z[] = {100, 1000, 1950, 2950, 4050};
        f.push_back(constant("HGHT", c, z[l - 1]));
        f.push_back(constant("UGRD", c, float(l)));
    }
    return f;
}

class HybridLevels : public test::DynamicsFile {
  protected:
    void SetUp() override { open(3, 3, hybridColumn()); }
};

// At 850 hPa, half way between Y002 and Y003: height 1475 m, wind 2.5 m/s,
// theta_v 303 K and mixing ratio 7 g/kg, so Tv = 303 * 0.85^0.285714 =
// 289.252 K and T = Tv / (1 + 0.6078 q), q = w / (1 + w): 288.04 K; the
// relative humidity of 7 g/kg at Tv and 850 hPa (Bolton's saturation vapour
// pressure) is 51.9 %.
TEST_F(HybridLevels, PressureLevelsFromHybridLevels) {
    struct Case {
        const char* code;
        double expected, tolerance;
    };
    const Case cases[] = {{"HGHT", 1475.0, 0.1},
                          {"UGRD", 2.5, 0.001},
                          {"TEMP", 288.04 - 273.16, 0.15},
                          {"RELH", 51.9, 1.5},
                          {"SPFH", 0.007 / 1.007, 0.0007}};
    for (const auto& c : cases) {
        std::vector<float> g;
        ASSERT_EQ(request(c.code, " 850", g), 0) << c.code;
        for (float v : g) ASSERT_NEAR(v, c.expected, c.tolerance) << c.code;
        EXPECT_EQ(row(5), "INTERPOLATING FROM HYBRID-B LEVEL FOR " + std::string(c.code));
    }
}

// Below the lowest hybrid level there is no value; a partly underground
// field is still delivered.
TEST_F(HybridLevels, BelowTheLowestLevelIsMissing) {
    std::vector<float> g;
    ASSERT_EQ(request("UGRD", "1050", g), 0);
    for (float v : g) ASSERT_TRUE(core::isMissing(v));
    ASSERT_EQ(request("UGRD", " 950", g), 0);
    EXPECT_TRUE(core::isMissing(g[at(1, 1)]));
    EXPECT_NEAR(g[at(2, 1)], 1.5, 0.001);
}

// Other level kinds are not pressure levels.
TEST_F(HybridLevels, OtherLevelKindsAreNotBuiltHere) {
    for (const char* level : {"H050", "S982", "I300", "B015"}) {
        std::vector<float> g(n(), -7.0f);
        int32_t st = 0;
        HYBRIDB2PRES(Word("UGRD"), g, nx, ny, Word(level), 0, st);
        EXPECT_EQ(st, 301) << level;
        for (float v : g) ASSERT_EQ(v, -7.0f);
    }
    // A stored hybrid level is read as it stands.
    std::vector<float> g;
    ASSERT_EQ(request("UGRD", "Y003", g), 0);
    for (float v : g) ASSERT_EQ(v, 3.0f);
}

// The conversion from the virtual temperature: T F(T) = Tv with the
// moisture of the relative humidity, which is taken at Tv and so gives a
// little less vapour than the mixing ratio (T within half a kelvin of
// Tv / (1 + 0.6078 w / (1 + w))).
TEST(VirtualTemperature, ConvertsBackToTheTemperature) {
    struct Case {
        float tv, w, p;
    };
    for (const Case c :
         {Case{300.0f, 0.015f, 1000.0f}, Case{289.25f, 0.007f, 850.0f}, Case{250.0f, 0.0002f, 500.0f}}) {
        float t = 0, q = 0, rh = 0;
        TV2TQ(c.tv, c.w, c.p, t, q, rh);
        EXPECT_NEAR(t * (1.0 + 0.6078 * q), c.tv, 0.02) << c.tv;
        EXPECT_LT(t, c.tv);
        EXPECT_NEAR(t, c.tv / (1.0 + 0.6078 * c.w / (1.0 + c.w)), 0.5) << c.tv;
    }
}

// The builders read the level list of the file in use, at the current hour:
// one that is missing (a fresh installation folder) or left by another file
// (here the list of a file with levels " SFC", " 850" and " 500") is written
// afresh for the open file before it is read.
class LevelList : public test::DynamicsFile {};

TEST_F(LevelList, TheBuildersUseTheOpenFilesOwnList) {
    struct Case {
        const char* name;
        bool hybrid;
        const char *code, *level;
        double expected;  // at point (2, 2)
    };
    const Case cases[] = {
        {"height level", false, "TEMP", "H050", 266.536 - 273.16},
        {"sigma level", false, "TEMP", "S982", 294.6995 - 273.16},
        {"pressure level of a hybrid file", true, "HGHT", " 850", 1475.0},
    };
    for (const auto& c : cases) {
        for (bool stale : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (stale ? ", a stale list" : ", no list"));
            open(3, 3, c.hybrid ? hybridColumn() : pressureColumn(true));
            const auto list = test::scratchDir() / "CURRLEV.DSP";
            std::filesystem::remove(list);
            if (stale) {
                ASSERT_TRUE(core::writeFileAtomic(list, " SFC 850 500"));
            }
            std::vector<float> g;
            ASSERT_EQ(request(c.code, c.level, g), 0);
            EXPECT_NEAR(g[at(2, 2)], c.expected, 0.15);
        }
    }
}

}  // namespace
}  // namespace kest
