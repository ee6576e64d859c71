// The command-set evaluator: fetches onto the stack, the scalar and vector
// displays, failures, overlays, reused stacks, setting-word statuses, number
// arguments, operator expansion, section passes, ensembles and the limits of
// the stack.
#include "evaluator_fixture.h"
#include "griddata/state.h"
#include "maps/state.h"

#include <cmath>
#include <cstring>

#include "core/grid.h"

#include "command/alias.h"
#include "graphics/state.h"
#include "output/state.h"

namespace kest::test {
namespace {

using Eval = EvaluatorTest;

TEST_F(Eval, ParameterWordFillsSlotOneAndReachesTheScalarDisplay) {
    EXPECT_EQ(run("HGHT"), 0);
    EXPECT_EQ(fetches, (std::vector<Fetch>{{"HGHT", " 500", 12}}));
    EXPECT_EQ(commandState().gridStack.SlotLabels[0], Word("HGHT"));
    ASSERT_EQ(scalar.size(), 1u);
    EXPECT_EQ(scalar[0].grid, field("HGHT"));
    EXPECT_EQ(scalar[0].nx, 3);
    EXPECT_EQ(scalar[0].ny, 3);
    EXPECT_EQ(scalar[0].style, "MXN ");
    EXPECT_EQ(scalar[0].extrema, "    ");
    EXPECT_EQ(scalar[0].mode, 'M');
    EXPECT_TRUE(vector.empty());
    EXPECT_EQ(labels, (std::vector<bool>{true}));
    // The display changed the values it drew; the stack holds them as fetched.
    EXPECT_EQ(slotValues(1), field("HGHT"));
    EXPECT_EQ(commandState().evaluator.LastStackCount, 1);
}

TEST_F(Eval, TwoGridsReachTheVectorDisplayWithHemisphereMarks) {
    EXPECT_EQ(run("UGRD VGRD"), 0);
    // Walked from the right: VGRD is slot 1, UGRD slot 2.
    EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"VGRD", "UGRD"}));
    const auto& labels20 = commandState().gridStack.SlotLabels;
    EXPECT_EQ(labels20[0], Word("VGRD"));
    EXPECT_EQ(labels20[1], Word("UGRD"));
    EXPECT_TRUE(scalar.empty());
    ASSERT_EQ(vector.size(), 1u);
    const auto& c = vector[0];
    EXPECT_EQ(c.mode, 'M');
    EXPECT_EQ(c.u, field("VGRD"));
    const auto v = field("UGRD");
    for (int j = 1; j <= NY; ++j)
        for (int i = 1; i <= NX; ++i) {
            const size_t k = size_t((j - 1) * NX + (i - 1));
            EXPECT_EQ(c.lat[k], fixtureLatitude(j));
            // Bit 0 of the value tells the hemisphere: set in the south.
            uint32_t bits;
            std::memcpy(&bits, &c.v[k], 4);
            EXPECT_EQ(bits & 1u, fixtureLatitude(j) < 0 ? 1u : 0u) << i << "," << j;
            EXPECT_NEAR(c.v[k], v[k], 1e-4f);
        }
    // Both grids hold their fetched values again.
    EXPECT_EQ(slotValues(1), field("VGRD"));
    EXPECT_EQ(slotValues(2), field("UGRD"));
    EXPECT_EQ(labels.size(), 1u);
}

TEST_F(Eval, ThreeGridsDrawNothingButKeepTheirLabelLines) {
    EXPECT_EQ(run("HGHT TEMP RELH"), 0);
    EXPECT_EQ(fetchedCodes().size(), 3u);
    EXPECT_TRUE(scalar.empty());
    EXPECT_TRUE(vector.empty());
    EXPECT_EQ(labels.size(), 1u);
    EXPECT_EQ(commandState().evaluator.LastStackCount, 3);
}

TEST_F(Eval, FailedFetchStopsTheSetAndTheRestOfTheLine) {
    EXPECT_EQ(run("HGHT NONE TEMP"), 11);
    EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"TEMP", "NONE"}));
    EXPECT_TRUE(scalar.empty());
    EXPECT_TRUE(labels.empty());
    EXPECT_EQ(commandState().evaluator.LastStackCount, 0);

    // Sets run last first; the failed one skips those to its left.
    clearCalls();
    EXPECT_EQ(run("HGHT&NONE"), 11);
    EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"NONE"}));
    EXPECT_TRUE(scalar.empty());
}

TEST_F(Eval, BlankSetAndLabelOnlySetEndWithoutDrawing) {
    EXPECT_EQ(doit({"    ", "    "}), 0);
    EXPECT_EQ(doit({"LTM2"}), 0);
    EXPECT_TRUE(fetches.empty());
    EXPECT_TRUE(scalar.empty());
    EXPECT_TRUE(labels.empty());
    EXPECT_EQ(outputState().labelState.requestCount, 1);
}

TEST_F(Eval, OverlaysDrawInTheNextColourAndAFailureTakesTheStepBack) {
    auto overlay = [] { return graphicsState().plotState.OverlayColourIndex; };
    run("HGHT");
    run("TEMP&");
    run("DWPT&");
    ASSERT_EQ(scalar.size(), 3u);
    EXPECT_EQ(scalar[0].overlay, 0);
    EXPECT_EQ(scalar[1].overlay, 1);
    EXPECT_EQ(scalar[2].overlay, 2);
    EXPECT_EQ(run("NONE&"), 11);
    EXPECT_EQ(overlay(), 2);
    run("RELH");
    EXPECT_EQ(scalar.back().overlay, 0);

    // An inner "&": the words to its right are drawn and the stack emptied,
    // then the words to its left are drawn over them.
    clearCalls();
    EXPECT_EQ(doit({"HGHT&", "TEMP"}), 0);
    ASSERT_EQ(scalar.size(), 2u);
    EXPECT_EQ(scalar[0].grid, field("TEMP"));
    EXPECT_EQ(scalar[0].overlay, 0);
    EXPECT_EQ(scalar[1].grid, field("HGHT"));
    EXPECT_EQ(scalar[1].overlay, 1);
    EXPECT_EQ(labels.size(), 2u);
    EXPECT_EQ(slotValues(1), field("HGHT"));  // the second drawing began at slot 1
}

TEST_F(Eval, LastAndLstBringBackTheStack) {
    run("UGRD VGRD");
    clearCalls();
    EXPECT_EQ(run("LAST"), 0);
    EXPECT_TRUE(fetches.empty());
    ASSERT_EQ(vector.size(), 1u);
    EXPECT_EQ(vector[0].u, field("VGRD"));
    EXPECT_TRUE(outputState().labelInputs.lastGridUsed);

    // "LST1" takes slot 1 as it stands, "LST2" slots 1 and 2.
    clearCalls();
    run("TEMP");
    run("LST2");
    ASSERT_EQ(vector.size(), 1u);
    EXPECT_EQ(vector[0].u, field("TEMP"));
    EXPECT_EQ(vector[0].v.size(), 9u);
    EXPECT_NEAR(vector[0].v[4], field("UGRD")[4], 1e-4f);
    run("LST1");
    ASSERT_EQ(scalar.size(), 2u);
    EXPECT_EQ(scalar[1].grid, field("TEMP"));
    EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"TEMP"}));

    // Inside a macro slots of earlier sets are refused.
    clearCalls();
    EXPECT_EQ(doit({"LST1"}, 1), 11);
    EXPECT_EQ(core::trimRight(row(1)), "NO DATA FOR CNTR/VCTR");
    EXPECT_TRUE(scalar.empty());
    // After a failed set there is nothing to bring back.
    EXPECT_EQ(run("LAST"), 11);
    EXPECT_TRUE(scalar.empty());
}

TEST_F(Eval, ContHandsTheStackToTheNextSet) {
    EXPECT_EQ(doit({"CONT", "HGHT"}), 11);
    EXPECT_TRUE(scalar.empty());
    EXPECT_EQ(commandState().gridStack.GridStackCount, 1);
    // The next set's word walk starts from an empty stack again.
    EXPECT_EQ(doit({"TEMP"}), 0);
    EXPECT_EQ(commandState().gridStack.GridStackCount, 0);
    ASSERT_EQ(scalar.size(), 1u);
    EXPECT_EQ(scalar[0].grid, field("TEMP"));
}

TEST_F(Eval, SettingWordStatusesDecideTheSet) {
    // A setting word as the whole set: nothing is drawn and the setting
    // holds for the next set.
    EXPECT_EQ(run("CIN5"), 0);
    EXPECT_TRUE(fetches.empty());
    EXPECT_TRUE(labels.empty());
    EXPECT_EQ(graphicsState().plotState.ContourInterval, 5.0f);

    EXPECT_EQ(run("CIN4 HGHT"), 0);
    EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"HGHT"}));
    EXPECT_EQ(scalar.size(), 1u);
    // The interval held for that one set only.
    EXPECT_EQ(graphicsState().plotState.ContourInterval, 0.0f);

    // A setting word that ends its set ("BKWT"): the words to its right
    // were evaluated, nothing is drawn, and the overlay step is taken back.
    clearCalls();
    graphicsState().plotState.OverlayColourIndex = 2;
    EXPECT_EQ(run("BKWT HGHT&"), 0);
    EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"HGHT"}));
    EXPECT_TRUE(scalar.empty());
    EXPECT_TRUE(labels.empty());
    EXPECT_EQ(graphicsState().plotState.OverlayColourIndex, 2);  // back to its value at entry
}

TEST_F(Eval, TimeOperatorEvaluatesItsOperandAtBothHours) {
    auto& fs = griddataState().fieldSelection;
    fs.HourPair = {6, 12};
    run("TMDF HGHT");
    // "TMDF" "HGHT" becomes "TMDF" "HGHT" "FHR2" "HGHT" "FHR1": HGHT at the
    // first hour, again at the second, and the difference of the two, which
    // the stack words take with both grids on the stack.
    ASSERT_GE(fetches.size(), 2u);
    EXPECT_EQ(std::vector<Fetch>(fetches.begin(), fetches.begin() + 2),
              (std::vector<Fetch>{{"HGHT", " 500", 6}, {"HGHT", " 500", 12}}));
    // The fake serves the same grid at both hours: the difference is 0.
    ASSERT_EQ(scalar.size(), 1u);
    EXPECT_EQ(scalar[0].grid, std::vector<float>(NX * NY, 0.0f));
    EXPECT_TRUE(logged(" WRITE COMMAND SET"));
    EXPECT_TRUE(logged(" TMDF HGHT FHR2 HGHT FHR1 "));
}

TEST_F(Eval, NumberArgumentsStandRightOfTheirOperators) {
    struct Case {
        std::vector<std::string> set;
        float factor, offset;  // the drawn grid is HGHT * factor + offset
    };
    const Case cases[] = {
        {{"SMLC", "2", "HGHT"}, 2.0f, 0.0f},  {{"SDVC", "2", "HGHT"}, 0.5f, 0.0f},
        {{"SDVC", "0", "HGHT"}, 0.0f, 0.0f},  {{"SADC", "12.5", "HGHT"}, 1.0f, 12.5f},
        {{"SSBC", "-3", "HGHT"}, 1.0f, 3.0f},
    };
    const auto h = field("HGHT");
    for (const auto& c : cases) {
        clearCalls();
        EXPECT_EQ(doit(c.set), 0);
        ASSERT_EQ(scalar.size(), 1u);
        for (size_t k = 0; k < h.size(); ++k)
            EXPECT_NEAR(scalar[0].grid[k], h[k] * c.factor + c.offset, 1e-3f) << c.set[0] << " " << c.set[1];
        EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"HGHT"}));
    }
    // Plot limits: an exact 0 stays 0, others are nudged inwards.
    // The limits hold for one set: read them while the display draws.
    float lower = 1, upper = 1;
    display.scalarFn = [&](float*, int, int, float, float, Word, Word, int, char) {
        lower = graphicsState().plotScaleState.ContourLowerLimit;
        upper = graphicsState().plotScaleState.ContourUpperLimit;
    };
    doit({"GRTN", "0", "LSTN", "5", "HGHT"});
    EXPECT_EQ(lower, 0.0f);
    EXPECT_FLOAT_EQ(upper, 4.99999f);
    EXPECT_EQ(graphicsState().plotScaleState.ContourLowerLimit, -9.0e31f);
    doit({"GRTN", "5", "HGHT"});
    EXPECT_FLOAT_EQ(lower, 5.00001f);

    // A constant asked for in the command bar: only its first four
    // characters are read.
    clearCalls();
    display.scalarFn = [&](float* g, int, int, float, float, Word, Word, int, char) {
        scalar.push_back({std::vector<float>(g, g + 9), 3, 3, "", "", 'M', 0});
    };
    bar.push_back({platform::BarEvent::Go, "12.345"});
    EXPECT_EQ(doit({"SADC", "HGHT"}), 0);
    ASSERT_EQ(scalar.size(), 1u);
    EXPECT_NEAR(scalar[0].grid[0], h[0] + 12.3f, 1e-3f);
    EXPECT_TRUE(logged("MSG 1: S/VADC - INPUT CONSTANT TO ADD ->"));
    // Too few grids for a two-grid operator fails without a message.
    EXPECT_EQ(doit({"VMLC", "2", "HGHT"}), 11);
}

TEST_F(Eval, DisplayWordsReachTheDisplay) {
    doit({"DATA", "MAXS", "HGHT"});
    ASSERT_EQ(scalar.size(), 1u);
    EXPECT_EQ(scalar[0].style, "DATA");
    EXPECT_EQ(scalar[0].extrema, "MAXS");
    doit({"NLBL", "HGHT"});
    EXPECT_EQ(labels, (std::vector<bool>{true, false}));
    // The style holds for one set.
    doit({"HGHT"});
    EXPECT_EQ(scalar.back().style, "MXN ");
}

TEST_F(Eval, StationPlotGoesOverAFreshMapWithoutLabelLines) {
    // The station words ask for the station plot and push a placeholder
    // grid so that the drawing runs; until they are built, the field source
    // of the test answers "STID" that way.
    const auto fetch = fields.fetchFn;
    fields.fetchFn = [fetch](Word code, std::span<float> s, int32_t x, int32_t y, int32_t& fetchStatus) {
        if (code != Word("STID")) return fetch(code, s, x, y, fetchStatus);
        commandState().evaluator.StationRequest[0] = 1;
        fetchStatus = 0;
    };
    int maps = 0, stations = 0;
    display.mapFn = [&] { ++maps; };
    display.stationIdsFn = [&](int32_t, int32_t, int32_t) { ++stations; };
    EXPECT_EQ(run("STID"), 0);
    EXPECT_EQ(maps, 1);
    EXPECT_EQ(stations, 1);
    EXPECT_EQ(graphicsState().plotState.PlotCount, 1);
    EXPECT_TRUE(labels.empty());
    EXPECT_TRUE(scalar.empty());
    // Over the previous picture: no new map.
    EXPECT_EQ(run("STID&"), 0);
    EXPECT_EQ(maps, 1);
    EXPECT_EQ(stations, 2);
    EXPECT_EQ(graphicsState().plotState.PlotCount, 2);
}

TEST_F(Eval, CrossSectionEvaluatesTheSetOncePerLevel) {
    auto& sd = mapsState().sectionAndDisplayState;
    sd.CrossSectionMode = 3;
    griddataState().sectionLevelList.levels = {Word(" 850"), Word(" 700"), Word(" 500")};
    sd.SectionColumns = 4;
    sd.SectionRows = 3;
    sd.PlanLevelCopy = Word(" 300");
    sd.PlanHourCopy = 24;
    std::vector<std::pair<int, int>> interpolated;
    display.sectionColumnFn = [&](const float* g, int32_t, int32_t, int32_t column, int32_t level,
                                  float* out) {
        interpolated.push_back({column, level});
        for (int c = 1; c <= 4; ++c) out[(level - 1) * 4 + (c - 1)] = g[0];
    };
    // The field is missing at 700: that level pass ends, the others go on.
    fixed["HGHT"] = field("HGHT");
    const auto originalFetch = fields.fetchFn;
    fields.fetchFn = [&](Word code, std::span<float> s, int32_t x, int32_t y, int32_t& fetchStatus) {
        originalFetch(code, s, x, y, fetchStatus);
        if (griddataState().fieldSelection.CurrentLevelCode == Word(" 700")) fetchStatus = 301;
    };
    EXPECT_EQ(doit({"HGHT"}), 0);
    EXPECT_EQ(fetches,
              (std::vector<Fetch>{{"HGHT", " 850", 12}, {"HGHT", " 700", 12}, {"HGHT", " 500", 12}}));
    EXPECT_EQ(interpolated, (std::vector<std::pair<int, int>>{{1, 1}, {1, 3}}));
    ASSERT_EQ(scalar.size(), 1u);
    EXPECT_EQ(scalar[0].mode, 'X');
    EXPECT_EQ(scalar[0].nx, 4);
    EXPECT_EQ(scalar[0].ny, 3);
    EXPECT_EQ(scalar[0].grid[0], field("HGHT")[0]);
    EXPECT_TRUE(core::isMissing(scalar[0].grid[4]));  // the level that failed
    // The plan view's level and hour come back after the set.
    EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(" 300"));
    EXPECT_EQ(griddataState().fieldSelection.ForecastHour, 24);
}

// Runs one member of an ensemble line: the member's field is the fixture
// field plus offset.
int ensembleMember(EvaluatorTest& t, EnsembleAccumulators& acc, int mode, int members, bool last,
                   float offset) {
    auto& p = commandState().processor;
    p.EnsembleActiveFlag = -1;
    p.EnsembleLastMemberFlag = last ? -1 : 0;
    p.EnsembleMemberCount = members;
    p.EnsembleMode = mode;
    auto g = EvaluatorTest::NX * EvaluatorTest::NY;
    std::vector<float> f(size_t(g), 100.0f + offset);
    f[4] = kMissing;  // missing in every member
    t.fixedGrid("ENSF", f);
    CommandSet set;
    set.words[0] = Word("ENSF");
    set.count = 1;
    CommandLineWords line;
    line.words[0] = set.words[0];
    return DOIT(set, line, t.stackRef(), EvaluatorTest::NX, EvaluatorTest::NY, acc, 0);
}

TEST_F(Eval, EnsembleStatisticsOverMembers) {
    struct Case {
        int mode;
        std::vector<float> offsets;
        float expected;
    };
    // Members 1, 2 and 6 (plus 100): mean 103, sample variance
    // ((-2)^2 + (-1)^2 + 3^2) / 2 = 7.
    const Case cases[] = {{1, {1, 2, 6}, 103.0f}, {2, {1, 2, 6}, 7.0f}, {3, {1, 2, 6}, std::sqrt(7.0f)}};
    for (const auto& c : cases) {
        clearCalls();
        EnsembleAccumulators acc;
        for (auto& a : acc.grids) a.assign(NX * NY, 0.0f);
        const int n = int(c.offsets.size());
        for (int m = 0; m < n; ++m) {
            const int st = ensembleMember(*this, acc, c.mode, n, m == n - 1, c.offsets[size_t(m)]);
            EXPECT_EQ(st, m == n - 1 ? 0 : 11) << "mode " << c.mode << " member " << m;
        }
        ASSERT_EQ(scalar.size(), 1u) << "members are collected, only the last draws";
        EXPECT_NEAR(scalar[0].grid[0], c.expected, 2e-3f) << "mode " << c.mode;
        EXPECT_TRUE(core::isMissing(scalar[0].grid[4]));
        for (const auto& a : acc.grids) EXPECT_EQ(a[0], 0.0f);  // ready for the next line
    }
    // The variance of a single member is not defined: a missing field.
    clearCalls();
    EnsembleAccumulators acc;
    for (auto& a : acc.grids) a.assign(NX * NY, 0.0f);
    EXPECT_EQ(ensembleMember(*this, acc, 2, 1, true, 5.0f), 0);
    ASSERT_EQ(scalar.size(), 1u);
    for (float v : scalar[0].grid) EXPECT_TRUE(core::isMissing(v));
}

TEST_F(Eval, StackSlotsLabelsAndSetWordsNeverOverflow) {
    // Room for two grids only.
    stack.assign(NX * NY * 2 + 4, 0.0f);
    EXPECT_EQ(doit({"HGHT", "TEMP", "RELH"}), 11);
    EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"RELH", "TEMP"}));
    EXPECT_EQ(core::trimRight(row(1)), "GRID STACK FULL - HGHT NOT EVALUATED");
    EXPECT_TRUE(scalar.empty());

    // Twenty labels: a 21st grid is refused.
    stack.assign(NX * NY * 40, 0.0f);
    clearCalls();
    std::vector<std::string> many(21, "TEMP");
    EXPECT_EQ(doit(many), 11);
    EXPECT_EQ(fetches.size(), 20u);
    EXPECT_EQ(core::trimRight(row(1)), "GRID STACK FULL - TEMP NOT EVALUATED");

    // An operand expansion that would not fit the set's 150 words.
    clearCalls();
    std::vector<std::string> longSet{"TMDF"};
    for (int k = 0; k < 80; ++k) longSet.push_back("HGHT");
    EXPECT_EQ(doit(longSet), 11);
    EXPECT_TRUE(fetches.empty());
    EXPECT_EQ(core::trimRight(row(1)), "COMMAND SET TOO LONG FOR TMDF");
}

TEST_F(Eval, DumpWritesTheTopGridToGridsOut) {
    auto& fs = griddataState().fieldSelection;
    fs.LayerLevels = {Word(" 850"), Word(" 500")};
    fs.HourPair = {6, 12};
    // Numbers that show the format: signs, zero, exponents, rounding, a
    // missing value.
    fixed["DMPV"] = {123.45f, -0.5f, 0.0f, 5000.0f, 0.001f, -273.16f, kMissing, 1.0f, -12345.6f};
    EXPECT_EQ(run("DUMP DMPV"), 0);
    // The hour-difference mode puts both hours on the third line.
    EXPECT_EQ(run("DUMP DMPV TDIF"), 0);
    EXPECT_EQ(scalar.size(), 2u);
    EXPECT_EQ(readText(scratchDir() / "GRIDS.OUT"), readText(fixtureDir() / "command" / "GRIDS.OUT"));
    // The request is cleared by the dump: the next drawing writes nothing.
    run("DMPV");
    EXPECT_EQ(readText(scratchDir() / "GRIDS.OUT"), readText(fixtureDir() / "command" / "GRIDS.OUT"));

    // A new run begins the file again.
    griddataState().gridDump.begun = false;
    run("DUMP DMPV");
    std::vector<std::string> lines;
    core::readLines(scratchDir() / "GRIDS.OUT", lines);
    EXPECT_EQ(lines.size(), 6u);
}

TEST_F(Eval, MacroRunsLineByLineAndLoopRunsWithoutPauses) {
    writeText("MACROS/TWO.CMD", "HGHT\nTEMP&\n");
    EXPECT_EQ(run("TWO."), 0);
    EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"HGHT", "TEMP"}));
    ASSERT_EQ(scalar.size(), 2u);
    EXPECT_EQ(scalar[1].overlay, 1);
    EXPECT_EQ(barRequests, 1);  // the pause between the two lines

    clearCalls();
    barRequests = 0;
    writeText("MACROS/LPS.CMD", "LOOP\nHGHT\nTEMP\nRELH\nENDL\n");
    EXPECT_EQ(run("LPS."), 0);
    EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"HGHT", "TEMP", "RELH"}));
    EXPECT_EQ(scalar.size(), 3u);
    EXPECT_EQ(barRequests, 0);
}

TEST_F(Eval, AliasesFromBothFilesExpandInsideASet) {
    // Columns 1-4 the alias, 5 a delimiter, then word and delimiter pairs.
    writeText("DATA/ALIAS.DAT", "WIND UGRD VGRD\nZ500 HGHT\n");
    writeText("USER/ALIAS.USR", "PAIR Z500&TEMP\nZ500 RELH\n");
    EXPECT_EQ(run("WIND"), 0);
    EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"VGRD", "UGRD"}));
    EXPECT_EQ(vector.size(), 1u);
    // A user alias holding a shipped one; the shipped definition of Z500
    // comes first. The "&" inside the replacement draws TEMP, then HGHT over it.
    clearCalls();
    EXPECT_EQ(run("PAIR"), 0);
    EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"TEMP", "HGHT"}));
    ASSERT_EQ(scalar.size(), 2u);
    EXPECT_EQ(scalar[1].overlay, 1);
}

}  // namespace
}  // namespace kest::test
