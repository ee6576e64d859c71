// The Brunt-Vaisala frequency of a layer of each kind of level, checked
// against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dynamics/brunt_vaisala.h"
#include "dynamics_fixtures.h"
#include "maps/state.h"
#include "settings/state.h"

namespace kest {
namespace {

using test::constant;
using test::StoredField;
using test::temperatureOf;

constexpr double kBvG = 9.80616;

// 850 and 500 hPa at 280 and 260 K (mean 270 K), theta 300 and 320 K (or
// 290 K aloft: an unstable layer); heights 1500 and 5600 m when stored.
std::vector<StoredField> layerFile(bool heights, float thetaAloft) {
    std::vector<StoredField> f = {constant("PRES", " SFC", 1013.0f), constant("TEMP", " 850", 280.0f),
                                  constant("TEMP", " 500", 260.0f), constant("THTA", " 850", 300.0f),
                                  constant("THTA", " 500", thetaAloft)};
    if (heights) {
        f.push_back(constant("HGHT", " 850", 1500.0f));
        f.push_back(constant("HGHT", " 500", 5600.0f));
    }
    return f;
}

// theta 295/300/310/320 K at 1000/850/700/500 hPa, heights 100/1500/2900/
// 5600 m.
std::vector<StoredField> column() {
    std::vector<StoredField> f = {constant("PRES", " SFC", 1013.0f), constant("HGHT", " SFC", 50.0f),
                                  constant("TEMP", " SFC", temperatureOf(294, 1013))};
    const struct {
        const char* code;
        double p, theta, z;
    } levels[] = {{"1000", 1000, 295, 100},
                  {" 850", 850, 300, 1500},
                  {" 700", 700, 310, 2900},
                  {" 500", 500, 320, 5600}};
    for (const auto& l : levels) {
        f.push_back(constant("THTA", l.code, float(l.theta)));
        f.push_back(constant("TEMP", l.code, temperatureOf(l.theta, l.p)));
        f.push_back(constant("HGHT", l.code, float(l.z)));
    }
    return f;
}

class BruntVaisala : public test::DynamicsFile {
  protected:
    std::vector<float> bvf(int mode, const char* l1, const char* l2, int32_t* status = nullptr) {
        auto& fs = griddataState().fieldSelection;
        fs.LayerLevels = {Word(l1), Word(l2)};
        std::vector<float> grids(3 * n(), -7.0f);
        int32_t st = 0;
        CALCBVF(grids, nx, ny, mode, 2, 1, st);
        if (status) *status = st;
        for (size_t k = 0; k < n(); ++k) EXPECT_EQ(grids[k], -7.0f);  // only grid K is written
        return std::vector<float>(grids.begin() + long(n()), grids.begin() + long(2 * n()));
    }
};

// N^2 = g (theta_upper - theta_lower) / (dz theta_mean):
//   heights stored: dz = 4100 m, N^2 = g 20 / (4100 * 310);
//   no heights: hypsometric dz = 29.271399 * 270 * 350 / 675 = 4098.0 m;
//   isentropic I300/I310: p 850 and 700 hPa, dz = (150/775) 0.775^kappa
//     29.271399 * 305 = 1606.59 m, dtheta 10 K, theta mean 305 K;
//   height H030/H050: dz 2000 m, theta 310.370 and 317.778 K (linear in
//     height between 700 and 500 hPa); with the feet setting dz = 609.6 m
//     and theta 297.909 and 300.174 K.
// Each layer gives the same whichever level comes first.
TEST_F(BruntVaisala, SquareOfTheFrequencyByLayerKind) {
    struct Case {
        const char* name;
        std::vector<StoredField> file;
        const char *l1, *l2;
        bool feet;
        double n2;
    };
    const Case cases[] = {
        {"heights", layerFile(true, 320), " 850", " 500", false, kBvG * 20 / (4100.0 * 310)},
        {"hypsometric", layerFile(false, 320), " 850", " 500", false, kBvG * 20 / (4097.9959 * 310)},
        {"isentropic", column(), "I300", "I310", false, kBvG * 10 / (1606.589 * 305)},
        {"height levels", column(), "H030", "H050", false,
         kBvG * (317.77778 - 310.37037) / (2000.0 * 0.5 * (317.77778 + 310.37037))},
        {"height levels in feet", column(), "H030", "H050", true,
         kBvG * (300.17422 - 297.90941) / (609.6 * 0.5 * (300.17422 + 297.90941))},
    };
    for (const auto& c : cases) {
        open(3, 3, c.file);
        settingsState().settingsStore.FeetUnitsFlag = c.feet;
        for (bool swapped : {false, true}) {
            const auto r = swapped ? bvf(1, c.l2, c.l1) : bvf(1, c.l1, c.l2);
            for (float v : r) ASSERT_NEAR(v / c.n2, 1.0, 2e-4) << c.name << (swapped ? " swapped" : "");
        }
        const auto q = bvf(2, c.l1, c.l2), period = bvf(3, c.l1, c.l2);
        for (size_t k = 0; k < n(); ++k) {
            ASSERT_NEAR(q[k] / std::sqrt(c.n2), 1.0, 2e-4) << c.name;
            ASSERT_NEAR(period[k] / (6.2831855 / std::sqrt(c.n2)), 1.0, 2e-4) << c.name;
        }
    }
}

// Potential temperature falling with height: N^2 is negative, and there
// is no frequency or period.
TEST_F(BruntVaisala, UnstableLayer) {
    open(3, 3, layerFile(false, 290));
    for (bool swapped : {false, true}) {
        const auto r = swapped ? bvf(1, " 500", " 850") : bvf(1, " 850", " 500");
        for (float v : r) ASSERT_NEAR(v, kBvG * -10 / (4097.9959 * 295), 1e-8);
    }
    for (int mode : {2, 3})
        for (float v : bvf(mode, " 850", " 500")) ASSERT_TRUE(core::isMissing(v)) << mode;
}

// Layers that cannot be measured: two kinds of level, a section level
// without a level above it, no depth.
TEST_F(BruntVaisala, LayersWithoutAValue) {
    open(3, 3, column());
    for (float v : bvf(1, "I300", " 500")) ASSERT_TRUE(core::isMissing(v));
    EXPECT_TRUE(logged("JOINS LEVELS OF TWO KINDS"));
    for (float v : bvf(1, "H030", "H030")) ASSERT_TRUE(core::isMissing(v));
    EXPECT_TRUE(logged("HAVE NO DEPTH OR NO MEAN POTENTIAL TEMPERATURE"));

    auto& sd = mapsState().sectionAndDisplayState;
    sd.CrossSectionMode = 2;
    griddataState().sectionLevelList.levels = {Word(" 850"), Word(" 500")};
    std::vector<float> grids(2 * n(), -7.0f);
    int32_t st = 0;
    CALCBVF(grids, nx, ny, 1, 2, 2, st);
    for (size_t k = n(); k < 2 * n(); ++k) ASSERT_TRUE(core::isMissing(grids[k]));
    EXPECT_TRUE(logged("SECTION LEVEL 3 IS NOT IN THE SECTION'S LEVEL LIST"));
    // The first pair of the list is a layer.
    CALCBVF(grids, nx, ny, 1, 2, 1, st);
    EXPECT_NEAR(grids[n()] / (kBvG * 20 / (4100.0 * 310)), 1.0, 2e-4);
    sd.CrossSectionMode = 1;
}

TEST_F(BruntVaisala, FieldSelectionIsKept) {
    open(3, 3, column());
    auto& fs = griddataState().fieldSelection;
    fs.CurrentLevelCode = Word(" 700");
    fs.LevelMode = 3;
    bvf(1, " 850", " 500");
    EXPECT_EQ(fs.CurrentLevelCode, Word(" 700"));
    EXPECT_EQ(fs.LevelMode, 3);
    EXPECT_EQ(fs.LayerLevels[0], Word(" 850"));
    EXPECT_EQ(fs.LayerLevels[1], Word(" 500"));
}

}  // namespace
}  // namespace kest
