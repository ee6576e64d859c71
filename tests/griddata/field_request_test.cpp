// Field requests: level and hour modes on analytic fields (stored and
// derived, with missing points), temperatures in degrees Celsius, the
// derived-field hand-off, the not-found message and the request log.
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "command/state.h"
#include "core/grid.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/derived_fields.h"
#include "griddata/field_request.h"
#include "griddata/state.h"
#include "messages/state.h"
#include "output/label_inputs.h"
#include "output/label_store.h"
#include "retrieval_fixtures.h"

namespace kest {
namespace {
using test::decodedField;
using test::openRetrievalFile;
using test::retrievalFile;

// 7 x 5 grid; the stack has five such slots, since some requests use more than one slot.
constexpr int NX = 7, NY = 5;

class FieldRequests : public ::testing::Test {
  protected:
    qav::Layout layout;
    // Filled with -7 so the tests can tell slots the request touched from slots it left alone.
    std::vector<float> stack = std::vector<float>(size_t(NX * NY * 5), -7.0f);

    void SetUp() override {
        // Stored fields in kelvin (TEMP) and metres (HGHT, CAPE).
        auto kelvin = [](int i, int j) { return 250.0f + 0.5f * float(i) - 0.25f * float(j); };
        auto f =
            retrievalFile(NX, NY,
                          {{"TEMP", " 850", 12, kelvin},
                           {"TEMP", " 500", 12, [](int i, int j) { return 230.0f + float(i * j); }},
                           {"TEMP", " 500", 24, [](int i, int) { return 231.0f + float(i); }},
                           {"HGHT", " 500", 12, [](int i, int) { return 5500.0f + float(i); }},
                           {"CAPE", " SFC", 12, [](int i, int) { return 100.0f * float(i); }},
                           {"OMEG", " 850", 12, [](int, int j) { return -0.5f * float(j); }},
                           // Specific humidity from 2E-6 to 3.2E-3 kg/kg: the smallest lie
                           // below the floor of 1E-5.
                           {"SPFH", " 700", 12, [](int i, int j) { return 2.0e-6f * float(i * i * j * j); }},
                           {"THTA", " 700", 12, [](int i, int) { return 300.0f + float(i); }}});
        layout = openRetrievalFile(f);
        // A default request is level " 500" at hour 12, with 850 and 500 as the layer pair and
        // hours 12 and 24 as the hour pair.
        auto& fs = sel();
        fs.CurrentLevelCode = Word(" 500");
        fs.ForecastHour = 12;
        fs.LayerLevels = {Word(" 850"), Word(" 500")};
        fs.HourPair = {12, 24};
        // The request log and the label-logged flag start empty for each test.
        griddata::restartRequestLog();
        output::setLabelRequestLogged(false);
    }
    FieldSelection& sel() { return griddataState().fieldSelection; }
    // The status passed in is an input too: kQuietRequest silences the not-found message. The
    // status coming back is the request's result.
    int32_t get(const char* code, int32_t status = 0) {
        GRDGET(Word(code), stack, NX, NY, status);
        return status;
    }
    std::vector<float> slot1() const { return std::vector<float>(stack.begin(), stack.begin() + NX * NY); }
    std::vector<float> decoded(size_t field) { return decodedField(layout, field).values; }
    // Message rows count from 1; a missing row reads as an empty string.
    std::string row(int n) const {
        const auto& rows = messagesState().messageArea.rows;
        return n <= int(rows.size()) ? rows[size_t(n - 1)] : std::string();
    }
};

TEST_F(FieldRequests, TemperaturesComeBackInCelsiusAndTmpkInKelvin) {
    ASSERT_EQ(get("TEMP"), 0);
    auto d = decoded(2);
    // TEMP comes back as kelvin minus 273.16, i.e. in degrees Celsius.
    for (size_t k = 0; k < d.size(); ++k) ASSERT_EQ(stack[k], d[k] - 273.16f);
    ASSERT_EQ(get("TMPK"), 0);
    // TMPK is the same stored field left in kelvin.
    EXPECT_EQ(slot1(), d);
    ASSERT_EQ(get("HGHT"), 0);
    EXPECT_EQ(slot1(), decoded(4));
    EXPECT_EQ(sel().CurrentLevelCode, Word(" 500"));
}

// A field the file stores is fetched as stored, moisture and potential
// temperature included; a derivation is asked for only where the file does
// not hold the field.
TEST_F(FieldRequests, StoredMoistureAndThetaAreFetchedAsStored) {
    std::vector<Word> derived;
    auto watch = [&](const DerivedFieldCall& c) {
        derived.push_back(c.parameter);
        // The watcher returns 301, so any derivation it is asked for fails and the request reports
        // not found.
        return 301;
    };
    griddata::registerDerivedField(DerivedRoutine::MIXR, watch);
    griddata::registerDerivedField(DerivedRoutine::THETA, watch);
    sel().CurrentLevelCode = Word(" 700");
    ASSERT_EQ(get("SPFH"), 0);
    const auto q = decoded(7);
    int floored = 0;
    for (size_t k = 0; k < q.size(); ++k) {
        // Stored specific humidity still gets the 1e-5 floor.
        ASSERT_EQ(stack[k], std::max(q[k], 1.0e-5f)) << k;
        floored += q[k] < 1.0e-5f;
    }
    EXPECT_GT(floored, 0);  // the floor was reached
    ASSERT_EQ(get("THTA"), 0);
    EXPECT_EQ(slot1(), decoded(8));
    // Both fields are stored at 700, so neither builder is asked.
    EXPECT_TRUE(derived.empty());
    // At 850 hPa the file holds neither: the derivations are asked.
    sel().CurrentLevelCode = Word(" 850");
    EXPECT_EQ(get("SPFH"), 301);
    EXPECT_EQ(get("THTA"), 301);
    // At 850 both are asked, each with the parameter that was requested.
    EXPECT_EQ(derived, (std::vector<Word>{Word("SPFH"), Word("THTA")}));
}

TEST_F(FieldRequests, StoredLayerAndHourCombinations) {
    // Fields 1, 2 and 3 are TEMP at 850/12, 500/12 and 500/24.
    const auto t850 = decoded(1), t500 = decoded(2), t500at24 = decoded(3);
    auto c = [](float k) { return k - 273.16f; };
    struct Case {
        int16_t levelMode, hourMode;
        std::function<float(size_t)> want;
    };
    // Level mode 4 is second layer level minus first (500 minus 850), and hour mode 4 is later
    // hour minus earlier. Mode 1 takes the first level and hour mode 2 the second hour.
    // Differences are taken on the Celsius values.
    const Case cases[] = {
        {4, 0, [&](size_t k) { return c(t500[k]) - c(t850[k]); }},
        {0, 4, [&](size_t k) { return c(t500at24[k]) - c(t500[k]); }},
        {1, 0, [&](size_t k) { return c(t850[k]); }},
        {0, 2, [&](size_t k) { return c(t500at24[k]); }},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(std::to_string(cs.levelMode) + "/" + std::to_string(cs.hourMode));
        sel().LevelMode = cs.levelMode;
        sel().HourMode = cs.hourMode;
        ASSERT_EQ(get("TEMP"), 0);
        for (size_t k = 0; k < size_t(NX * NY); ++k) ASSERT_EQ(stack[k], cs.want(k)) << k;
        // Layer modes leave the current level at " 500".
        EXPECT_EQ(sel().CurrentLevelCode, Word(" 500"));
    }
}

// An analytic derived field: level/50 + hour/6 + i - 2j, missing at (2, 3)
// on " 850" and at (4, 1) at hour 24.
float analytic(Word level, int16_t hour, int i, int j) {
    // kMissing points at (2,3) on 850 and at (4,1) at hour 24 check that missing operands
    // propagate.
    if (level == Word(" 850") && i == 2 && j == 3) return kMissing;
    if (hour == 24 && i == 4 && j == 1) return kMissing;
    const float p = level == Word(" 850") ? 850.0f : 500.0f;
    return p / 50.0f + float(hour) / 6.0f + float(i) - 2.0f * float(j);
}

TEST_F(FieldRequests, LayerAndHourModesOnADerivedFieldKeepMissingPointsMissing) {
    std::vector<std::pair<Word, int16_t>> calls;
    griddata::registerDerivedField(DerivedRoutine::THETA, [&](const DerivedFieldCall& c) {
        // The builder records each level and hour it is asked for; the counts below check how many
        // fetches each mode makes.
        calls.emplace_back(c.level, c.hour);
        for (int j = 1; j <= c.ny; ++j)
            for (int i = 1; i <= c.nx; ++i)
                c.grids[size_t((j - 1) * c.nx + i - 1)] = analytic(c.level, c.hour, i, j);
        return 0;
    });
    const Word L1(" 850"), L2(" 500");
    // A missing operand makes the expected value NaN.
    auto f = [&](Word l, int16_t h, int i, int j) {
        const float v = analytic(l, h, i, j);
        // Any value above 1e25 is treated as kMissing, and NaN then carries through the expected
        // arithmetic.
        return v > 1e25f ? std::nan("") : double(v);
    };
    using Want = std::function<double(int, int)>;
    struct Case {
        const char* label;
        int16_t levelMode, hourMode;
        std::array<int16_t, 2> pair;
        Want want;
        size_t fetches;
    };
    // Expected counts: combining two levels or two hours takes 2 fetches, combining both takes 4,
    // and selecting a single level or hour takes 1.
    const Case cases[] = {
        {"layer mean",
         3,
         0,
         {12, 24},
         [&](int i, int j) { return (f(L2, 12, i, j) + f(L1, 12, i, j)) / 2; },
         2},
        {"layer difference",
         4,
         0,
         {12, 24},
         [&](int i, int j) { return f(L2, 12, i, j) - f(L1, 12, i, j); },
         2},
        {"layer sum", 5, 0, {12, 24}, [&](int i, int j) { return f(L2, 12, i, j) + f(L1, 12, i, j); }, 2},
        {"hour mean",
         0,
         3,
         {12, 24},
         [&](int i, int j) { return (f(L2, 24, i, j) + f(L2, 12, i, j)) / 2; },
         2},
        {"hour difference",
         0,
         4,
         {12, 24},
         [&](int i, int j) { return f(L2, 24, i, j) - f(L2, 12, i, j); },
         2},
        {"hour tendency",
         0,
         5,
         {12, 24},
         [&](int i, int j) { return (f(L2, 24, i, j) - f(L2, 12, i, j)) / 43200.0; },
         2},
        {"tendency from hour -1",
         0,
         5,
         {-1, 24},
         [&](int i, int j) { return (f(L2, 24, i, j) - f(L2, -1, i, j)) / 86400.0; },
         2},
        {"tendency over no time",
         0,
         5,
         {24, 24},
         [&](int i, int j) { return f(L2, 24, i, j) - f(L2, 24, i, j); },
         2},
        {"hour total", 0, 6, {12, 24}, [&](int i, int j) { return f(L2, 24, i, j) + f(L2, 12, i, j); }, 2},
        {"layer and hour mean",
         3,
         3,
         {12, 24},
         [&](int i, int j) {
             // Both levels are averaged at each hour, then the two hour means are averaged: 4
             // fetches.
             return ((f(L2, 24, i, j) + f(L1, 24, i, j)) / 2 + (f(L2, 12, i, j) + f(L1, 12, i, j)) / 2) / 2;
         },
         4},
        {"first layer level", 1, 0, {12, 24}, [&](int i, int j) { return f(L1, 12, i, j); }, 1},
        {"second hour", 0, 2, {12, 24}, [&](int i, int j) { return f(L2, 24, i, j); }, 1},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.label);
        calls.clear();
        sel().LevelMode = cs.levelMode;
        sel().HourMode = cs.hourMode;
        sel().HourPair = cs.pair;
        ASSERT_EQ(get("THTA"), 0);
        EXPECT_EQ(calls.size(), cs.fetches);
        int missing = 0;
        for (int j = 1; j <= NY; ++j)
            for (int i = 1; i <= NX; ++i) {
                const float got = stack[size_t((j - 1) * NX + i - 1)];
                const double want = cs.want(i, j);
                if (std::isnan(want)) {
                    // A missing operand must give kMissing, never a value computed from the
                    // missing marker.
                    ++missing;
                    ASSERT_EQ(got, kMissing) << i << "," << j;
                } else {
                    ASSERT_NEAR(got, want, 1e-6 * std::max(1.0, std::fabs(want))) << i << "," << j;
                    // A finite expected value must not come back near the size of the missing
                    // marker.
                    ASSERT_LT(std::fabs(got), 1e20f);
                }
            }
        // Every case meets at least one missing point.
        EXPECT_GT(missing, 0);
        EXPECT_EQ(sel().LevelMode, cs.levelMode);  // modes stay for a successful request
    }
}

TEST_F(FieldRequests, AFieldTheFileDoesNotHoldGivesTheNotFoundMessage) {
    const std::string text = " ---- HGHT  500  24 NOT FOUND - TRY AGAIN  ----  ";
    struct Case {
        int16_t levelMode, hourMode;
    };
    // The not-found message must be the same for a plain request and for one that selects a single
    // level and hour.
    for (const Case cs : {Case{0, 0}, Case{2, 2}}) {
        SCOPED_TRACE(std::to_string(cs.levelMode));
        messagesState().messageArea.rows.clear();
        sel().ForecastHour = 24;
        sel().LevelMode = cs.levelMode;
        sel().HourMode = cs.hourMode;
        EXPECT_EQ(get("HGHT"), 301);
        // Row 2 holds the message without trailing blanks; the log keeps it in full.
        EXPECT_EQ(row(2), core::trimRight(text));
        EXPECT_NE(core::logContents().find(text), std::string::npos);
        // A failed request resets both modes to 0 and keeps the current level.
        EXPECT_EQ(sel().LevelMode, 0);
        EXPECT_EQ(sel().HourMode, 0);
        EXPECT_EQ(sel().CurrentLevelCode, Word(" 500"));
    }
    // A derived parameter whose builder is not plugged in yet.
    sel().ForecastHour = 12;
    EXPECT_EQ(get("KINX"), 301);
    // The message gives the parameter, the current level and the hour.
    EXPECT_EQ(row(2), " ---- KINX  500  12 NOT FOUND - TRY AGAIN  ----");
    // The first hour of a pair fails: the whole request fails.
    sel().HourMode = 4;
    sel().HourPair = {18, 24};
    EXPECT_EQ(get("TEMP"), 301);
    // The message names hour 18, the one that failed, and the hour mode is reset.
    EXPECT_EQ(row(2), " ---- TEMP  500  18 NOT FOUND - TRY AGAIN  ----");
    EXPECT_EQ(sel().HourMode, 0);
    // Quiet requests fail the same way without a word.
    messagesState().messageArea.rows.clear();
    const size_t logged = core::logContents().size();
    sel().LevelMode = 3;
    EXPECT_EQ(get("VGRD", kQuietRequest), 301);
    EXPECT_EQ(row(2), "");
    // Nothing new in the log after the saved size contains "NOT FOUND".
    EXPECT_EQ(core::logContents().find("NOT FOUND", logged), std::string::npos);
    EXPECT_EQ(sel().LevelMode, 0);
}

TEST_F(FieldRequests, SpecialCodes) {
    // "CAPE" above the surface: the surface field, and the level is " SFC".
    ASSERT_EQ(get("CAPE"), 0);
    // CAPE asked for at 500 returns the stored surface field and moves the current level to "
    // SFC".
    EXPECT_EQ(slot1(), decoded(5));
    EXPECT_EQ(sel().CurrentLevelCode, Word(" SFC"));
    sel().CurrentLevelCode = Word(" 500");

    // "THTE" not stored: a failure without message, modes kept.
    sel().LevelMode = 1;
    messagesState().messageArea.rows.clear();
    EXPECT_NE(get("THTE"), 0);
    EXPECT_TRUE(messagesState().messageArea.rows.empty());
    // Unlike a not-found failure, this one keeps the level mode.
    EXPECT_EQ(sel().LevelMode, 1);
    sel().LevelMode = 0;

    // "OMGA" from the stored "OMEG".
    sel().CurrentLevelCode = Word(" 850");
    ASSERT_EQ(get("OMGA"), 0);
    // OMGA returns the stored OMEG field at 850 unchanged.
    EXPECT_EQ(slot1(), decoded(6));

    // "DWPT" from the moisture builder, which answers in kelvin.
    griddata::registerDerivedField(DerivedRoutine::MIXR, [](const DerivedFieldCall& c) {
        EXPECT_EQ(c.parameter, Word("DWPT"));
        std::fill_n(c.grids.begin(), c.nx * c.ny, 280.0f);
        return 0;
    });
    ASSERT_EQ(get("DWPT"), 0);
    // The builder's kelvin answer is converted to Celsius like a stored TEMP.
    for (float v : slot1()) ASSERT_EQ(v, 280.0f - 273.16f);

    // "VTMK": stored temperature and pressure in the next two slots.
    griddata::registerDerivedField(DerivedRoutine::PRES, [](const DerivedFieldCall& c) {
        std::fill_n(c.grids.begin(), c.nx * c.ny, 850.0f);
        return 0;
    });
    griddata::registerDerivedField(DerivedRoutine::CALCVTEMP, [](const DerivedFieldCall& c) {
        const size_t n = size_t(c.nx * c.ny);
        // Slot 1 is written as the sum of slots 2 and 3, so the result shows that both inputs were
        // put in place.
        for (size_t k = 0; k < n; ++k) c.grids[k] = c.grids[n + k] + c.grids[2 * n + k];
        return 0;
    });
    ASSERT_EQ(get("VTMK"), 0);
    auto t = decoded(1);
    // The expected value is stored TEMP at 850 in kelvin plus the builder's 850 pressure; the
    // current level was set to 850 above.
    for (size_t k = 0; k < t.size(); ++k) ASSERT_EQ(stack[k], t[k] + 850.0f);
}

TEST_F(FieldRequests, DerivedLevelsOfOtherCoordinates) {
    sel().CurrentLevelCode = Word("I300");
    // The isentropic builder reports too few levels: its own message, then
    // the field's not-found line (which takes the rows of the message).
    griddata::registerDerivedField(DerivedRoutine::MAKTHT, [](const DerivedFieldCall&) { return 2; });
    sel().HourMode = 3;
    EXPECT_EQ(get("HGHT"), 301);
    EXPECT_NE(core::logContents().find(" NO ISENTROPIC DATA CALCULATED - NOT ENOUGH DATA"),
              std::string::npos);
    EXPECT_EQ(row(2), " ---- HGHT I300  12 NOT FOUND - TRY AGAIN  ----");
    EXPECT_EQ(sel().HourMode, 0);
    // On failure the hour mode is reset but the "I300" level is kept.
    EXPECT_EQ(sel().CurrentLevelCode, Word("I300"));

    // A height level: without a builder, not found; a builder that fails
    // is reported with the reason it gives, and the request is logged with
    // its status.
    griddata::registerDerivedField(DerivedRoutine::GETCONSTHGHT, nullptr);
    sel().CurrentLevelCode = Word("H050");
    EXPECT_EQ(get("UGRD"), 301);
    EXPECT_EQ(row(2), " ---- UGRD H050  12 NOT FOUND - TRY AGAIN  ----");
    messagesState().messageArea.rows.clear();
    griddata::registerDerivedField(DerivedRoutine::GETCONSTHGHT, [](const DerivedFieldCall& c) {
        // TEMP succeeds and any other parameter fails with status 77 and a reason.
        if (c.parameter == Word("TEMP")) return 0;
        if (c.reason) *c.reason = "UGRD AT  850 CANNOT BE READ";
        return 77;
    });
    sel().LevelMode = 1;
    sel().LayerLevels = {Word("H050"), Word("H100")};
    // The builder's own status comes back to the caller rather than 301.
    EXPECT_EQ(get("UGRD"), 77);
    EXPECT_EQ(row(2), " ---- UGRD H050  12 CANNOT BE MADE: UGRD AT  850 CANNOT BE READ  ----");
    EXPECT_NE(core::logContents().find("UGRD H050  12 CANNOT BE MADE: UGRD AT  850 CANNOT BE READ"),
              std::string::npos);
    EXPECT_EQ(sel().LevelMode, 1);
    // The failed height-level request is the one entry in the request log.
    EXPECT_EQ(output::readRequestLog().size(), 1u);
    // "TMPK" is asked for as "TEMP" and stays in kelvin.
    ASSERT_EQ(get("TMPK"), 0);
}

// Requests made while both pass counters are 1 go to the request log.
TEST_F(FieldRequests, RequestsOfTheLoggedPassGoToTheRequestLog) {
    auto& rec = griddataState().requestedFieldRecord;
    rec.hourPass = 1;
    rec.levelPass = 1;
    sel().LevelMode = 3;
    ASSERT_EQ(get("TEMP"), 0);
    sel().LevelMode = 0;
    sel().HourMode = 4;
    ASSERT_EQ(get("TEMP"), 0);
    EXPECT_TRUE(output::labelRequestLogged());
    // Another pass of the same set is not logged; nor is a failed request.
    rec.hourPass = 2;
    sel().HourMode = 0;
    ASSERT_EQ(get("TEMP"), 0);
    rec.hourPass = 1;
    EXPECT_EQ(get("ZZZZ"), 301);
    const auto log = output::readRequestLog();
    ASSERT_EQ(log.size(), 2u);
    // The layer mean is logged with both layer levels and -999 for the absent second hour.
    EXPECT_EQ(log[0], (kest::FieldRequest{12, -999, Word(" 850"), Word(" 500"), 1}));
    // The hour difference is logged with both hours and "-999" for the absent second level.
    EXPECT_EQ(log[1], (kest::FieldRequest{12, 24, Word(" 500"), Word("-999"), 1}));
    // The record ends holding level " 500" and hour 12.
    EXPECT_EQ(rec.level1, Word(" 500"));
    EXPECT_EQ(rec.hour1, 12);
}

TEST_F(FieldRequests, TooFewSlotsFailCleanly) {
    std::vector<float> one(size_t(NX * NY), -7.0f);
    sel().LevelMode = 3;
    int32_t st = 0;
    // A layer mean needs more than the single slot given, so the call fails with status 1, leaves
    // the grid untouched and resets the mode.
    GRDGET(Word("TEMP"), one, NX, NY, st);
    EXPECT_EQ(st, 1);
    for (float v : one) EXPECT_EQ(v, -7.0f);
    EXPECT_EQ(sel().LevelMode, 0);
    // Dimensions other than the retrieval window's are refused.
    GRDGET(Word("TEMP"), stack, NX - 1, NY, st);
    EXPECT_EQ(st, 1);
}

TEST_F(FieldRequests, AnimationFramesTakeTheFramesHour) {
    auto& anim = griddataState().animationFrameState;
    anim.active = 1;
    anim.ForecastHour = 24;
    sel().ForecastHour = 12;
    ASSERT_EQ(get("TEMP"), 0);
    // With an animation frame active, the frame's hour replaces the selected hour, and hour-24
    // data comes back.
    EXPECT_EQ(sel().ForecastHour, 24);
    EXPECT_EQ(stack[0], decoded(3)[0] - 273.16f);
    anim.holdWord = 1;
    sel().ForecastHour = 12;
    ASSERT_EQ(get("TEMP"), 0);
    // With holdWord set, the selected hour is kept.
    EXPECT_EQ(sel().ForecastHour, 12);
}

TEST(FieldRequestWithoutAFile, IsNotFound) {
    std::vector<float> g(4, 0.0f);
    griddataState().fieldSelection.CurrentLevelCode = Word(" 500");
    int32_t st = 0;
    GRDGET(Word("HGHT"), g, 1, 1, st);
    // With no file open every field is not found, and the message goes to row 2 (index 1).
    EXPECT_EQ(st, 301);
    EXPECT_EQ(messagesState().messageArea.rows.at(1), " ---- HGHT  500   0 NOT FOUND - TRY AGAIN  ----");
}

}  // namespace
}  // namespace kest
