// The setting words: the evaluation contract (statuses and words consumed),
// field selection with the write-back of the working level and hour, and the
// contour, style and display choices the later displays read.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "app/state.h"
#include "command/setting_words.h"
#include "command/state.h"
#include "common/command_fakes.h"
#include "core/grid.h"
#include "core/log.h"
#include "maps/state.h"
#include "messages/state.h"
#include "output/state.h"
#include "planview/state.h"
#include "setting_words_support.h"

#include <algorithm>
#include <filesystem>
#include "command/state.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "settings/state.h"
#include "thermo/state.h"

namespace kest {
namespace {

using test::SettingWordsTest;
using Set = std::vector<std::string>;

FieldSelection& sel() { return griddataState().fieldSelection; }

// ---------------------------------------------------------------------------
// Field selection: one call for the word at `index`, from level " 500",
// hour 0, no grid on the stack unless `grids` says so.
struct SelectionCase {
    Set set;
    int index;
    int grids;
    int status;
    int consumed;
    const char* level;  // CurrentLevelCode afterwards
    int hour;           // ForecastHour afterwards
};

TEST_F(SettingWordsTest, LevelAndHourWordsTable) {
    const SelectionCase cases[] = {
        // "SLVL" and its level: alone the set is complete; behind other words
        // the level is consumed.
        {{"SLVL", "500 "}, 2, 0, 999, 0, " 500", 0},
        {{"SLVL", " 850"}, 2, 1, 1000, 1, " 850", 0},
        {{"HGHT", "SLVL", "850 "}, 3, 0, 1000, 1, " 850", 0},
        {{"HGHT", "SLVL", "i300"}, 3, 0, 1000, 1, "I300", 0},
        {{"HGHT", "SLVL", "0000"}, 3, 0, 1000, 1, " SFC", 0},
        // Level words on their own.
        {{"0000"}, 1, 0, 1000, 0, " SFC", 0},
        {{"HGHT", " 850"}, 2, 0, 1000, 0, " 850", 0},
        {{"1000"}, 1, 0, 1000, 0, "1000", 0},
        {{"0850"}, 1, 0, 1000, 0, "0850", 0},
        {{"  12"}, 1, 0, 1000, 0, "  12", 0},  // a plain number is a level, not an hour
        {{"I300"}, 1, 0, 1000, 0, "I300", 0},
        {{"S982"}, 1, 0, 1000, 0, "S982", 0},
        {{"B015"}, 1, 0, 1000, 0, "B015", 0},
        {{"H050"}, 1, 0, 1000, 0, "H050", 0},
        {{"Y010"}, 1, 0, 1000, 0, "Y010", 0},
        {{"  2M"}, 1, 0, 1000, 0, "  2M", 0},
        {{" 10M"}, 1, 0, 1000, 0, " 10M", 0},
        {{" 30Z"}, 1, 0, 1000, 0, " 30Z", 0},
        {{" SFC"}, 1, 0, 1000, 0, " SFC", 0},
        {{"TROP"}, 1, 0, 1000, 0, "TROP", 0},  // named in GRIB\GRIBLEVL.DAT
        {{" MSL"}, 1, 0, 1000, 0, " MSL", 0},
        // "F" first or second is never a numeric level.
        {{"F500"}, 1, 0, 1000, 0, " 500", 500},
        {{"0F50"}, 1, 0, 0, 0, " 500", 0},
        {{"HGHT"}, 1, 0, 0, 0, " 500", 0},
        {{" 12 "}, 1, 0, 0, 0, " 500", 0},  // neither a level nor an hour word
        // Hour words.
        {{"F012"}, 1, 0, 1000, 0, " 500", 12},
        {{"HGHT", "F048"}, 2, 0, 1000, 0, " 500", 48},
        {{"ANAL"}, 1, 0, 1000, 0, " 500", -1},
        {{"GES6"}, 1, 0, 1000, 0, " 500", -6},
        // "SFHR"/"FHOR" and an hour; a word that is no hour goes on.
        {{"SFHR", "  12"}, 2, 0, 999, 0, " 500", 12},
        {{"HGHT", "SFHR", "F024"}, 3, 0, 1000, 1, " 500", 24},
        {{"HGHT", "FHOR", "  36"}, 3, 0, 1000, 1, " 500", 36},
        {{"SFHR", "HGHT"}, 2, 0, 0, 0, " 500", 0},
        {{"SFHR", " 850"}, 2, 0, 999, 0, " 500", 850},  // a number after SFHR is an hour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.set) + " word " + std::to_string(c.index));
        sel().CurrentLevelCode = Word(" 500");
        sel().ForecastHour = 0;
        EXPECT_EQ(call(c.set, c.index, c.grids), c.status);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_EQ(sel().CurrentLevelCode.str(), c.level);
        EXPECT_EQ(sel().ForecastHour, c.hour);
    }
}

TEST_F(SettingWordsTest, LayerAndHourPairArguments) {
    struct Case {
        Set set;
        int index, grids, status, consumed;
        const char* first;
        const char* second;
        int h1, h2;
    };
    const Case cases[] = {
        {{"SLYR", "1000", " 500"}, 3, 0, 999, 0, "1000", " 500", 0, 0},
        {{"HGHT", "SLYR", "1000", "500 "}, 4, 0, 1000, 2, "1000", " 500", 0, 0},
        {{"HGHT", "LAYR", "0000", "850 "}, 4, 0, 1000, 2, " SFC", " 850", 0, 0},
        {{"SLYR", "1000", " 500"}, 3, 1, 1000, 2, "1000", " 500", 0, 0},
        {{"SFHS", "F012", "F024"}, 3, 0, 999, 0, "    ", "    ", 12, 24},
        {{"HGHT", "FHRS", "   0", "  24"}, 4, 0, 1000, 2, "    ", "    ", 0, 24},
        // Two words that are not both hours: not taken.
        {{"HGHT", "SFHS", "TEMP", "  24"}, 4, 0, 1000, 0, "    ", "    ", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.set));
        sel().LayerLevels = {Word(), Word()};
        sel().HourPair = {0, 0};
        sel().LevelMode = 3;
        EXPECT_EQ(call(c.set, c.index, c.grids), c.status);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_EQ(sel().LayerLevels[0].str(), c.first);
        EXPECT_EQ(sel().LayerLevels[1].str(), c.second);
        EXPECT_EQ(sel().HourPair[0], c.h1);
        EXPECT_EQ(sel().HourPair[1], c.h2);
        EXPECT_EQ(sel().LevelMode, 3);  // the layer words leave the level mode
    }
}

TEST_F(SettingWordsTest, LevelAndHourModes) {
    const std::pair<const char*, int> levelModes[] = {{"LVL1", 1}, {"LYR1", 1}, {"LVL2", 2},
                                                      {"LYR2", 2}, {"LAVE", 3}, {"LDIF", 4},
                                                      {"LSUM", 5}, {"LADD", 5}, {"LEVL", 0}};
    for (const auto& [word, mode] : levelModes) {
        sel().LevelMode = 7;
        EXPECT_EQ(call({word}, 1), 1000) << word;
        EXPECT_EQ(sel().LevelMode, mode) << word;
    }
    const std::pair<const char*, int> hourModes[] = {{"FHR1", 1}, {"FHR2", 2}, {"TAVE", 3},
                                                     {"TDIF", 4}, {"TTND", 5}, {"TTOT", 6}};
    for (const auto& [word, mode] : hourModes) {
        sel().HourMode = 0;
        EXPECT_EQ(call({word}, 1), 1000) << word;
        EXPECT_EQ(sel().HourMode, mode) << word;
    }
    // Choosing a single level or hour returns its mode to the plain one.
    sel().LevelMode = 3;
    sel().HourMode = 4;
    call({"SLVL", " 700"}, 2);
    EXPECT_EQ(sel().LevelMode, 0);
    EXPECT_EQ(sel().HourMode, 4);
    call({"F024"}, 1);
    EXPECT_EQ(sel().HourMode, 0);
}

TEST_F(SettingWordsTest, WalkedSetsGiveTheRequestsOfTheirFields) {
    // Layer mean of heights, and a temperature difference of two hours: the
    // arguments stand right of their keywords and are met first.
    auto r = walk({"HGHT", "SLYR", "1000", " 500", "LAVE"});
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].param, "HGHT");
    EXPECT_EQ(r.requests[0].layer[0], Word("1000"));
    EXPECT_EQ(r.requests[0].layer[1], Word(" 500"));
    EXPECT_EQ(r.requests[0].levelMode, 3);

    r = walk({"TEMP", "SFHS", "F012", "F024", "TDIF"});
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].hourMode, 4);
    EXPECT_EQ(r.requests[0].pair, (std::array<int16_t, 2>{12, 24}));

    // A level and an hour as a set of their own end it quietly and hold for
    // the next set.
    r = walk({"SLVL", " 850", "F048"});
    EXPECT_TRUE(r.requests.empty());
    EXPECT_EQ(sel().CurrentLevelCode, Word(" 850"));
    EXPECT_EQ(sel().ForecastHour, 48);
    r = walk({"HGHT"});
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].level, Word(" 850"));
    EXPECT_EQ(r.requests[0].hour, 48);
}

TEST_F(SettingWordsTest, HourArgumentRewritesTheLevelAndHourLists) {
    const auto hours = test::scratchDir() / "CURRTIM.DSP";
    std::filesystem::remove(hours);
    call({"HGHT", "SFHR", "F012"}, 3);
    EXPECT_TRUE(std::filesystem::exists(hours));
    std::filesystem::remove(hours);
    call({"F024"}, 1);  // an hour word alone does not
    call({"HGHT", "SLVL", " 850"}, 3);
    EXPECT_FALSE(std::filesystem::exists(hours));
}

TEST_F(SettingWordsTest, SavedLevelAndLayerComeBack) {
    call({" 850"}, 1);
    call({"SVLV"}, 1);
    call({" 300"}, 1);
    EXPECT_EQ(call({"RSLV"}, 1), 1000);
    EXPECT_EQ(sel().CurrentLevelCode, Word(" 850"));

    sel().LayerLevels = {Word("1000"), Word(" 700")};
    call({"SVLY"}, 1);
    call({"SLYR", " 500", " 200"}, 3);
    EXPECT_EQ(call({"RSLY"}, 1), 1000);
    EXPECT_EQ(sel().LayerLevels[0], Word("1000"));
    EXPECT_EQ(sel().LayerLevels[1], Word(" 700"));
}

TEST_F(SettingWordsTest, RestoringBeforeSavingKeepsTheLevel) {
    EXPECT_EQ(call({"RSLV"}, 1), 1000);
    EXPECT_EQ(sel().CurrentLevelCode, Word(" 500"));
    sel().LayerLevels = {Word("1000"), Word(" 700")};
    call({"RSLY"}, 1);
    EXPECT_EQ(sel().LayerLevels[0], Word("1000"));
}

// ---------------------------------------------------------------------------
// Write-back of the working level and hour.

TEST_F(SettingWordsTest, WriteBackOutsideAndInsideSections) {
    auto& sd = mapsState().sectionAndDisplayState;
    auto& initial = griddataState().initialSpecs;
    initial.forecastHour = 77;

    // Not a setting word: nothing is written back.
    EXPECT_EQ(call({"HGHT"}, 1), 0);
    EXPECT_EQ(initial.forecastHour, 77);

    // Plan view: the field selection and the plan-view copies.
    call({"F012"}, 1);
    EXPECT_EQ(sel().ForecastHour, 12);
    EXPECT_EQ(sd.PlanHourCopy, 12);
    EXPECT_EQ(sd.PlanLevelCopy, Word(" 500"));
    EXPECT_EQ(initial.forecastHour, 12);

    // Time section: an hour word changes the plan-view copy only.
    sd.TimeSectionMode = 5;
    call({"F036"}, 1);
    EXPECT_EQ(sd.PlanHourCopy, 36);
    EXPECT_EQ(sel().ForecastHour, 12);
    call({" 850"}, 1);
    EXPECT_EQ(sd.PlanLevelCopy, Word(" 850"));
    EXPECT_EQ(sel().CurrentLevelCode, Word(" 500"));

    // Cross section: the hour is written, the level is not.
    sd.TimeSectionMode = 1;
    sd.CrossSectionMode = 12;
    call({" 300"}, 1);
    EXPECT_EQ(sd.PlanLevelCopy, Word(" 300"));
    call({"F024"}, 1);
    EXPECT_EQ(sel().CurrentLevelCode, Word(" 500"));
    // A word that sets no level leaves the plan view's level alone: the
    // section's own level is not the plan view's.
    EXPECT_EQ(sd.PlanLevelCopy, Word(" 300"));
    EXPECT_EQ(sel().ForecastHour, 24);

    // Time section: a word that sets no hour leaves the plan view's hour,
    // whatever hour the section's pass stands at.
    sd.CrossSectionMode = 1;
    sd.TimeSectionMode = 5;
    sd.PlanHourCopy = 0;
    sel().ForecastHour = 96;
    call({" 850"}, 1);
    EXPECT_EQ(sd.PlanHourCopy, 0);
}

// ---------------------------------------------------------------------------
// Prompts answered in the command bar.

TEST_F(SettingWordsTest, PromptsTakeTheirAnswerFromTheCommandBar) {
    answers = {" 700"};
    EXPECT_EQ(call({"SLVL"}, 1), 999);
    EXPECT_EQ(sel().CurrentLevelCode, Word(" 700"));
    EXPECT_EQ(row(1), " INPUT DESIRED LEVEL (4 CHARACTERS-RIGHT JUSTIFIED):");
    EXPECT_EQ(row(2), std::string(52, ' ') + "____");

    answers = {"0000"};
    call({"SLVL"}, 1);
    EXPECT_EQ(sel().CurrentLevelCode, Word(" SFC"));

    answers = {"1000  500"};
    EXPECT_EQ(call({"SLYR"}, 1), 999);
    EXPECT_EQ(sel().LayerLevels[0], Word("1000"));
    EXPECT_EQ(sel().LayerLevels[1], Word(" 500"));

    answers = {"  24"};
    EXPECT_EQ(call({"SFHR"}, 1), 1000);
    EXPECT_EQ(sel().ForecastHour, 24);

    answers = {"12"};  // "FHOR" asks wherever it stands
    EXPECT_EQ(call({"HGHT", "FHOR"}, 2), 1000);
    EXPECT_EQ(sel().ForecastHour, 12);

    answers = {""};  // an empty answer is hour 0
    call({"SFHR"}, 1);
    EXPECT_EQ(sel().ForecastHour, 0);

    answers = {"012 024"};
    EXPECT_EQ(call({"SFHS"}, 1), 1000);
    EXPECT_EQ(sel().HourPair, (std::array<int16_t, 2>{12, 24}));
    answers = {"0x6 036"};  // a field that does not read is hour 0
    call({"HGHT", "FHRS"}, 2);
    EXPECT_EQ(sel().HourPair, (std::array<int16_t, 2>{0, 36}));
}

// ---------------------------------------------------------------------------
// The level-name file.

TEST_F(SettingWordsTest, MissingLevelNameFileIsReportedOnceAndWordsStillWork) {
    std::filesystem::remove(test::scratchDir() / "GRIB" / "GRIBLEVL.DAT");
    EXPECT_EQ(call({" 850"}, 1), 1000);  // the first setting word of the run is evaluated
    EXPECT_EQ(sel().CurrentLevelCode, Word(" 850"));
    EXPECT_NE(row(3).find("GRIBLEVL.DAT"), std::string::npos);
    messagesState().messageArea.rows.clear();
    EXPECT_EQ(call({" 700"}, 1), 1000);
    EXPECT_TRUE(row(3).empty());
    // Without the list the named levels are not known.
    EXPECT_EQ(call({"TROP"}, 1), 0);
}

TEST_F(SettingWordsTest, LevelNamesComeFromColumnsFiveToEight) {
    test::writeText("GRIB/GRIBLEVL.DAT", "   7TROP\n\n  99\nxxxxPV2U\n");
    EXPECT_EQ(call({"PV2U"}, 1), 1000);
    EXPECT_EQ(sel().CurrentLevelCode, Word("PV2U"));
    EXPECT_EQ(call({"TROP"}, 1), 1000);
    // Short lines give no name: a blank word is no level.
    EXPECT_EQ(call({"HGHT", "    "}, 2), 0);
}

// ---------------------------------------------------------------------------
// Contour interval and plot limits.

TEST_F(SettingWordsTest, ContourIntervalAndLimitWordsTable) {
    struct Case {
        const char* word;
        char family;  // 'C' interval, 'G' lower, 'L' upper
        double value;
    };
    const Case cases[] = {
        {"CINX", 'C', 0.0},
        {"GTXX", 'G', -9.0e31},
        {"LTXX", 'L', 9.0e31},
        {"CI+2", 'C', 100.0},
        {"CI.5", 'C', 0.5},
        {"CIN5", 'C', 5.0},
        {"C100", 'C', 100.0},
        {"C5+3", 'C', 5000.0},
        {"CI-1", 'C', 0.1},
        {"CI25", 'C', 25.0},
        {"L-50", 'L', -50.0},
        {"G250", 'G', 250.0},
        {"GT+1", 'G', 10.0},
        {"LTN3", 'L', 3.0},
        {"G-10", 'G', -10.0},
        {"C5-1", 'C', 0.5},
        {"CI+X", 'C', 0.0},
        // A negative interval is kept as written: the level choice takes its
        // size as the guess of an automatic interval.
        {"C-25", 'C', -25.0},
        // Without a number a minus keeps the family's default (no limit), not its negative.
        {"G-XX", 'G', -9.0e31},
    };
    auto& plot = graphicsState().plotState;
    auto& scale = graphicsState().plotScaleState;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        plot.ContourInterval = 7.0f;
        scale.ContourLowerLimit = -9.0e31f;
        scale.ContourUpperLimit = 9.0e31f;
        EXPECT_EQ(call({c.word}, 1), 1000);
        const float got = c.family == 'C'   ? plot.ContourInterval
                          : c.family == 'G' ? scale.ContourLowerLimit
                                            : scale.ContourUpperLimit;
        EXPECT_FLOAT_EQ(got, float(c.value));
    }
    // Words that cannot be drawn as written are refused (the set fails,
    // saying why) and change nothing: a point after one digit gave no value
    // at all, and limits with no value between them drew nothing.
    struct Refused {
        std::vector<const char*> words;
        const char* said;
    };
    const Refused refused[] = {
        {{"C0.5"}, " C0.5 REFUSED: AN INTERVAL WITH A POINT IS WRITTEN CI.n (CI.5 FOR 0.5)"},
        {{"G1.5"}, " G1.5 REFUSED: A LIMIT WITH A POINT IS WRITTEN GT.n (GT.5 FOR 0.5)"},
        {{"L200", "G300"}, " G300 REFUSED: NO VALUE LIES BETWEEN LOWER LIMIT 300 AND UPPER LIMIT 200"},
        {{"G300", "L300"}, " L300 REFUSED: NO VALUE LIES BETWEEN LOWER LIMIT 300 AND UPPER LIMIT 300"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.said);
        plot.ContourInterval = 7.0f;
        scale.ContourLowerLimit = -9.0e31f;
        scale.ContourUpperLimit = 9.0e31f;
        for (size_t k = 0; k + 1 < r.words.size(); ++k) ASSERT_EQ(call({r.words[k]}, 1), 1000);
        EXPECT_EQ(call({r.words.back()}, 1), 900);
        EXPECT_EQ(row(2), r.said);
        EXPECT_FLOAT_EQ(plot.ContourInterval, 7.0f);
        EXPECT_LT(scale.ContourLowerLimit, scale.ContourUpperLimit);
    }
}

TEST_F(SettingWordsTest, ContourWordsThatAreNoSettings) {
    auto& plot = graphicsState().plotState;
    plot.ContourInterval = 7.0f;
    EXPECT_EQ(call({"CINH"}, 1), 0);  // the convective-inhibition parameter
    EXPECT_EQ(call({"CAPE"}, 1), 0);
    EXPECT_EQ(call({"GUST"}, 1), 0);
    EXPECT_FLOAT_EQ(plot.ContourInterval, 7.0f);

    griddataState().flags.EnsembleProbabilityFlag = true;
    EXPECT_EQ(call({"CINX"}, 1), 0);
    EXPECT_EQ(call({"C100"}, 1), 0);
    EXPECT_FLOAT_EQ(plot.ContourInterval, 7.0f);
}

TEST_F(SettingWordsTest, ContourIntervalFromTheData) {
    const int n = nx * ny;
    auto& plot = graphicsState().plotState;

    // Slot k holds 100 k: the first value the range line is handed names
    // its slot.
    for (int k = 1; k <= 3; ++k)
        std::fill(stack.begin() + (k - 1) * n, stack.begin() + std::min<int>(k * n, int(stack.size())),
                  100.0f * k);
    markLog();
    // Nothing on the stack: refused with a message, nothing read.
    plot.ContourInterval = 7.0f;
    EXPECT_EQ(call({"CINT"}, 1, 0), 1000);
    EXPECT_EQ(minMaxLine(), "");
    EXPECT_EQ(barRequests, 0);
    EXPECT_NE(row(3).find("CINT"), std::string::npos);
    EXPECT_FLOAT_EQ(plot.ContourInterval, 7.0f);

    // One or three grids: the range of the top grid is shown, then asked.
    EXPECT_EQ(call({"CINT", "HGHT"}, 1, 1), 1000);
    EXPECT_EQ(minMaxLine(), "ARRAY MIN/MAX = 100 100");
    EXPECT_EQ(barRequests, 1);
    call({"CINT"}, 1, 3);
    EXPECT_EQ(minMaxLine(), "ARRAY MIN/MAX = 300 300");

    // A vector: (3, 4) everywhere but one missing point gives speed 5 in the
    // slot above, the missing point stays missing, the interval is 0.51 x 5.
    // (With a plot on the screen the prompt, left unanswered, keeps it.)
    graphicsState().plotState.PlotCount = 1;
    for (int k = 0; k < n; ++k) {
        stack[size_t(k)] = 3.0f;
        stack[size_t(n + k)] = -4.0f;
    }
    stack[size_t(n + 4)] = kMissing;
    EXPECT_EQ(call({"CINT"}, 1, 2), 1000);
    EXPECT_EQ(minMaxLine(), "ARRAY MIN/MAX = 5 5");  // the speed grid, its missing point left out
    for (int k = 0; k < n; ++k) {
        if (k == 4)
            EXPECT_TRUE(core::isMissing(stack[size_t(2 * n + k)]));
        else
            EXPECT_FLOAT_EQ(stack[size_t(2 * n + k)], 5.0f);
    }
    EXPECT_FLOAT_EQ(plot.ContourInterval, 2.55f);

    // A stack without room for the speed: refused.
    stack.resize(size_t(2 * n));
    barRequests = 0;
    call({"CINT"}, 1, 2);
    EXPECT_EQ(barRequests, 0);
}

TEST_F(SettingWordsTest, ContourCountAndSmoothing) {
    auto& cb = planviewState().contourControlBlock;
    EXPECT_EQ(call({"CNUM", " 100"}, 2), 999);
    EXPECT_EQ(cb.MaxContourLevels, 100);
    EXPECT_EQ(call({"CNUM", "1 5 "}, 1), 999);  // the first word decides, blanks ignored
    EXPECT_EQ(cb.MaxContourLevels, 15);
    call({"CNUM", "ABCD"}, 2);
    EXPECT_EQ(cb.MaxContourLevels, 15);
    call({"CNUM"}, 1);
    EXPECT_EQ(cb.MaxContourLevels, 15);

    struct Case {
        Set set;
        int index, grids, status, consumed, smoothing;
    };
    const Case cases[] = {
        {{"CNSM", "   3"}, 2, 0, 999, 0, 3},
        {{"HGHT", "KSMO", "2.6 "}, 3, 0, 1000, 1, 3},
        {{"HGHT", "CNSM", "0.2 "}, 3, 0, 1000, 1, 1},
        {{"HGHT", "CNSM", "-5  "}, 3, 0, 1000, 1, 1},
        {{"HGHT", "CNSM", "ABCD"}, 3, 0, 1000, 1, 9},  // unchanged, consumed all the same
        {{"HGHT", "CNSM", "9E20"}, 3, 0, 1000, 1, 1000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.set));
        cb.ContourSmoothing = 9;
        EXPECT_EQ(call(c.set, c.index, c.grids), c.status);
        EXPECT_EQ(consumed, c.consumed);
        EXPECT_EQ(cb.ContourSmoothing, c.smoothing);
    }
}

// ---------------------------------------------------------------------------
// Label formats: sets walked from their last word to their first.

TEST_F(SettingWordsTest, LabelFormatCodesTable) {
    struct Case {
        Set set;
        int code;
    };
    const Case cases[] = {
        {{"3DGT"}, 3},
        {{"DM+2"}, 200},
        {{"DML1"}, 100},
        {{"DM-2"}, -200},
        {{"DM+0"}, 9900},
        {{"SC+2"}, -200},
        {{"SC-2"}, 200},
        {{"SCL0"}, -9900},
        {{"SC03"}, -300},
        {{"MOD5"}, 50},
        // A digits word met after a scale word keeps the scale word's code; a
        // scale word met after a digits word replaces it.
        {{"3DGT", "DM+2"}, 200},
        {{"DM+2", "3DGT"}, 200},
        {{"DM+2", "MOD5"}, 250},
        {{"MOD5", "DM-3"}, -350},
        {{"2DGT", "MOD4"}, 40},
        {{"MOD4", "2DGT"}, 40},
        {{"SC+4", "MOD2", "DM-1"}, -420},
    };
    auto& code = planviewState().contourControlBlock.LabelDigitsCode;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.set));
        command::resetPerSetSettings(false);
        EXPECT_EQ(walk(c.set).status, 1000);
        EXPECT_EQ(code, c.code);
    }
    // Not label words.
    EXPECT_EQ(call({"MOD0"}, 1), 0);
    EXPECT_EQ(call({"0DGT"}, 1), 1000);  // a digits word of 0 leaves an automatic code
    EXPECT_EQ(call({"DMX2"}, 1), 0);
}

// ---------------------------------------------------------------------------
// Display style, colours, panels, switches.

TEST_F(SettingWordsTest, DisplayStyleWordsTable) {
    struct Case {
        Set set;
        std::function<int()> value;
        int expected;
    };
    auto vector = [&] { return int(graphicsState().plotState.VectorDisplayMode); };
    auto line = [&] { return int(settingsState().colourTable.LineTypeOverride); };
    auto sign = [&] { return int(settingsState().colourTable.PlusSignOption); };
    auto mode = [&] { return int(settingsState().contourColourSettings.ContourDisplayMode); };
    const Case cases[] = {
        {{"BARB"}, vector, 1}, {{"STRM"}, vector, 2}, {{"AROW"}, vector, 0}, {{"DOTS"}, line, 1},
        {{"DASH"}, line, 2},   {{"LDSH"}, line, 3},   {{"DDSH"}, line, 4},   {{"LINE"}, line, 0},
        {{"PPLS"}, sign, 1},   {{"PMNS"}, sign, 0},   {{"CTLN"}, mode, 1},   {{"CTLG"}, mode, 2},
        {{"CTFP"}, mode, 3},   {{"CTFC"}, mode, 4},   {{"CTFG"}, mode, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set[0]);
        EXPECT_EQ(call(c.set, 1), 1000);
        EXPECT_EQ(c.value(), c.expected);
    }
    EXPECT_EQ(call({"OLAY"}, 1), 1000);
}

TEST_F(SettingWordsTest, ContourStyleTakesItsSchemeFromTheRight) {
    auto& cs = settingsState().contourColourSettings;
    struct Case {
        Set set;
        int mode;
        const char* scheme;
    };
    const Case cases[] = {
        {{"CTFC", "CFC1"}, 4, "CFC1"}, {{"CTLG", "CLNA"}, 2, "CLNA"}, {{"CTFG", "CFG2"}, 5, "CFG2"},
        {{"CTFP", "CFPX"}, 3, "CFPX"}, {{"CTFC", "CLN1"}, 4, "NULL"},  // another style's scheme is not taken
        {{"CTLN", "CLN1"}, 1, "NULL"}, {{"CTFC"}, 4, "NULL"},          // nothing to its right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.set));
        command::resetSettingsForNewLine();
        const auto r = walk(c.set);
        EXPECT_EQ(r.status, 1000);
        EXPECT_TRUE(r.requests.empty());  // the scheme word is a setting word of its own
        EXPECT_EQ(cs.ContourDisplayMode, c.mode);
        EXPECT_EQ(cs.ContourSchemeName, c.scheme);
    }
}

TEST_F(SettingWordsTest, ColourWordsTable) {
    struct Case {
        const char* word;
        int override_;   // ColourOverride afterwards (CLR words)
        int background;  // SETCOLR code (BKG words), 0 when none
    };
    const Case cases[] = {
        {"CLR5", 5, 0},  {"CLR0", 1, 0},   {"CLRA", 10, 0},  {"CLRZ", 35, 0},
        {"CLR ", 35, 0}, {"CLR-", 35, 0},  {"BKG0", 0, -1},  {"BKG1", 0, -1},
        {"BKG5", 0, -5}, {"BKGG", 0, -16}, {"BKGZ", 0, -16}, {"BKG ", 0, -16},
    };
    auto& table = settingsState().colourTable;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        table.ColourOverride = 0;
        table.CurrentColourCode = 99;  // no plot colour code: untouched unless a colour is set
        EXPECT_EQ(call({c.word}, 1), 1000);
        EXPECT_EQ(table.ColourOverride, c.override_);
        EXPECT_EQ(table.CurrentColourCode, c.background != 0 ? c.background : 99);
    }
    // Each colour word takes one step off the overlay colour count, not below 1.
    auto& overlay = graphicsState().plotState.OverlayColourIndex;
    overlay = 3;
    call({"CLR2"}, 1);
    EXPECT_EQ(overlay, 2);
    call({"BKG2"}, 1);
    EXPECT_EQ(overlay, 1);
    call({"CLR2"}, 1);
    EXPECT_EQ(overlay, 1);
    overlay = 0;
    call({"CLR2"}, 1);
    EXPECT_EQ(overlay, 0);
}

TEST_F(SettingWordsTest, ThinningWordsTable) {
    struct Case {
        Set set;
        int step;         // ThinningStep afterwards (from 0)
        int subsets;      // plot subset choices made
        int resolutions;  // resolution shown
        bool refused;
    };
    const Case cases[] = {
        {{"THN4"}, 4, 1, 1, false},  {{"THN1"}, 1, 1, 1, false},         {{"THNA"}, 16, 1, 1, false},
        {{"THNB"}, 32, 1, 1, false}, {{"THNK"}, 16384, 1, 1, false},     {{"THN0"}, 0, 0, 1, false},
        {{"THNL"}, 0, 0, 0, true},   {{"THNZ"}, 0, 0, 0, true},          {{"THN "}, 0, 0, 0, false},
        {{"THN-"}, 0, 0, 0, false},  {{"THN2", "HGHT"}, 2, 1, 1, false},  // the first word decides
    };
    auto& step = graphicsState().plotState.ThinningStep;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.set));
        step = 0;
        markLog();
        messagesState().messageArea.rows.clear();
        EXPECT_EQ(call(c.set, int(c.set.size())), 999);
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(subsets(), c.subsets);
        EXPECT_EQ(resolutions(), c.resolutions);
        EXPECT_EQ(row(3).find("THINNING") != std::string::npos, c.refused);
    }
    // Inside a section the word ends the set and changes nothing.
    mapsState().sectionAndDisplayState.CrossSectionMode = 10;
    step = 0;
    markLog();
    EXPECT_EQ(call({"THN4"}, 1), 999);
    EXPECT_EQ(step, 0);
    EXPECT_EQ(subsets() + resolutions(), 0);
}

TEST_F(SettingWordsTest, WindowPanels) {
    // One-panel layout: nothing changes.
    EXPECT_EQ(call({"WIN3"}, 1), 1000);
    EXPECT_EQ(graphicsState().panelWindowHandles.current, 1);
    EXPECT_TRUE(panels.empty());

    graphicsState().FourPanelFlag = true;
    graphicsState().panelWindowHandles.panel = {11, 12, 13, 14};
    graphicsState().panelWindowHandles.current = 11;
    EXPECT_EQ(call({"WIN3"}, 1), 1000);
    EXPECT_EQ(graphicsState().panelWindowHandles.current, 13);
    EXPECT_EQ(call({"WIN3"}, 1), 1000);  // already current
    EXPECT_EQ(call({"WIN1"}, 1), 1000);
    EXPECT_EQ(panels, (std::vector<int>{3, 1}));
    EXPECT_EQ(call({"WIN5"}, 1), 0);
}

TEST_F(SettingWordsTest, SwitchesScreenAndMapList) {
    EXPECT_EQ(call({"ALWN"}, 1), 1000);
    EXPECT_EQ(graphicsState().AllPanelsFlag, -1);

    EXPECT_EQ(call({"STOF"}, 1), 1000);
    EXPECT_EQ(outputState().labelInputs.statusTagOn, 0);
    EXPECT_EQ(call({"STON"}, 1), 1000);
    EXPECT_EQ(outputState().labelInputs.statusTagOn, 1);

    // "ERAS" clears the picture, which takes an armed colour override.
    settingsState().colourTable.ColourOverride = 7;
    EXPECT_EQ(call({"ERAS"}, 1), 1000);
    EXPECT_EQ(settingsState().colourTable.ColourOverride, 0);
    EXPECT_EQ(call({"BKWT", "HGHT"}, 1), 999);

    auto& flags = settingsState().settingsStore.mapSourceFlags;
    EXPECT_EQ(call({"MAP "}, 1), 0);
    EXPECT_FALSE(flags.ListOverrideFlag);
    EXPECT_EQ(call({"MAPE"}, 1), 1000);
    EXPECT_TRUE(flags.ListOverrideFlag);
    EXPECT_EQ(flags.ListOverrideName, "MAPE");
}

// ---------------------------------------------------------------------------
// The contract around the words.

TEST_F(SettingWordsTest, EveryCallStartsFromNothingAndStaysInsideTheSet) {
    commandState().settingWords.AllLevelsFlag = -1;
    commandState().settingWords.AllHoursFlag = -1;
    EXPECT_EQ(call({"HGHT"}, 1), 0);
    EXPECT_EQ(consumed, 0);
    EXPECT_EQ(commandState().settingWords.AllLevelsFlag, 0);
    EXPECT_EQ(commandState().settingWords.AllHoursFlag, 0);
    // An index outside the set names no word.
    EXPECT_EQ(call({" 850"}, 0), 0);
    EXPECT_EQ(call({" 850"}, 2), 0);
    EXPECT_EQ(sel().CurrentLevelCode, Word(" 500"));
}

TEST_F(SettingWordsTest, TraceLinesFollowTheDebugSwitch) {
    core::setTraceFlag(1);
    call({"F012"}, 1);
    core::setTraceFlag(0);
    EXPECT_NE(core::logContents().find("flgset start"), std::string::npos);
    EXPECT_NE(core::logContents().find("flgset end"), std::string::npos);
}

TEST_F(SettingWordsTest, PerSetAndPerLineResets) {
    for (const char* w : {"C100", "G-10", "L500", "DASH", "PPLS", "DM+2", "LAVE", "TDIF", "CTFC"})
        call({w}, 1);
    command::resetPerSetSettings(true);
    EXPECT_FLOAT_EQ(graphicsState().plotState.ContourInterval, 100.0f);  // held
    EXPECT_FLOAT_EQ(graphicsState().plotScaleState.ContourLowerLimit, -9.0e31f);
    EXPECT_FLOAT_EQ(graphicsState().plotScaleState.ContourUpperLimit, 9.0e31f);
    EXPECT_EQ(settingsState().colourTable.LineTypeOverride, 0);
    EXPECT_EQ(settingsState().colourTable.PlusSignOption, 0);
    EXPECT_EQ(planviewState().contourControlBlock.LabelDigitsCode, 0);
    EXPECT_EQ(sel().LevelMode, 0);
    EXPECT_EQ(sel().HourMode, 0);
    EXPECT_EQ(settingsState().contourColourSettings.ContourDisplayMode, 4);  // holds for the line
    command::resetPerSetSettings(false);
    EXPECT_FLOAT_EQ(graphicsState().plotState.ContourInterval, 0.0f);

    call({"DM+2"}, 1);
    thermoState().parcelSettings.VirtualTemperatureCorrection = -1;
    command::resetSettingsForNewLine();
    EXPECT_EQ(settingsState().contourColourSettings.ContourDisplayMode, 0);
    EXPECT_EQ(settingsState().contourColourSettings.ContourSchemeName, "NULL");
    EXPECT_EQ(planviewState().contourControlBlock.LabelDigitsCode, 0);
    EXPECT_EQ(thermoState().parcelSettings.VirtualTemperatureCorrection, 0);
}

}  // namespace
}  // namespace kest

namespace kest::test {
namespace {

// The plan-area words, with the words and delimiters of a typed line in the
// fixed layout (four characters and a delimiter each), as the command
// processor hands them over.
class PlanAreaWords : public SettingWordsTest {
  protected:
    void SetUp() override {
        SettingWordsTest::SetUp();
        command::bindGridFiles(files);
    }
    int line(const std::string& text, int index) {
        std::string t = text;
        t.resize(80, ' ');
        words.clear();
        delims.clear();
        for (int k = 0; k < 16; ++k) {
            words.push_back(Word(t.substr(size_t(5 * k), 4)));
            delims.push_back(t[size_t(5 * k + 4)]);
        }
        int32_t st = -1;
        consumed = -1;
        FLGSET(stack, nx, ny, 0, words, delims, index, consumed, st);
        return st;
    }
    FakeGridFiles files;
};

TEST_F(PlanAreaWords, AreaReadsItsThreeNumbersWhateverTheirSignAndWidth) {
    struct Case {
        const char* text;
        int index;
        int status;
        float lat, lon, extent;  // as typed; 99 for an area that cannot be read
    };
    const Case cases[] = {
        {"AREA 40.0 100.0 30.0", 1, 999, 40.0f, 100.0f, 30.0f},
        {"AREA 0.0 -177.5 207.9", 1, 999, 0.0f, -177.5f, 207.9f},  // the zoom macro's line
        {"AREA -45.5 10.0 12.5", 1, 999, -45.5f, 10.0f, 12.5f},
        {"AREA", 1, 999, 99.0f, 99.0f, 99.0f},                       // asks for the area
        {"HGHT AREA 40.0 100.0 30.0", 2, 900, 99.0f, 99.0f, 99.0f},  // behind another word
        {"ASTN", 1, 999, 99.0f, 99.0f, 99.0f},                       // no station
        {"ASTN KDEN", 1, 999, 39.77f, 104.87f, 30.0f},  // its three-letter line, the extent "  30"
    };
    writeText("DATA/STNID.DAT", " DEN 39.77-104.87 1611  72469 DENVER/STAPLETON INT.          CO US\n");
    for (const Case& c : cases) {
        files.planAreas.clear();
        mapsState().sectionAndDisplayState.DisplayModeChar = 'X';
        EXPECT_EQ(line(c.text, c.index), c.status) << c.text;
        ASSERT_EQ(files.planAreas.size(), 1u) << c.text;
        const auto& a = files.planAreas[0];
        EXPECT_FLOAT_EQ(a[0], c.lat) << c.text;
        EXPECT_FLOAT_EQ(a[1], c.lon) << c.text;
        EXPECT_FLOAT_EQ(a[2], c.extent) << c.text;
        EXPECT_EQ(mapsState().sectionAndDisplayState.DisplayModeChar, c.status == 900 ? 'M' : 'X') << c.text;
        EXPECT_EQ(mapsState().MapBackgroundRefreshFlag, 0) << c.text;
    }
    // A station the table does not hold names no area: the set fails, says
    // so, and the area stays as it was (no area is set up, none is asked for).
    files.planAreas.clear();
    EXPECT_EQ(line("ASTN KXYZ", 1), 900);
    EXPECT_TRUE(files.planAreas.empty());
    EXPECT_NE(core::logContents().find("ASTN REFUSED: STATION KXYZ IS NOT IN DATA\\STNID.DAT"), std::string::npos);
}

TEST_F(PlanAreaWords, StationExtentAndGridDefinition) {
    EXPECT_EQ(commandState().settingWords.StationAreaExtent, "  30");
    EXPECT_EQ(line("NS45", 1), 999);
    EXPECT_EQ(commandState().settingWords.StationAreaExtent, "  45");
    mapsState().MapBackgroundRefreshFlag = 0;
    EXPECT_EQ(line("DCMP 211", 1), 999);
    EXPECT_EQ(mapsState().MapBackgroundRefreshFlag, -1);  // the map is drawn afresh
    EXPECT_NE(core::logContents().find("DCMP: GRID 211 DEFINED"), std::string::npos);
    EXPECT_TRUE(files.planAreas.empty());
}

}  // namespace
}  // namespace kest::test
