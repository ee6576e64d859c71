// The words that analyse: grid-stack commands on small stacks with values
// worked by hand, operator words inside a set on the evaluator's fixture
// (the map-constant fields, the scratch slots, the potential-vorticity level
// checks, the words of unbuilt parts) and the return to the plan view.
#include "evaluator_fixture.h"

#include <cmath>

#include "app/menu_states.h"
#include "command/stack_commands.h"
#include "command/state.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "maps/state.h"

namespace kest::test {
namespace {

// ---------------------------------------------------------------------------
// Grid-stack commands on a 3 x 3 stack.

constexpr int kN = 3, kP = 9;

struct StackCase {
    const char* word;
    std::vector<std::vector<float>> grids;  // slots 1.. on entry
    int status;                             // 1000 or 1900
    int countAfter;
    std::vector<float> top;  // the top grid afterwards (empty: not checked)
};

std::vector<float> constant(float v) { return std::vector<float>(kP, v); }
std::vector<float> spike() {
    std::vector<float> g(kP, 0.0f);
    g[4] = 9.0f;
    return g;
}

TEST(StackCommands, TableOfWords) {
    // Three passes of (c + 0.25 (l + r + b + t)) / 2 on a spike of 9, the
    // point standing in for a neighbour outside the grid:
    // pass 1 centre 4.5, sides 1.125, corners 0; pass 2 centre 2.8125,
    // sides 1.265625, corners 0.28125; pass 3 as below.
    const std::vector<float> smoothed3{0.52734375f,  1.212890625f, 0.52734375f,  1.212890625f, 2.0390625f,
                                       1.212890625f, 0.52734375f,  1.212890625f, 0.52734375f};
    // One pass at 0.1: centre 9 / 1.4, sides 0.9 / 1.4.
    const std::vector<float> vsmo{0, 0.9f / 1.4f, 0, 0.9f / 1.4f, 9.0f / 1.4f, 0.9f / 1.4f,
                                  0, 0.9f / 1.4f, 0};
    std::vector<float> seven = constant(7.0f);
    seven[0] = 7.007f;
    const StackCase cases[] = {
        {"GMAX", {{2, 3, 4, 5, 6, 7, 2, 3, 4}}, 1000, 1, seven},
        {"GMIN", {{2, 3, 4, 5, 6, 7, 2, 3, 4}}, 1000, 1, {2.002f, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"GSDV", {constant(5.0f)}, 1900, 1, constant(5.0f)},
        {"INV1", {{0.5f, 2, -0.25f, 1, 1, 1, 1, 1, 1}}, 1000, 1, {1, 0.5f, -1, 1, 1, 1, 1, 1, 1}},
        {"SMT3", {spike()}, 1000, 1, smoothed3},
        {"VSMO", {spike(), spike()}, 1000, 2, vsmo},
        {"SSWP", {constant(1.0f)}, 1900, 1, constant(1.0f)},
        {"SSWP", {constant(1.0f), constant(2.0f)}, 1000, 2, constant(1.0f)},
        {"DOTP", {constant(1), constant(0), constant(0), constant(1)}, 1000, 1, constant(0.0f)},
        // Top (1, 0), second (0, 1): v_top u_second - u_top v_second = -1.
        {"CRSP", {constant(0), constant(1), constant(1), constant(0)}, 1000, 1, constant(-1.0f)},
        {"XCMP", {constant(3), constant(4)}, 1000, 1, constant(3.0f)},
        {"YCMP", {constant(3), constant(4)}, 1000, 1, constant(4.0f)},
        {"MAGN", {constant(3), constant(4)}, 1000, 1, constant(5.0f)},
        {"ZERO", {}, 1000, 1, constant(0.0f)},
        {"SAVR", {constant(3), constant(5)}, 1000, 1, constant(4.0f)},
        {"HRLY", {constant(1.0f)}, 1000, 1, constant(3600.0f)},
        {"NONE", {constant(1.0f)}, 0, 1, constant(1.0f)},
    };
    for (const auto& c : cases) {
        std::vector<float> stack(size_t(kP) * 10, -99.0f);
        for (size_t k = 0; k < c.grids.size(); ++k)
            std::copy(c.grids[k].begin(), c.grids[k].end(), stack.begin() + long(k * kP));
        int32_t count = int32_t(c.grids.size()), status = -1;
        GCMDS(stack, kN, kN, count, Word(c.word), status);
        EXPECT_EQ(status, c.status) << c.word;
        EXPECT_EQ(count, c.countAfter) << c.word;
        for (int k = 0; k < kP; ++k)
            EXPECT_NEAR(stack[size_t((count - 1) * kP + k)], c.top[size_t(k)], 1e-5f)
                << c.word << " point " << k;
    }
}

TEST(StackCommands, VsmoSmoothsBothComponentsAndDailyRatesScaleTheTopVector) {
    std::vector<float> stack(size_t(kP) * 10, 0.0f);
    std::copy_n(spike().begin(), kP, stack.begin());
    std::copy_n(spike().begin(), kP, stack.begin() + kP);
    int32_t count = 2, status = 0;
    GCMDS(stack, kN, kN, count, Word("VSMO"), status);
    EXPECT_NEAR(stack[4], 9.0f / 1.4f, 1e-5f);       // u
    EXPECT_NEAR(stack[kP + 4], 9.0f / 1.4f, 1e-5f);  // v

    // Three grids: the top vector (slots 2 and 3) is scaled, slot 1 is not.
    std::fill(stack.begin(), stack.end(), 1.0f);
    count = 3;
    GCMDS(stack, kN, kN, count, Word("DALY"), status);
    EXPECT_EQ(stack[0], 1.0f);
    EXPECT_EQ(stack[kP], 86400.0f);
    EXPECT_EQ(stack[2 * kP], 86400.0f);
}

// ---------------------------------------------------------------------------
// Words inside a set, on the evaluator's fixture.

using Words = EvaluatorTest;

TEST_F(Words, ListEndsTheSetWithoutDrawing) {
    FakeGridFiles files;
    EXPECT_EQ(doit({"HGHT", "LIST", "TEMP"}), 0);
    EXPECT_EQ(files.listings, 1);
    EXPECT_TRUE(scalar.empty());
    EXPECT_TRUE(labels.empty());
}

TEST_F(Words, DdffLeavesOneValuePlotGrid) {
    EXPECT_EQ(doit({"DDFF", "UGRD", "VGRD"}), 0);
    ASSERT_EQ(scalar.size(), 1u);
    EXPECT_EQ(scalar[0].style, "DATB");
    EXPECT_EQ(commandState().evaluator.LastStackCount, 1);
}

TEST_F(Words, MissingMapConstantsFailOrCountAsZero) {
    // The file holds no "DMAP": the vorticity fails with the request's
    // not-found message and never uses what the slot held before.
    fields.mapFn = [](float*, int32_t, Word, int32_t& st) { st = 301; };
    EXPECT_EQ(doit({"RVRT", "UGRD", "VGRD"}), 11);
    EXPECT_TRUE(scalar.empty());
    EXPECT_NE(row(2).find("DMAP  500  12 NOT FOUND"), std::string::npos) << row(2);
    EXPECT_EQ(doit({"GEOS"}), 11);
    // "EDIR" counts as 0 on a latitude/longitude grid, else it fails.
    const Word projection = mapsState().mapProjection.ProjectionCode;
    mapsState().mapProjection.ProjectionCode = Word("LTLN");
    clearCalls();
    EXPECT_EQ(doit({"DRCT", "UGRD", "VGRD"}), 0);
    ASSERT_EQ(scalar.size(), 1u);
    // Walked from the right, VGRD is u and UGRD v: at (1, 1) u = -4.75,
    // v = 10.25, a wind from the south-south-east, 180 - atan(4.75 / 10.25)
    // = 155.137 degrees.
    EXPECT_NEAR(scalar[0].grid[0], 155.137f, 0.01f);
    mapsState().mapProjection.ProjectionCode = Word("NPST");
    EXPECT_EQ(doit({"DRCT", "UGRD", "VGRD"}), 11);
    mapsState().mapProjection.ProjectionCode = projection;
}

TEST_F(Words, ScratchSlotsBeyondTheStackFailTheSet) {
    std::vector<std::string> set{"GEOS"};
    for (int k = 0; k < 16; ++k) set.push_back("TEMP");
    EXPECT_EQ(doit(set), 11);
    EXPECT_TRUE(logged("GRID STACK FULL - GEOS NOT EVALUATED"));
    EXPECT_TRUE(scalar.empty());
}

TEST_F(Words, IsentropicVorticityOnPressureLevelsSaysSoAndGoesOn) {
    EXPECT_EQ(doit({"IPVO", "HGHT"}), 0);
    EXPECT_TRUE(logged("UNABLE TO CALCULATE ISENTROPIC POTENTIAL VORTICITY ON  NON-ISENTROPIC LAYERS"));
    ASSERT_EQ(scalar.size(), 1u);
    EXPECT_EQ(scalar[0].grid, field("HGHT"));
}

// As the first word, "SKEW" takes its whole set: the sounding command
// refuses a set that names no point, and nothing is drawn.
TEST_F(Words, SoundingWordTakesItsWholeSet) {
    clearCalls();
    EXPECT_EQ(doit({"SKEW", "KBOS"}), 3);
    EXPECT_TRUE(logged("SKEW - NO LOCATION INFORMATION ENTERED"));
    EXPECT_TRUE(scalar.empty());
    EXPECT_TRUE(vector.empty());
}

TEST_F(Words, UnansweredConstantPromptFailsTheSet) {
    EXPECT_EQ(doit({"SMLC", "HGHT"}), 11);
    EXPECT_TRUE(logged("NO CONSTANT GIVEN FOR SMLC"));
    EXPECT_TRUE(scalar.empty());
}

// ---------------------------------------------------------------------------
// The return to the plan view.

TEST_F(Words, PlanInPlanViewEndsQuietly) {
    EXPECT_EQ(doit({"PLAN"}), 0);
    EXPECT_TRUE(scalar.empty());
    EXPECT_TRUE(fetches.empty());
}

TEST_F(Words, PlanFromASectionRestoresThePlanLevelAndHourAndTheMenus) {
    auto& sd = mapsState().sectionAndDisplayState;
    sd.CrossSectionMode = 5;
    sd.TimeSectionMode = 4;
    sd.PlanLevelCopy = Word(" 850");
    sd.PlanHourCopy = 24;
    FakeGridFiles files;
    WMenuSetState(40108, kMenuChecked, 0);
    WMenuSetState(40011, kMenuChecked, 0);
    for (int id = 40137; id <= 40142; ++id) WMenuSetState(id, kMenuEnabled, 0);
    EXPECT_EQ(doit({"PLAN"}), 0);
    const auto& fs = griddataState().fieldSelection;
    EXPECT_EQ(fs.CurrentLevelCode, Word(" 850"));
    EXPECT_EQ(fs.ForecastHour, 24);
    EXPECT_EQ(sd.CrossSectionMode, 1);
    EXPECT_EQ(sd.TimeSectionMode, 1);
    EXPECT_EQ(files.planAreas, (std::vector<std::array<float, 3>>{{990.0f, 990.0f, 990.0f}}));
    EXPECT_EQ(WMenuGetState(40108, kMenuChecked), 1);
    EXPECT_EQ(WMenuGetState(40011, kMenuChecked), 1);
    for (int id = 40137; id <= 40142; ++id) EXPECT_EQ(WMenuGetState(id, kMenuEnabled), 1) << id;
    EXPECT_TRUE(scalar.empty());
}

TEST_F(Words, ResolutionWordsSetTheThinningAndAnimationLowersTheOverlay) {
    EXPECT_EQ(doit({"FULG"}), 0);
    EXPECT_EQ(griddataState().subsetControl.ThinFlag, -1);
    EXPECT_EQ(doit({"NRMG"}), 0);
    EXPECT_EQ(griddataState().subsetControl.ThinFlag, 0);
    graphicsState().plotState.OverlayColourIndex = 3;
    EXPECT_EQ(doit({"ANIM"}), 0);
    EXPECT_EQ(graphicsState().plotState.OverlayColourIndex, 2);
}

}  // namespace
}  // namespace kest::test
