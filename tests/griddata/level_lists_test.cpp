// The display-state files "CURRLEV.DSP" and "CURRTIM.DSP", stepping the level
// and the hour through them, and the user level and hour lists.
#include <gtest/gtest.h>

#include <string>

#include "core/log.h"
#include "griddata/inventory.h"
#include "griddata/level_lists.h"
#include "griddata/state.h"
#include "retrieval_fixtures.h"

namespace kest {
namespace {

// Reads the named file from the scratch folder, where SAVLVTM writes its display-state files and
// the tests below place their own copies.
std::string fileText(const char* name) { return test::readText(test::scratchDir() / name); }

TEST(LevelLists, DisplayStateFilesDescribeTheFileAndTheHour) {
    auto one = [](int, int) { return 1.0f; };
    // A 6 by 5 grid with fields at hours 0, 6 and 12, and at different levels per hour, so each
    // hour's level file differs.
    auto f = test::retrievalFile(6, 5,
                                 {{"HGHT", " 500", 0, one},
                                  {"TEMP", " 850", 0, one},
                                  {"HGHT", " 500", 6, one},
                                  {"TEMP", " 850", 12, one},
                                  {"HGHT", "1000", 12, one},
                                  {"UGRD", " 250", 12, one}});
    test::openRetrievalFile(f);
    std::vector<Word> fileLevels;
    GDLVLS(fileLevels, 1000);
    // Builds the expected "CURRLEV.DSP" text: the given levels in the file's own level order from
    // GDLVLS, joined with no separator.
    auto inOrder = [&](std::vector<Word> present) {
        std::string s;
        for (Word l : fileLevels)
            if (std::find(present.begin(), present.end(), l) != present.end()) s += l.str();
        return s;
    };
    struct Case {
        int16_t hour;
        std::vector<Word> levels;
    };
    const Case cases[] = {
        {12, {Word(" 850"), Word("1000"), Word(" 250")}},
        {6, {Word(" 500")}},
        {0, {Word(" SFC"), Word(" 500"), Word(" 850")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        griddataState().fieldSelection.ForecastHour = c.hour;
        char result = 'x';
        SAVLVTM(result);
        EXPECT_EQ(result, '0');
        // The hour file lists every hour of the file in four-character fields, so it is the same
        // whatever hour is selected.
        EXPECT_EQ(fileText("CURRTIM.DSP"), "  0   6  12 ");
        EXPECT_EQ(fileText("CURRLEV.DSP"), inOrder(c.levels));
    }
    // An hour the file does not hold: no level has data.
    griddataState().fieldSelection.ForecastHour = 3;
    char result = 'x';
    SAVLVTM(result);
    EXPECT_EQ(fileText("CURRLEV.DSP"), "????");
    EXPECT_EQ(fileText("CURRTIM.DSP"), "  0   6  12 ");

    // Stepping the hour through "CURRTIM.DSP".
    struct Step {
        int16_t from;
        char direction;
        int step;
        int16_t to;
        int status;
    };
    // Each row reads: from hour, direction, step count, expected hour, expected status. Status 2
    // marks a step that meets an end of the list, e.g. 6 '-' 5 stops at 0. Status 1 marks a start
    // hour missing from the list (3), which is left unchanged.
    const Step steps[] = {{12, '+', 1, 12, 2}, {0, '+', 1, 6, 0}, {0, '+', 2, 12, 0},
                          {6, '-', 5, 0, 2},   {3, '+', 1, 3, 1}, {6, '=', 1, 6, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.from) + s.direction + std::to_string(s.step));
        int16_t hour = s.from;
        int status = -5;
        SETFHR(s.direction, s.step, hour, 1, 1, status);
        EXPECT_EQ(hour, s.to);
        EXPECT_EQ(status, s.status);
    }
    // Stepping leaves the hours it read from "CURRTIM.DSP" in the shared hour list.
    EXPECT_EQ(griddataState().forecastHourList.hours, (std::vector<int16_t>{0, 6, 12}));
}

TEST(LevelLists, SteppingTheLevel) {
    // Four-character codes with no separators, read as the list SFC, 1000, 850, 500; '+' moves
    // toward lower pressure.
    test::writeText("CURRLEV.DSP", " 500 850 SFC1000");  // ordered: SFC, 1000, 850, 500
    struct Step {
        const char* from;
        char direction;
        int step;
        const char* to;
        int status;
        bool hybrid = false;
    };
    // A level missing from the list (" 700") goes to " SFC". The letter-prefixed codes step by 5
    // and stop with status 2 at their limits. The hybrid rows step by 25 hPa.
    const Step steps[] = {
        {" 850", '+', 1, " 500", 0},       {" 850", '-', 1, "1000", 0},       {" 500", '+', 1, " 500", 2},
        {" 700", '+', 1, " SFC", 0},       {" 700", '-', 1, " SFC", 2},       {" SFC", '+', 3, " 500", 0},
        {"H050", '-', 1, "H045", 2},       {"I300", '+', 1, "I305", 0},       {"S995", '+', 1, "S999", 2},
        {" 850", '+', 1, " 825", 0, true}, {"1050", '-', 1, "1050", 2, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.from) + s.direction + std::to_string(s.step));
        // The hybrid flag is set per row and cleared after the loop, so the calls below use the
        // file's list again.
        griddataState().fieldInventory.HybridLevelFlag = s.hybrid;
        Word level(s.from);
        int status = -5;
        SETLVL(s.direction, s.step, level, 0, 1, status);
        EXPECT_EQ(level, Word(s.to));
        EXPECT_EQ(status, s.status);
    }
    griddataState().fieldInventory.HybridLevelFlag = false;
    // An isentropic level moves by 5 whatever the step.
    Word theta("I300");
    int status = 0;
    SETLVL('-', 2, theta, 0, 1, status);
    EXPECT_EQ(theta, Word("I295"));

    // A section's level index is taken as given.
    Word level(" SFC");
    // Index 2 is "1000" in the list, so one step up gives " 850"; the " SFC" passed in plays no
    // part.
    SETLVL('+', 1, level, 2, 5, status);
    EXPECT_EQ(level, Word(" 850"));
    EXPECT_EQ(status, 0);

    // The cross-section list in use replaces the file's list.
    auto& choice = griddataState().sectionLevelChoice;
    choice.crossListInUse = true;
    // While this list is in use, stepping from " 700" gives " 300", a level the file's list does
    // not hold.
    choice.crossLevels = {Word(" 700"), Word(" 300")};
    level = Word(" 700");
    SETLVL('+', 1, level, 0, 1, status);
    EXPECT_EQ(level, Word(" 300"));
    choice.crossListInUse = false;

    // Without "CURRLEV.DSP" nothing changes.
    std::filesystem::remove(test::scratchDir() / "CURRLEV.DSP");
    level = Word(" 850");
    SETLVL('+', 1, level, 0, 1, status);
    EXPECT_EQ(level, Word(" 850"));
    EXPECT_EQ(status, 1);
    EXPECT_NE(core::logContents().find(" ****ERROR OPENING CURRLEV.DSP"), std::string::npos);

    // An unreadable hour list leaves the hour.
    test::writeText("CURRTIM.DSP", "????");
    int16_t hour = 6;
    SETFHR('+', 1, hour, 1, 1, status);
    EXPECT_EQ(hour, 6);
    EXPECT_EQ(status, 1);
}

TEST(LevelLists, UserLevelAndHourLists) {
    // The leading " 3" is the hour count, followed by three hours. The trailing " 0" after 64
    // blanks is the increment, which is read as 1.
    const std::string hours = " 3   0   6  12" + std::string(64, ' ') + " 0";
    test::writeText("USER/TEST.LVL", " 3 500 000 850\n" + hours + "\n");
    test::writeText("USER/BAD.LVL", "25 500\n");
    LineFile file;
    ASSERT_EQ(file.open("USER\\TEST.LVL"), kIoOk);
    // The outputs start with values that the read must overwrite.
    int nl = 0, nh = 0, inc = 0, status = 5;
    std::vector<Word> levels;
    std::vector<int16_t> hourList;
    RDPLTM(3, file, nl, levels, nh, hourList, inc, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(nl, 3);
    // The level list is always sized to 1000 entries, and entries past the count are blank.
    ASSERT_EQ(levels.size(), 1000u);
    EXPECT_EQ(levels[0], Word(" 500"));
    EXPECT_EQ(levels[1], Word(" SFC"));  // blanks and zeros only
    EXPECT_EQ(levels[2], Word(" 850"));
    EXPECT_EQ(levels[3], Word("    "));
    EXPECT_EQ(nh, 3);
    EXPECT_EQ(hourList, (std::vector<int16_t>{0, 6, 12}));
    EXPECT_EQ(inc, 1);  // an increment of 0 is 1
    // Past the end of the file.
    RDPLTM(2, file, nl, levels, nh, hourList, inc, status);
    EXPECT_EQ(status, kIoEndOfFile);
    file.close();

    LineFile bad;
    ASSERT_EQ(bad.open("USER\\BAD.LVL"), kIoOk);
    // The count of 25 is followed by only one level; any positive status passes.
    RDPLTM(1, bad, nl, levels, nh, hourList, inc, status);
    EXPECT_GT(status, 0);
}

}  // namespace
}  // namespace kest
