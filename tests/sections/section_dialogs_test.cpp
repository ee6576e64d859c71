// The cross-section (112) and time-section (113) set-up dialogs, played by
// scripts, and the macros they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/section_dialogs.h"
#include "common/dialog_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "maps/state.h"
#include "platform/dialogs.h"
#include "sections/section_files.h"
#include "sections/state.h"
#include "settings/state.h"

namespace kest::test {
namespace {

using platform::DialogMessage;
using Step = FakeDialog::Step;

// This reads the macro that the dialogs write to MACROS/0000.CMD in the scratch folder.
std::string macroFile() { return readText(scratchDir() / "MACROS" / "0000.CMD"); }

// The level kind picks the section line. Kind 3 gives XSCI and kind 4 gives XSCH. Kind 2 adds an
// ALVL line before XSCT, kind 10 adds "XLVL name" before it, and kind 1 gives a plain XSCT.
TEST(SectionMacros, CrossSectionLines) {
    struct Case {
        int kind;
        const char* name;
        const char* macro;
    };
    const Case cases[] = {
        {3, "", "LOOP\nXSCI  45.00  100.50  30.25   85.00\nEMAP\nENDL\n"},
        {10, "MYLV", "LOOP\nXLVL MYLV\nXSCT  45.00  100.50  30.25   85.00\nEMAP\nENDL\n"},
        {2, "", "LOOP\nALVL\nXSCT  45.00  100.50  30.25   85.00\nEMAP\nENDL\n"},
        {4, "", "LOOP\nXSCH  45.00  100.50  30.25   85.00\nEMAP\nENDL\n"},
        {1, "", "LOOP\nXSCT  45.00  100.50  30.25   85.00\nEMAP\nENDL\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::crossSectionMacro(c.kind, c.name, 45.0f, 100.5f, 30.25f, 85.0f), c.macro) << c.kind;
    // Latitudes take seven columns and longitudes eight, each with two decimals and the sign kept;
    // for example -100 is written as " -100.00".
    EXPECT_EQ(app::crossSectionMacro(1, "", -30.0f, -100.0f, 10.0f, 5.0f),
              "LOOP\nXSCT -30.00 -100.00  10.00    5.00\nEMAP\nENDL\n");
}

// The time kind adds its line first: ATIM for kind 2 or "THRS name" for kind 10. The exception is
// XLVL, which comes before ATIM. ALVL always follows the time line. The level kind chooses the
// word: TSCI for 3, TSCH for 4 and TSCT otherwise.
TEST(SectionMacros, TimeSectionKindLines) {
    // Rows: time kind U, A, X; columns: level kind U, A, I, H, X.
    const char* lv = "XLVL MYLV\n";
    const char* hr = "THRS HR06\n";
    struct Case {
        int time, level;
        std::string lines;
        const char* word;
    };
    const std::string A = "ALVL\n", T = "ATIM\n";
    const Case cases[] = {
        {1, 1, "", "TSCT"},      {1, 2, A, "TSCT"},   {1, 3, "", "TSCI"},
        {1, 4, "", "TSCH"},      {1, 10, lv, "TSCT"}, {2, 1, T, "TSCT"},
        {2, 2, T + A, "TSCT"},   {2, 3, T, "TSCI"},   {2, 4, T, "TSCH"},
        {2, 10, lv + T, "TSCT"}, {10, 1, hr, "TSCT"}, {10, 2, hr + A, "TSCT"},
        {10, 3, hr, "TSCI"},     {10, 4, hr, "TSCH"}, {10, 10, std::string(hr) + lv, "TSCT"},
    };
    for (const auto& c : cases) {
        // The point is written as one seven-column latitude and one eight-column longitude,
        // between LOOP and EMAP/ENDL.
        const std::string expected = "LOOP\n" + c.lines + c.word + "  45.00  100.50\nEMAP\nENDL\n";
        EXPECT_EQ(app::timeSectionMacro(c.level, "MYLV", c.time, "HR06", 45.0f, 100.5f), expected)
            << c.time << " " << c.level;
    }
}

// SetUp creates the MACROS folder so that a macro can be written, fills the command line with 90
// blanks, and notes the log length. logSince then shows only the messages from the current test.
class SectionDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(scratchDir() / "MACROS");
        commandLine = std::string(90, ' ');
        start = core::logContents().size();
    }
    std::string logSince() const { return core::logContents().substr(start); }
    // Types the end points and the level fields, then presses a button.
    static Step crossFields(double lat1, const char* l1, double lon1, const char* o1, double lat2,
                            const char* l2, double lon2, const char* o2, const char* kind, const char* name,
                            int button) {
        // The fields are captured by value, so the step can be played after crossFields has
        // returned.
        return [=](FakeDialog& d) {
            d.reals[app::kCrossLeftLatitude] = lat1;
            d.texts[app::kCrossLeftLatitudeLetter] = l1;
            d.reals[app::kCrossLeftLongitude] = lon1;
            d.texts[app::kCrossLeftLongitudeLetter] = o1;
            d.reals[app::kCrossRightLatitude] = lat2;
            d.texts[app::kCrossRightLatitudeLetter] = l2;
            d.reals[app::kCrossRightLongitude] = lon2;
            d.texts[app::kCrossRightLongitudeLetter] = o2;
            d.texts[app::kCrossLevelLetter] = kind;
            d.texts[app::kCrossLevelName] = name;
            return DialogMessage{DialogMessage::Type::Button, button};
        };
    }
    FakeDialogPlatform dialogs;
    std::string commandLine;
    size_t start = 0;
};

TEST_F(SectionDialogs, CrossSectionOkWritesTheMacro) {
    struct Case {
        const char* what;
        Step step;
        const char* macro;
        int kind;
    };
    // Hemisphere letters are accepted in either case. S and E negate the typed value, so 30 S
    // gives -30.00 and 100 E gives -100.00. A letter that is neither N nor S turns the latitude
    // into 0, and the list name is upper-cased.
    const Case cases[] = {
        {"isentropic, lower-case letter",
         crossFields(45, "N", 100.5, "W", 30.25, "N", 85, "W", "i", "", app::kCrossOk),
         "LOOP\nXSCI  45.00  100.50  30.25   85.00\nEMAP\nENDL\n", kLevelsIsentropic},
        {"south and east", crossFields(30, "S", 100, "E", 10, "n", 20, "w", "U", "", app::kCrossOk),
         "LOOP\nXSCT -30.00 -100.00  10.00   20.00\nEMAP\nENDL\n", kLevelsPreset},
        {"user levels", crossFields(45, "N", 100.5, "W", 30.25, "N", 85, "W", "X", "mylv", app::kCrossOk),
         "LOOP\nXLVL MYLV\nXSCT  45.00  100.50  30.25   85.00\nEMAP\nENDL\n", kLevelsUser},
        {"a letter that is no hemisphere gives 0",
         crossFields(45, "Q", 100.5, "W", 30.25, "N", 85, "W", "U", "", app::kCrossOk),
         "LOOP\nXSCT   0.00  100.50  30.25   85.00\nEMAP\nENDL\n", kLevelsPreset},
    };
    // The macro's longitudes are west positive under either longitude
    // polarity of the settings ("W+/E-", then "W-/E+").
    for (const bool westNegative : {false, true}) {
        // The same macros are expected whichever way the longitude sign flag is set.
        settingsState().settingsStore.LongitudeSignFlag = westNegative;
        for (const auto& c : cases) {
            dialogs.script = {c.step};
            EXPECT_EQ(MENUDISPLAYCROSSENTRY(commandLine), 0) << c.what;
            // After OK, the command line starts with the macro name "0000.".
            EXPECT_EQ(commandLine.substr(0, 5), "0000.") << c.what;
            EXPECT_EQ(macroFile(), c.macro) << c.what << " west negative " << westNegative;
            // The level letter is stored as the section level choice: i gives kLevelsIsentropic, U
            // gives kLevelsPreset and X gives kLevelsUser.
            EXPECT_EQ(sectionsState().SectionLevelChoice, c.kind) << c.what;
        }
    }
}

TEST_F(SectionDialogs, OkWithUnusableKindsOrNamesIsRefused) {
    // This stale macro shows that a refused OK leaves the existing file alone.
    writeText("MACROS/0000.CMD", "LOOP\nSTALE\nENDL\n");
    // A saved kind outside the table and a letter outside it too; then a
    // list name that is a path; then Cancel.
    writeText("XSCT.INF", " 40.0 125.0 40.0 70.0\n 7 11 '    '\n '    ' '    '\n");
    // Each refused OK logs its reason and the dialog moves on to the next step; only the final
    // Cancel ends it, with 999.
    dialogs.script = {crossFields(45, "N", 100, "W", 30, "N", 85, "W", "Z", "", app::kCrossOk),
                      crossFields(45, "N", 100, "W", 30, "N", 85, "W", "X", "..\\X", app::kCrossOk),
                      FakeDialog::press(app::kCrossCancel)};
    EXPECT_EQ(MENUDISPLAYCROSSENTRY(commandLine), 999);
    EXPECT_EQ(macroFile(), "LOOP\nSTALE\nENDL\n");
    EXPECT_NE(logSince().find("\"Z\" is not one of U, A, I, H or X"), std::string::npos);
    EXPECT_NE(logSince().find("\"..\\X\" is no list name"), std::string::npos);
    // After the refusals, the command line is still blank.
    EXPECT_EQ(commandLine.substr(0, 5), "     ");
}

TEST_F(SectionDialogs, AMacroThatCannotBeWrittenGivesABox) {
    // A plain file named MACROS takes the place of the folder, so the macro cannot be created.
    std::filesystem::remove_all(scratchDir() / "MACROS");
    { std::ofstream(scratchDir() / "MACROS") << "not a folder"; }
    dialogs.script = {crossFields(45, "N", 100, "W", 30, "N", 85, "W", "U", "", app::kCrossOk)};
    EXPECT_EQ(MENUDISPLAYCROSSENTRY(commandLine), 999);
    EXPECT_NE(logSince().find("MACROS\\0000.CMD cannot be written"), std::string::npos);
}

// The saved ends are 40, 190 and -30, 70. The step copies the fields the dialog opened with, then
// cancels.
TEST_F(SectionDialogs, TheCrossDialogOpensAtTheSavedSection) {
    sections::CrossDefinition d;
    d.ends = {40.0f, 190.0f, -30.0f, 70.0f};
    d.levelChoice = kLevelsHeight;
    ASSERT_TRUE(sections::writeCrossDefinition(d));
    std::map<int, double> reals;
    std::map<int, std::string> texts;
    dialogs.script = {[&](FakeDialog& f) {
        reals = f.reals;
        texts = f.texts;
        return DialogMessage{DialogMessage::Type::Button, app::kCrossCancel};
    }};
    EXPECT_EQ(MENUDISPLAYCROSSENTRY(commandLine), 999);
    EXPECT_DOUBLE_EQ(reals[app::kCrossLeftLatitude], 40.0);
    // A saved longitude of 190 west is shown as 170 with the letter E, and the latitude -30 gets
    // the letter S.
    EXPECT_NEAR(reals[app::kCrossLeftLongitude], 170.0, 1e-4);  // 190 W is 170 E
    EXPECT_EQ(texts[app::kCrossLeftLongitudeLetter], "E");
    EXPECT_EQ(texts[app::kCrossRightLatitudeLetter], "S");
    // A saved height level choice appears as the letter H.
    EXPECT_EQ(texts[app::kCrossLevelLetter], "H");
}

// In the time dialog, the letters and the hour list name are also accepted in lower case; hr06 is
// written as HR06.
TEST_F(SectionDialogs, TimeSectionOkWritesTheMacroAndMarksTheChoice) {
    // West positive under the shipped polarity "W-/E+" too.
    settingsState().settingsStore.LongitudeSignFlag = true;
    dialogs.script = {[](FakeDialog& d) {
        d.reals[app::kTimeLatitude] = 45.0;
        d.texts[app::kTimeLatitudeLetter] = "N";
        d.reals[app::kTimeLongitude] = 100.5;
        d.texts[app::kTimeLongitudeLetter] = "W";
        d.texts[app::kTimeLevelLetter] = "x";
        d.texts[app::kTimeLevelName] = "MYLV";
        d.texts[app::kTimeTimeLetter] = "X";
        d.texts[app::kTimeHourName] = "hr06";
        return DialogMessage{DialogMessage::Type::Button, app::kTimeOk};
    }};
    EXPECT_EQ(MENUDISPLAYTIMEENTRY(commandLine), 0);
    EXPECT_EQ(macroFile(), "LOOP\nTHRS HR06\nXLVL MYLV\nTSCT  45.00  100.50\nEMAP\nENDL\n");
    // OK sets the chosen flag and stores the user hour choice.
    EXPECT_TRUE(sectionsState().TimeSectionChosenFlag);
    EXPECT_EQ(sectionsState().SectionHourChoice, kHoursUser);

    // Cancel leaves the choice flag as it was.
    sectionsState().TimeSectionChosenFlag = false;
    dialogs.script = {FakeDialog::press(app::kTimeCancel)};
    EXPECT_EQ(MENUDISPLAYTIMEENTRY(commandLine), 999);
    // Cancel returns 999.
    EXPECT_FALSE(sectionsState().TimeSectionChosenFlag);
}

// The step captures the fields the dialog opened with and then cancels.
TEST_F(SectionDialogs, TheTimeDialogShowsASavedLongitudeOf190As170East) {
    sections::TimeDefinition d;
    d.point = {35.0f, 190.0f};
    d.hourChoice = kHoursAll;
    ASSERT_TRUE(sections::writeTimeDefinition(d));
    std::map<int, double> reals;
    std::map<int, std::string> texts;
    dialogs.script = {[&](FakeDialog& f) {
        reals = f.reals;
        texts = f.texts;
        return DialogMessage{DialogMessage::Type::Button, app::kTimeCancel};
    }};
    EXPECT_EQ(MENUDISPLAYTIMEENTRY(commandLine), 999);
    EXPECT_NEAR(reals[app::kTimeLongitude], 170.0, 1e-4);
    EXPECT_EQ(texts[app::kTimeLongitudeLetter], "E");
    EXPECT_EQ(texts[app::kTimeTimeLetter], "A");
    // Even after Cancel, the state holds the saved "all hours" choice, shown in the dialog as the
    // letter A.
    EXPECT_EQ(sectionsState().SectionHourChoice, kHoursAll);
}

}  // namespace
}  // namespace kest::test
