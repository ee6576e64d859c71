// Kit contouring: the level computation, the colour ramp of the fill
// colours and the user colour scheme files, against hand-worked cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "core/log.h"
#include "core/paths.h"
#include "graphics/state.h"
#include "maps/state.h"
#include "planview/colour_scheme.h"
#include "planview/external_words.h"
#include "planview/kit_contours.h"
#include "planview/state.h"
#include "planview_support.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest {
namespace {

const std::string kKitSpecError = " CONTOUR: PLOT NOT DONE DUE TO SPEC ERROR";

// A 31 x 3 grid whose rows run from lo to hi.
std::vector<float> kitRamp(double lo, double hi) {
    return test::analyticGrid(31, 3, [&](double i, double) { return lo + (hi - lo) * (i - 1) / 30.0; });
}

struct Levels {
    std::vector<float> levels;
    float interval = 0.0f;
};
Levels levelsFor(const std::vector<float>& grid, float ci, int nx = 31, int ny = 3) {
    std::vector<float> list(1000, 0.0f);
    float gmin = 0.0f, gmax = 0.0f;
    int32_t count = 0;
    CTOURCALC(grid.data(), nx, ny, list, gmin, gmax, count, ci);
    Levels out;
    out.levels.assign(list.begin(), list.begin() + count);
    out.interval = planviewState().contourControlBlock.TracerInterval;
    return out;
}

std::vector<float> kitSteps(double first, double step, int n) {
    std::vector<float> v;
    for (int k = 0; k < n; ++k) v.push_back(float(first + k * step));
    return v;
}

class KitLevels : public test::PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        test::plotWholeGrid(31, 3);
    }
};

TEST_F(KitLevels, IntervalsFirstLevelsAndLimits) {
    struct Case {
        const char* what;
        double lo, hi;
        float ci;
        float interval;  // 0: not checked
        std::vector<float> levels;
        float lowerLimit = -9.0E31f;
        int override = 0;  // a single level when not 0
    };
    const Case cases[] = {
        {"automatic 5100..5900", 5100, 5900, 0.0f, 100.0f, kitSteps(5200, 100, 7)},
        // 0.13 x 2.6 = 0.338: decade 0.1, multiplier 3 taken as 4; the first
        // level steps up from below by 1.0000358 x 0.4.
        {"range 2.6", 0.0, 2.6, 0.0f, 0.4f, kitSteps(0.40040000, 0.40001432, 6)},
        {"range 7000 takes 500", 1000, 8000, 0.0f, 500.0f, kitSteps(1500, 500, 13)},
        {"range 4000: 520 gives 500", 1000, 5000, 0.0f, 500.0f, kitSteps(1500, 500, 7)},
        {"interval 4 over -36.95..26.07", -36.95, 26.07, 4.0f, 4.0f, kitSteps(-36, 4, 16)},
        {"lower limit 5450", 5100, 5900, 0.0f, 100.0f, kitSteps(5500, 100, 4), 5450.0f},
        {"single level", 5100, 5900, 0.0f, 0.0f, {5500.0f}, -9.0E31f, 5500},
        {"single level below the limits", 5100, 5900, 0.0f, 0.0f, {}, 5600.0f, 5500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& pv = planviewState();
        graphicsState().plotScaleState.ContourLowerLimit = c.lowerLimit;
        pv.contourOverride.Flag = c.override != 0 ? 1 : 0;
        pv.contourOverride.Level = c.override;
        const Levels got = levelsFor(kitRamp(c.lo, c.hi), c.ci);
        if (c.interval != 0.0f) {
            EXPECT_FLOAT_EQ(got.interval, c.interval);
        }
        ASSERT_EQ(got.levels.size(), c.levels.size());
        for (size_t k = 0; k < got.levels.size(); ++k) EXPECT_NEAR(got.levels[k], c.levels[k], 2e-5) << k;
        graphicsState().plotScaleState.ContourLowerLimit = -9.0E31f;
        pv.contourOverride = {};
    }
    EXPECT_EQ(core::logContents().find(kKitSpecError), std::string::npos);
}

TEST_F(KitLevels, RefusedLevelListsDrawNothing) {
    struct Case {
        const char* what;
        double lo, hi;
        float ci;
    };
    const Case cases[] = {
        // 0.3 over a range of 12: 41 levels would be allowed, but the step
        // rounds to 0 for a range of 10 or more.
        {"step rounding to nothing", 0.0, 12.0, 0.3f},
        {"500 levels asked for", 0.0, 500.0, 1.0f},
        {"a negligible step", 1000.0, 1000.5, 1.0E-6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = core::logContents().size();
        const Levels got = levelsFor(kitRamp(c.lo, c.hi), c.ci);
        EXPECT_TRUE(got.levels.empty());
        EXPECT_NE(core::logContents().find(kKitSpecError, before), std::string::npos);
    }
}

TEST_F(KitLevels, PlotAreaStartsInsideThePlanViewOnly) {
    // The plan window starts at column 5: the grid's first corner lies left
    // of the drawing area.
    mapsState().planWindow = PlanWindow{5.0f, 1.0f, 31.0f, 3.0f};
    const auto grid = kitRamp(5100, 5900);
    levelsFor(grid, 0.0f);
    const auto& f = planviewState().kit.PlotAreaFractions;
    EXPECT_EQ(f[0], 0.0f);
    EXPECT_NEAR(f[2], 1.0f + 1.0f / 26.0f - 0.01f, 1e-4);  // column 32 of 5..31, less 0.01
    planview::displayModeChar() = 'X';
    levelsFor(grid, 0.0f);
    EXPECT_NEAR(f[0], -4.0f / 26.0f, 1e-4);
}

// Copies a shipped file of data/USER into the test's installation folder.
void installShipped(const std::string& name) {
    const auto to = core::mapPathExact("USER\\" + name);
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(KEST_SOURCE_DIR) / "data" / "USER" / name, to,
                               std::filesystem::copy_options::overwrite_existing);
}

// Fill colours of n levels from the key colours given.
std::vector<RgbColour> ramped(int n, const std::vector<RgbColour>& keys) {
    auto& cs = settingsState().contourColourSettings;
    for (size_t k = 0; k < keys.size(); ++k) cs.KeyColourTable[k] = keys[k];
    cs.KeyColourCount = int(keys.size());
    std::array<int32_t, 100> r{}, g{}, b{};
    CTOURFILLCOLORINTP(n, r, g, b);
    std::vector<RgbColour> out;
    for (int i = 0; i < n; ++i) out.push_back({r[size_t(i)], g[size_t(i)], b[size_t(i)]});
    return out;
}

void expectColour(const RgbColour& got, const RgbColour& want, const std::string& what) {
    EXPECT_EQ(got.red, want.red) << what;
    EXPECT_EQ(got.green, want.green) << what;
    EXPECT_EQ(got.blue, want.blue) << what;
}

TEST_F(KitLevels, FillColourRamp) {
    const std::vector<RgbColour> four{{0, 0, 0}, {90, 30, 255}, {0, 200, 10}, {255, 255, 255}};
    // 10 levels, 4 keys: blocks of 3, steps of |difference| div 3.
    const auto ten = ramped(10, four);
    const RgbColour want10[10] = {{0, 0, 0},       {30, 10, 85},   {60, 20, 170}, {90, 30, 255},
                                  {60, 86, 174},   {30, 142, 93},  {0, 200, 10},  {85, 218, 91},
                                  {170, 236, 172}, {255, 255, 255}};
    for (int i = 0; i < 10; ++i)
        expectColour(ten[size_t(i)], want10[i], "10 levels, entry " + std::to_string(i + 1));

    // 3 levels, 6 keys: blocks of 2.
    const std::vector<RgbColour> six{{0, 0, 0}, {100, 50, 200}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
    const auto three = ramped(3, six);
    expectColour(three[0], {0, 0, 0}, "3 levels, entry 1");
    expectColour(three[1], {50, 25, 100}, "3 levels, entry 2");
    expectColour(three[2], {100, 50, 200}, "3 levels, entry 3");

    // One key colour paints every level in it.
    for (const auto& c : ramped(5, {{7, 8, 9}})) expectColour(c, {7, 8, 9}, "one key");

    // 16 levels with the shipped default colours: past the block ramp, so
    // spread linearly from the first to the tenth (never black).
    installShipped("KESTCONTFILLDEF.DAT");
    CONTFILLDEFCOLOR();
    ASSERT_EQ(settingsState().contourColourSettings.KeyColourCount, 10);
    std::array<int32_t, 100> r{}, g{}, b{};
    CTOURFILLCOLORINTP(16, r, g, b);
    expectColour({r[1], g[1], b[1]}, {72, 52, 184}, "16 levels, level 2");
    expectColour({r[15], g[15], b[15]}, {150, 20, 30}, "16 levels, level 16");
    for (int i = 0; i < 16; ++i) EXPECT_GT(r[size_t(i)] + g[size_t(i)] + b[size_t(i)], 0) << i;
}

TEST_F(KitLevels, SchemeFiles) {
    // Value lines: "1.0E1" is 1.0 x 10^1; the last exponent decides the labels.
    int e = 0;
    bool x = false;
    EXPECT_DOUBLE_EQ(planview::schemeValue("1.0E1", e, x), 10.0);
    EXPECT_TRUE(x);
    EXPECT_EQ(e, 1);
    EXPECT_DOUBLE_EQ(planview::schemeValue("1.5E3", e, x), 1500.0);
    EXPECT_DOUBLE_EQ(planview::schemeValue("2000.", e, x), 2000.0);
    EXPECT_FALSE(x);
    struct Label {
        double v;
        int m;
        const char* text;
    };
    const Label labels[] = {{10.0, 1, "10.00"},        {-10.0, 0, "-10.00"},       {1000.0, 3, "1.00E+03"},
                            {150000.0, 1, "1.50E+05"}, {-12345.0, 1, "-1.23E+04"}, {5640.0, 0, "5640.00"}};
    for (const Label& l : labels) EXPECT_EQ(planview::keyLabel(l.v, l.m), l.text) << l.v;

    // The shipped three-class example.
    std::vector<std::string> lines;
    installShipped("CFCX.DAT");
    ASSERT_TRUE(planview::readSchemeFile("CFCX", lines));
    auto c = planview::readColourFillScheme(lines);
    EXPECT_TRUE(c.usable);
    EXPECT_EQ(c.fillMode, 3);
    EXPECT_EQ(c.keyCount, 3);
    EXPECT_EQ(c.levels, (std::vector<double>{-10.0, 0.0, 10.0}));
    ASSERT_EQ(c.colours.size(), 3u);
    expectColour(c.colours[0], {0, 0, 255}, "CFCX 1");
    expectColour(c.colours[1], {255, 255, 255}, "CFCX 2");
    expectColour(c.colours[2], {255, 0, 0}, "CFCX 3");
    EXPECT_EQ(c.lastExponent, 1);

    // An early "*": what was read stands, the rest keeps its default.
    planview::GradientScheme g;
    g.start = {1, 2, 3};
    g.end = {4, 5, 6};
    planview::readGradientScheme({"! range", "1.5E3", "*", "9 9 9"}, g);
    EXPECT_DOUBLE_EQ(g.lower, 1500.0);
    EXPECT_DOUBLE_EQ(g.upper, planview::kGridMaximumSentinel);
    expectColour(g.start, {1, 2, 3}, "start kept");

    // Unusable colour-fill schemes.
    struct Bad {
        const char* what;
        std::vector<std::string> lines;
    };
    const Bad bad[] = {
        {"ends before its fill mode", {"! nothing", "*"}},
        {"fill mode 4", {"4", "0", "2", "1.", "!", "0 0 0", "*"}},
        {"mode 3 without key colours", {"3", "0", "0", "1.", "!", "*"}},
    };
    for (const Bad& b : bad) EXPECT_FALSE(planview::readColourFillScheme(b.lines).usable) << b.what;

    // More than 100 levels and 50 colours are cut, with a log line.
    std::vector<std::string> many{"1", "0", "60"};
    for (int k = 0; k < 120; ++k) many.push_back(std::to_string(k) + ".");
    many.push_back("!");
    for (int k = 0; k < 60; ++k) many.push_back("1 2 3");
    many.push_back("*");
    c = planview::readColourFillScheme(many);
    EXPECT_TRUE(c.usable);
    EXPECT_EQ(c.levels.size(), 100u);
    EXPECT_EQ(c.colours.size(), 50u);
    EXPECT_EQ(c.keyCount, 50);
    EXPECT_NE(core::logContents().find("MORE THAN 100 LEVELS"), std::string::npos);

    // A missing file: the log line and the message box.
    const size_t before = core::logContents().size();
    EXPECT_FALSE(planview::readSchemeFile("NONE", lines));
    const std::string log = core::logContents().substr(before);
    EXPECT_NE(log.find("ERROR - CONTOUR CONFIGURATION FILE USER\\NONE.DAT"), std::string::npos);
    EXPECT_NE(log.find("NOT FOUND"), std::string::npos);
    EXPECT_NE(log.find("ERROR - CONTOUR CONFIGURATION FILE NOT FOUND"), std::string::npos);
}

}  // namespace
}  // namespace kest
