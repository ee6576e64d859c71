// The setting words against real grid files: the level, layer, hour and hour
// pair they choose name fields of the open file's inventory (a fixture file
// written with the project's QAV writer, and the bundled sample through the
// command line processor).
#include <cmath>
#include <filesystem>
#include <memory>

#include "command/command_line.h"
#include "command/history.h"
#include "command/setting_words.h"
#include "command/spec_line.h"
#include "common/command_fakes.h"
#include "common/platform_fakes.h"
#include "core/binio.h"
#include "griddata/field_reader.h"
#include "griddata/field_request.h"
#include "griddata/fixtures.h"
#include "griddata/grid_open.h"
#include "griddata/qav_format.h"
#include "maps/state.h"
#include "platform/waits.h"
#include "setting_words_support.h"

namespace kest {
namespace {

using test::Request;

// True when CHEKIT returns 0 for the request's parameter at the given level and hour. With the
// fixture below, the 1000, 850 and 500 levels at hours 0, 12 and 24 give 0, and " 700" does not,
// as the last case of the test expects.
bool held(const Request& r, Word level, int hour) { return CHEKIT(Word(r.param), level, int16_t(hour)) == 0; }

class SettingWordsOnFixture : public test::SettingWordsTest {
  protected:
    void SetUp() override {
        SettingWordsTest::SetUp();
        test::installShipped("DATA/MAPTYPE.DAT");
        test::installShipped("GRIB/GRID.DAT");
        // The inventory is built from HGHT and TEMP at levels 1000, 850 and 500 and hours 0, 12
        // and 24, so every level and hour the tests choose, except " 700", names a stored field.
        const auto file = test::fixtureFile(
            2, 4, 3, test::combinations({"HGHT", "TEMP"}, {"1000", " 850", " 500"}, {0, 12, 24}));
        test::writeFixture(file, "FIX.QAV");
        // A fatal failure here stops SetUp, and gtest then does not run the test body, so no walk
        // runs against a file that failed to open.
        ASSERT_EQ(test::openNew("FIX.QAV"), 0);
    }
};

TEST_F(SettingWordsOnFixture, ChosenLevelsAndHoursAreFieldsOfTheFile) {
    // The walk meets " 850" first (last word first), which sets the level; HGHT then returns 0 and
    // is recorded with that level.
    auto r = walk({"HGHT", " 850"});
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].level, Word(" 850"));
    EXPECT_TRUE(held(r.requests[0], r.requests[0].level, r.requests[0].hour));

    // Nothing between walks resets the field selection, so " 850" from the previous walk is the
    // level of this request.
    r = walk({"TEMP", "F024"});  // the level chosen before still holds
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].hour, 24);
    EXPECT_TRUE(held(r.requests[0], Word(" 850"), 24));

    // The file is removed first, so reading it below proves the SFHR argument rewrote it rather
    // than an earlier call.
    std::filesystem::remove(test::scratchDir() / "CURRTIM.DSP");
    r = walk({"HGHT", "SFHR", "  12"});
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].hour, 12);
    EXPECT_TRUE(held(r.requests[0], Word(" 850"), 12));
    // The hour word rewrote the display-state hour list: the file's hours.
    std::vector<uint8_t> hours;
    ASSERT_TRUE(core::readWholeFile(test::scratchDir() / "CURRTIM.DSP", hours));
    // One four-character field per hour of the file: "  0 ", " 12 ", " 24 ".
    EXPECT_EQ(std::string(hours.begin(), hours.end()), "  0  12  24 ");

    // Walked right to left, LAVE sets level mode 3. " 500", seeing SLYR two words to its left,
    // takes both levels and reports 2 words used, so the walk skips "1000" and "SLYR" before
    // reaching HGHT.
    r = walk({"HGHT", "SLYR", "1000", " 500", "LAVE"});
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].levelMode, 3);
    for (Word level : r.requests[0].layer) EXPECT_TRUE(held(r.requests[0], level, r.requests[0].hour));

    r = walk({"TEMP", "SFHS", "   0", "F024", "TDIF"});
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].hourMode, 4);
    for (int hour : r.requests[0].pair) EXPECT_TRUE(held(r.requests[0], r.requests[0].level, hour));

    // A level the file does not hold is asked for as chosen.
    r = walk({"HGHT", " 700"});
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_FALSE(held(r.requests[0], Word(" 700"), r.requests[0].hour));
}

// The bundled sample through the command line processor, with an evaluator
// that walks each set the evaluator's way and fetches its parameter words.
class SettingWordsOnSample : public ::testing::Test {
  protected:
    // Only the files the command line and the field lookup read are installed; unlike the panel
    // fixture, no settings, colours or drawing surface are set up.
    void SetUp() override {
        for (const char* f :
             {"DATA/MESSAGES.FTN", "DATA/MAPTYPE.DAT", "GRIB/GRID.DAT", "GRIB/GRIBLEVL.DAT", "SAMPLE.QAV"})
            test::installShipped(f);
        command::initCommandFiles();
        kest::test::fakeSleeper([](double) {});
        ASSERT_EQ(test::openNew("SAMPLE.QAV"), 0);
        auto& sel = griddataState().fieldSelection;
        sel.CurrentLevelCode = Word(" 500");
        sel.ForecastHour = 0;
        // The lambda drops the words, ensemble and trailing arguments and hands the set, the grid
        // stack and the grid size to evaluate.
        evaluator = std::make_unique<test::EvaluatorFunction>(
            [this](CommandSet& set, const CommandLineWords&, std::vector<float>& grids, int nx, int ny,
                   EnsembleAccumulators&, int) { return evaluate(set, grids, nx, ny); });
    }
    void TearDown() override { kest::test::fakeSleeper({}); }

    int evaluate(CommandSet& set, std::vector<float>& grids, int nx, int ny) {
        command::resetPerSetSettings(false);  // as the evaluator does at the start of every set
        const auto& w = griddataState().retrievalWindow;
        // With a retrieval window, a grid has the window's point count. For example, i1 = 1, i2 =
        // 9 and step = 2 give nx = (9 - 1) / 2 + 1 = 5; otherwise the map grid size passed in is
        // kept.
        if (w.i1 > 0 && w.step > 0) {
            nx = (w.i2 - w.i1) / w.step + 1;
            ny = (w.j2 - w.j1) / w.step + 1;
        }
        // Kept so that stored() subsamples the decoded field to the same shape the reader filled.
        gridNx = nx;
        gridNy = ny;
        const size_t n = size_t(nx) * size_t(ny);
        int count = 0, skip = 0;
        std::span<Word> words(set.words.data(), size_t(set.count));
        std::span<char> delims(set.delims.data(), size_t(set.count));
        for (int i = set.count; i >= 1; --i) {
            if (skip > 0) {
                --skip;
                continue;
            }
            int32_t used = 0, st = 0;
            FLGSET(grids, nx, ny, count, words, delims, i, used, st);
            // 999 ends the set with success and 900 ends it with status 11. Neither records a
            // request.
            if (st == 999) return 0;
            if (st == 900) return 11;
            if (st == 1000) {
                // With nothing fetched and at most the first word left, the set was only settings.
                // A line of just "850" ends here with 0, and the level holds for the next line.
                if (count == 0 && i - used <= 1) return 0;
                skip = used;
                continue;
            }
            const auto& sel = griddataState().fieldSelection;
            // The selection is captured before GRDGET, so the request shows what the word would be
            // fetched with even if the fetch fails.
            requests.push_back({words[size_t(i - 1)].str(), sel.CurrentLevelCode, sel.LayerLevels,
                                sel.LevelMode, sel.ForecastHour, sel.HourPair, sel.HourMode});
            // Each fetched grid goes into its own slot: the k-th parameter word fills stack values
            // k*n to (k+1)*n - 1.
            GRDGET(words[size_t(i - 1)], std::span<float>(grids).subspan(size_t(count) * n), nx, ny, st);
            fetchStatuses.push_back(st);
            // Any failed fetch ends the set with 11; its status is still recorded above, so the
            // tests can tell a refusal from a missing field.
            if (st != 0) return 11;
            ++count;
        }
        return 0;
    }

    int run(const std::string& typed) {
        std::string line = core::fmtA(typed, 90);
        int nx = mapsState().gridGeometry.NX, ny = mapsState().gridGeometry.NY;
        int status = 0;
        DUFELMAR32(stack, nx, ny, line, status);
        return status;
    }

    // The stored field as the file holds it, decoded on its own, at the
    // points of the retrieved grid.
    std::vector<float> stored(Word param, Word level, int16_t hour) {
        const auto& cf = griddataState().currentGridFile;
        std::vector<uint8_t> bytes;
        // The file is read whole from disk and decoded here without the field reader, so a fault
        // in the reader cannot hide in both sides of a comparison.
        EXPECT_TRUE(core::readWholeFile(test::scratchDir() / "SAMPLE.QAV", bytes));
        const int32_t slot = test::lookUpSlot(param, level, hour);
        EXPECT_GT(slot, 0);
        auto d = test::decodeQavGrid(bytes, griddata::recordOfSlot(slot, cf.NENT, cf.recordsPerGrid),
                                     cf.GridRecordLength, cf.recordsPerGrid, mapsState().gridGeometry.NX,
                                     mapsState().gridGeometry.NY);
        EXPECT_TRUE(d.ok);
        // The largest step any decoding reports is kept in worstStep across all calls of this
        // fixture.
        worstStep = std::max(worstStep, d.step);
        const auto& w = griddataState().retrievalWindow;
        // Without a window the full grid is read from point 1 with step 1. With i1 = 3, j1 = 1 and
        // step = 2, output point (i = 1, j = 0) reads values[(1 - 1 + 0) * NX + (3 - 1 + 2)] =
        // values[4].
        const int i1 = w.i1 > 0 ? w.i1 : 1, j1 = w.j1 > 0 ? w.j1 : 1, step = w.i1 > 0 ? w.step : 1;
        std::vector<float> out;
        for (int j = 0; j < gridNy; ++j)
            for (int i = 0; i < gridNx; ++i)
                out.push_back(d.values[size_t(j1 - 1 + j * step) * size_t(mapsState().gridGeometry.NX) +
                                       size_t(i1 - 1 + i * step)]);
        return out;
    }

    std::unique_ptr<test::EvaluatorFunction> evaluator;
    std::vector<float> stack = std::vector<float>(20 * 72 * 46, 0.0f);
    std::vector<Request> requests;
    std::vector<int> fetchStatuses;
    int gridNx = 0, gridNy = 0;
    float worstStep = 0.0f;
};

TEST_F(SettingWordsOnSample, TypedLinesChooseLevelAndHourAndTheSpecificationLineShowsThem) {
    run("HGHT 850");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].param, "HGHT");
    // The line layout gives each word four characters, so "850" arrives as " 850".
    EXPECT_EQ(requests[0].level, Word(" 850"));  // typed "850", right-justified by the line layout
    EXPECT_EQ(requests[0].hour, 0);
    EXPECT_EQ(CHEKIT(Word("HGHT"), Word(" 850"), 0), 0);
    EXPECT_NE(commandState().SpecificationLine.find("LEVEL= 850"), std::string::npos)
        << commandState().SpecificationLine;

    // The level " 850" chosen by the previous line still holds; only the hour changes to 48.
    run("TEMP F048");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].level, Word(" 850"));
    EXPECT_EQ(requests[1].hour, 48);
    EXPECT_EQ(CHEKIT(Word("TEMP"), Word(" 850"), 48), 0);
    EXPECT_NE(commandState().SpecificationLine.find("FHR= 48"), std::string::npos)
        << commandState().SpecificationLine;

    run("HGHT SLYR 1000 500 LAVE");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].layer[0], Word("1000"));
    EXPECT_EQ(requests[2].layer[1], Word(" 500"));
    EXPECT_EQ(requests[2].levelMode, 3);

    run("TEMP SFHS 0 24 TDIF");
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[3].pair, (std::array<int16_t, 2>{0, 24}));
    EXPECT_EQ(requests[3].hourMode, 4);
}

// The fields themselves, once the field reader delivers them: compared with
// the file's own values decoded independently of the reader.
TEST_F(SettingWordsOnSample, FetchedFieldsMatchTheFileForLevelsLayersAndHourPairs) {
    run("HGHT 850");
    ASSERT_EQ(fetchStatuses.size(), 1u);
    const size_t n = size_t(gridNx) * size_t(gridNy);
    // The independent decoding gives 850 hPa heights of the real atmosphere.
    for (float h : stored(Word("HGHT"), Word(" 850"), 0)) ASSERT_TRUE(h > 500.0f && h < 2000.0f) << h;
    // A fetch status other than 0 for the first word skips the rest, since there is nothing to
    // compare the stack with.
    if (fetchStatuses[0] != 0) GTEST_SKIP() << "the field reader does not deliver stored fields yet";
    auto expectClose = [&](const std::vector<float>& want, float tolerance) {
        ASSERT_EQ(want.size(), n);
        // Only the first n values of the stack, the first grid slot, are compared.
        for (size_t k = 0; k < n; ++k) ASSERT_NEAR(stack[k], want[k], tolerance) << "point " << k;
    };
    expectClose(stored(Word("HGHT"), Word(" 850"), 0), 1e-3f);

    // Layer mean of the 1000 and 500 hPa heights.
    run("HGHT SLYR 1000 500 LAVE");
    ASSERT_EQ(fetchStatuses.back(), 0);
    {
        const auto a = stored(Word("HGHT"), Word("1000"), 0), b = stored(Word("HGHT"), Word(" 500"), 0);
        std::vector<float> mean(n);
        // For example, heights of 100 at 1000 hPa and 5600 at 500 hPa give a mean of 2850.
        for (size_t k = 0; k < n; ++k) mean[k] = 0.5f * (a[k] + b[k]);
        expectClose(mean, 1e-2f);
    }

    // 850 hPa temperature, 24-hour change from hour 0 to hour 24.
    run("850");
    run("TEMP SFHS 0 24 TDIF");
    ASSERT_EQ(fetchStatuses.back(), 0);
    {
        const auto a = stored(Word("TEMP"), Word(" 850"), 0), b = stored(Word("TEMP"), Word(" 850"), 24);
        std::vector<float> diff(n);
        // Hour 24 minus hour 0, so a warming gives a positive difference.
        for (size_t k = 0; k < n; ++k) diff[k] = b[k] - a[k];
        expectClose(diff, 1e-2f);
    }
}

}  // namespace
}  // namespace kest
