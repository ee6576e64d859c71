// The set-up dialogs of the Display and Specs menus, played by scripts: the
// plan area (109) with its lookup table (108), the forecast hour (105) and
// vertical level (106), and the change of grid file (104).
#include <gtest/gtest.h>

#include "app/file_change_dialog.h"
#include "app/hour_level_dialogs.h"
#include "app/lookup_dialog.h"
#include "app/plan_area_dialog.h"
#include "command/history.h"
#include "command/sample_fixture.h"
#include "command/state.h"
#include "common/dialog_fakes.h"
#include "core/log.h"
#include "griddata/level_lists.h"
#include "maps/state.h"
#include "messages/state.h"
#include "platform/dialogs.h"

namespace kest::test {
namespace {

using platform::DialogMessage;
using Step = FakeDialog::Step;

// Reads back the macro that the plan dialog writes into the scratch folder, so tests can compare
// its whole text.
std::string macroFile() { return readText(scratchDir() / "MACROS" / "0000.CMD"); }

// Boxes shown meanwhile, by their text.
struct Boxes {
    // Turns off interactive mode and notes how long the log already is, so since() returns only
    // what was logged afterwards; the tests look for box texts in that tail.
    Boxes() {
        platform::setInteractive(false);
        start = core::logContents().size();
    }
    std::string since() const { return core::logContents().substr(start); }
    size_t start;
};

class PlanAreaDialog : public ::testing::Test {
  protected:
    // Installs the shipped lookup table that the Lookup button reads, and creates MACROS so the
    // dialog's macro can be written; one test replaces the folder with a file to make that write
    // fail.
    void SetUp() override {
        installShipped("DATA/AREA.DSP");
        std::filesystem::create_directories(scratchDir() / "MACROS");
    }
    // Opens the dialog at the area, runs the script, returns the status.
    int openAt(float lat, float lon, float size) {
        // Setting the map state's plan area first is what the dialog reads its initial fields
        // from. The 90 blanks are the command line that MENUDISPLAYPLANENTRY fills with the macro
        // name on OK and leaves untouched on cancel. Its status is 0 on OK and 999 on cancel or on
        // a failed write.
        mapsState().planArea = {lat, lon, size};
        commandLine = std::string(90, ' ');
        return MENUDISPLAYPLANENTRY(commandLine);
    }
    // A step that types into the fields, then presses a button.
    static Step type(double lat, const char* latLetter, double lon, const char* lonLetter, double size,
                     int button) {
        // The step captures by value, so it can run after type() has returned; the letter pointers
        // are string literals and stay valid.
        return [=](FakeDialog& d) {
            d.reals[app::kPlanLatitude] = lat;
            d.texts[app::kPlanLatitudeLetter] = latLetter;
            d.reals[app::kPlanLongitude] = lon;
            d.texts[app::kPlanLongitudeLetter] = lonLetter;
            d.reals[app::kPlanDistance] = size;
            // Pressing the button after filling the fields makes the dialog check the values; a
            // refused value lets the script's next step run against the same dialog.
            return DialogMessage{DialogMessage::Type::Button, button};
        };
    }
    FakeDialogPlatform dialogs;
    std::string commandLine;
};

// Worked case: latitude -30 is shown as 30 S, and longitude 200 is shown as 160 E (360 - 200). The
// macro writes south and east as negatives, giving -30.00 and -160.00, and size 40.
TEST_F(PlanAreaDialog, ShowsTheAreaWithHemisphereLettersAndWritesItsMacro) {
    std::map<int, double> shownReals;
    std::map<int, std::string> shownTexts;
    dialogs.script = {[&](FakeDialog& d) {
        shownReals = d.reals;
        shownTexts = d.texts;
        return DialogMessage{DialogMessage::Type::Button, app::kPlanOk};
    }};
    EXPECT_EQ(openAt(-30.0f, 200.0f, 40.0f), 0);
    EXPECT_DOUBLE_EQ(shownReals[app::kPlanLatitude], 30.0);
    EXPECT_EQ(shownTexts[app::kPlanLatitudeLetter], "S");
    EXPECT_NEAR(shownReals[app::kPlanLongitude], 160.0, 1e-4);
    EXPECT_EQ(shownTexts[app::kPlanLongitudeLetter], "E");
    EXPECT_DOUBLE_EQ(shownReals[app::kPlanDistance], 40.0);
    EXPECT_EQ(macroFile(), "LOOP\nAREA -30.00 -160.00  40.00\nEMAP\nENDL\n");
    // On OK the command line carries the macro name 0000., formatted to 90 columns by core::fmtA.
    EXPECT_EQ(commandLine, core::fmtA("0000.", 90));
    // The dialog changes no area itself.
    EXPECT_FLOAT_EQ(mapsState().planArea.FLON, 200.0f);
}

TEST_F(PlanAreaDialog, TypedValuesFullGridAndLowerCaseLetters) {
    struct Case {
        const char* name;
        std::deque<Step> script;
        const char* macroLine;
    };
    std::vector<Case> cases;
    // West is written positive and east negative, so "W" gives 100.50 and a lower-case "e" gives
    // -100.50. Full Grid followed by OK writes zeros for all three values.
    cases.push_back(
        {"typed", {type(45.0, "N", 100.5, "W", 30.0, app::kPlanOk)}, "AREA  45.00  100.50  30.00"});
    cases.push_back(
        {"lower case", {type(45.0, "n", 100.5, "e", 30.0, app::kPlanOk)}, "AREA  45.00 -100.50  30.00"});
    cases.push_back({"full grid",
                     {FakeDialog::press(app::kPlanFullGrid), FakeDialog::press(app::kPlanOk)},
                     "AREA   0.00    0.00   0.00"});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A longer macro before leaves no lines behind.
        writeText("MACROS/0000.CMD", "A\nB\nC\nD\nE\nF\n");
        dialogs.script = std::move(c.script);
        EXPECT_EQ(openAt(40.0f, 100.0f, 30.0f), 0);
        EXPECT_EQ(macroFile(), std::string("LOOP\n") + c.macroLine + "\nEMAP\nENDL\n");
        // An empty script means the dialog consumed exactly the given steps and then closed.
        EXPECT_TRUE(dialogs.script.empty());
    }
}

// Each bad letter gets a box that names its own field, and the dialog stays up. Only the third
// step, with valid letters N and W, reaches the macro.
TEST_F(PlanAreaDialog, AnotherLetterIsRefusedNamingItsField) {
    Boxes boxes;
    dialogs.script = {type(45.0, "X", 100.0, "W", 30.0, app::kPlanOk),
                      type(45.0, "N", 100.0, "Q", 30.0, app::kPlanOk),
                      type(45.0, "N", 100.0, "W", 30.0, app::kPlanOk)};
    EXPECT_EQ(openAt(40.0f, 100.0f, 30.0f), 0);
    EXPECT_NE(boxes.since().find("Center Latitude: the hemisphere letter must be N or S"), std::string::npos);
    EXPECT_NE(boxes.since().find("Center Longitude: the hemisphere letter must be W or E"),
              std::string::npos);
    EXPECT_EQ(macroFile(), "LOOP\nAREA  45.00  100.00  30.00\nEMAP\nENDL\n");
}

TEST_F(PlanAreaDialog, CancelWritesNothing) {
    dialogs.script = {FakeDialog::press(app::kPlanCancel)};
    // Cancel returns 999, creates no macro file and leaves the 90 blanks of the command line
    // unchanged.
    EXPECT_EQ(openAt(40.0f, 100.0f, 30.0f), 999);
    EXPECT_FALSE(std::filesystem::exists(scratchDir() / "MACROS" / "0000.CMD"));
    EXPECT_EQ(commandLine, std::string(90, ' '));
}

TEST_F(PlanAreaDialog, AMacroThatCannotBeWrittenIsReported) {
    Boxes boxes;
    std::filesystem::remove_all(scratchDir() / "MACROS");
    writeText("MACROS", "a file where the folder should be");
    dialogs.script = {FakeDialog::press(app::kPlanOk)};
    EXPECT_EQ(openAt(40.0f, 100.0f, 30.0f), 999);
    EXPECT_NE(boxes.since().find("MACROS\\0000.CMD cannot be written"), std::string::npos);
}

TEST_F(PlanAreaDialog, LookupFillsTheAreaOfTheChosenLine) {
    // Lookup, choose "GREAT PLAINS" (line 4), then the reopened dialog shows it.
    std::map<int, double> reopened;
    std::map<int, std::string> letters;
    std::vector<std::string> listed;
    dialogs.script = {FakeDialog::press(app::kPlanLookup),
                      [&](FakeDialog& d) {
                          // Lookup replaces the plan dialog with the lookup dialog, which starts
                          // with no line selected (-1). Selection index 3 is the fourth line.
                          EXPECT_EQ(d.spec.id, app::kLookupDialog);
                          listed = d.lists[app::kLookupList];
                          EXPECT_EQ(d.getSelected(app::kLookupList), -1);
                          d.selections[app::kLookupList] = 3;
                          return DialogMessage{DialogMessage::Type::Button, app::kLookupOk};
                      },
                      [&](FakeDialog& d) {
                          // After Lookup OK the plan dialog comes back filled from the chosen
                          // line: 40, 100 W and a size of 14.
                          reopened = d.reals;
                          letters = d.texts;
                          return DialogMessage{DialogMessage::Type::Button, app::kPlanOk};
                      }};
    EXPECT_EQ(openAt(40.0f, 100.0f, 30.0f), 0);
    ASSERT_GE(listed.size(), 12u);
    EXPECT_EQ(listed[3], "GREAT PLAINS  ");  // cut to the longest name, "NORTH ATLANTIC"
    EXPECT_DOUBLE_EQ(reopened[app::kPlanLatitude], 40.0);
    EXPECT_DOUBLE_EQ(reopened[app::kPlanLongitude], 100.0);
    EXPECT_DOUBLE_EQ(reopened[app::kPlanDistance], 14.0);
    EXPECT_EQ(letters[app::kPlanLongitudeLetter], "W");
    EXPECT_EQ(macroFile(), "LOOP\nAREA  40.00  100.00  14.00\nEMAP\nENDL\n");
}

TEST(LookupTable, ShippedAreasAreWellFormed) {
    installShipped("DATA/AREA.DSP");
    std::vector<app::LookupEntry> table;
    // Table number 1 is the AREA.DSP installed above. Each entry holds five fields: latitude, N/S,
    // longitude, W/E and size.
    ASSERT_TRUE(app::readLookupTable(1, table));
    EXPECT_GE(table.size(), 12u);
    for (const auto& e : table) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(e.fields.size(), 5u);
        // The plan dialog reads 5, 6 and 6 characters of them.
        const auto lat = core::readF(e.fields[0].substr(0, 5), 1, 5);
        const auto lon = core::readF(e.fields[2].substr(0, 6), 1, 6);
        ASSERT_TRUE(lat && lon);
        EXPECT_LE(*lat, 90.0);
        EXPECT_LE(*lon, 180.0);
        EXPECT_TRUE(e.fields[1] == "N" || e.fields[1] == "S");
        EXPECT_TRUE(e.fields[3] == "W" || e.fields[3] == "E");
        // The decimal point sits at index 2, so a latitude reads as two digits, a point and two
        // decimals within the 5 characters that are parsed.
        EXPECT_EQ(e.fields[0].find('.'), 2u);  // two decimals, left-justified
        EXPECT_EQ(e.fields[0].substr(2, 3).size(), 3u);
        // The size must parse as an integer above zero; value_or(0) makes an unparsable size fail
        // this check as well.
        EXPECT_GT(core::readI(e.fields[4], 1, 3).value_or(0), 0);
    }
}

TEST(LookupTable, EndMarkerCancelMissingTableAndTheFirstThousand) {
    FakeDialogPlatform dialogs;
    Boxes boxes;
    // Eight 72-column blank entries form the buffer that MENUDISPLAYLOOKTABLE fills from the
    // chosen line.
    std::vector<std::string> entries(8, std::string(72, ' '));
    // Missing: reported, not created.
    EXPECT_EQ(MENUDISPLAYLOOKTABLE(2, entries), -999);
    EXPECT_FALSE(std::filesystem::exists(scratchDir() / "DATA" / "CROS.DSP"));
    EXPECT_NE(boxes.since().find("DATA\\CROS.DSP cannot be read"), std::string::npos);
    EXPECT_TRUE(dialogs.specs.empty());

    // Lines after the marker are not listed; the n-th of two equal names
    // gives its own line; Cancel gives -999 even with a line selected.
    writeText("DATA/TIME.DSP",
              "OMAHA           41.30 N95.90  W\nOMAHA           41.25 N96.00  W\n"
              "***DELETED***\nLATER           10.00 N10.00  W\n");
    dialogs.script = {[](FakeDialog& d) {
                          EXPECT_EQ(d.lists[app::kLookupList], (std::vector<std::string>{"OMAHA", "OMAHA"}));
                          d.selections[app::kLookupList] = 1;
                          return DialogMessage{DialogMessage::Type::Button, app::kLookupOk};
                      },
                      [](FakeDialog& d) {
                          d.selections[app::kLookupList] = 0;
                          return DialogMessage{DialogMessage::Type::Button, app::kLookupCancel};
                      }};
    // Selecting index 1 picks the second OMAHA line, and the call returns its one-based number, 2.
    // Its latitude goes into entries[0] and its longitude into entries[2], each padded to 72
    // columns.
    EXPECT_EQ(MENUDISPLAYLOOKTABLE(3, entries), 2);
    EXPECT_EQ(entries[0], core::fmtA("41.25", 72));
    EXPECT_EQ(entries[2], core::fmtA("96.00", 72));
    // Cancel returns -999 even though a line is selected, and the entries keep the earlier values.
    EXPECT_EQ(MENUDISPLAYLOOKTABLE(3, entries), -999);
    EXPECT_EQ(entries[0], core::fmtA("41.25", 72));  // unchanged

    // More than 1000 lines: the first 1000 and a log line.
    std::string big;
    // Each line holds a name padded to 16 columns followed by the same coordinates. With 1005
    // lines before the end marker, readLookupTable keeps P1 through P1000 and logs that the table
    // is too long.
    for (int k = 1; k <= 1005; ++k) big += core::fmtA("P" + std::to_string(k), 16) + "10.00 N10.00  W\n";
    writeText("DATA/TIME.DSP", big + "***DELETED***\n");
    std::vector<app::LookupEntry> table;
    ASSERT_TRUE(app::readLookupTable(3, table));
    EXPECT_EQ(table.size(), 1000u);
    EXPECT_EQ(core::trimRight(table.back().name), "P1000");
    EXPECT_NE(boxes.since().find("HOLDS MORE THAN 1000 ENTRIES"), std::string::npos);
}

class SpecsDialogs : public SampleOnPanel {
  protected:
    void SetUp() override {
        SampleOnPanel::SetUp();
        char result = ' ';
        // The hour and level dialogs below read these lists, so set-up stops unless SAVLVTM
        // reports '0'.
        SAVLVTM(result);  // the lists a listing of the sample writes
        ASSERT_EQ(result, '0');
    }
    FakeDialogPlatform dialogs;
};

TEST_F(SpecsDialogs, HourDialogListsTheSampleHoursAndStoresWhatIsTyped) {
    std::vector<std::string> items;
    std::map<int, int> shown;
    std::string refused;
    dialogs.script = {[&](FakeDialog& d) {
                          items = d.lists[app::kHourList];
                          shown = d.ints;
                          // 36 is not among the sample hours, so the refusal goes to the message
                          // area and the dialog stays up. The pair typed here, 12 and 60, stays in
                          // the fields that the second step keeps.
                          d.ints[app::kHourField] = 36;  // not in the list: refused, the dialog stays
                          d.ints[app::kHourPairStart] = 12;
                          d.ints[app::kHourPairEnd] = 60;
                          return DialogMessage{DialogMessage::Type::Button, app::kHourOk};
                      },
                      [&](FakeDialog& d) {
                          // The refusal text is taken from the first message-area row while the
                          // dialog is still up.
                          refused = messagesState().messageArea.rows.empty()
                                        ? std::string()
                                        : messagesState().messageArea.rows[0];
                          d.ints[app::kHourField] = 72;
                          return DialogMessage{DialogMessage::Type::Button, app::kHourOk};
                      }};
    // The hour pair is set before opening so the dialog shows 24 as its end hour. The list shows
    // the hours right-justified in three columns.
    griddataState().fieldSelection.HourPair = {0, 24};
    int status = -1;
    MENUSPECSFORECASTENTRY(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(items, (std::vector<std::string>{"  0", " 24", " 48", " 72", " 96"}));
    EXPECT_EQ(shown[app::kHourField], 0);
    EXPECT_EQ(shown[app::kHourPairEnd], 24);
    EXPECT_NE(refused.find("FORECAST HOUR 36 IS NOT IN THE FILE: ITS HOURS ARE 0 24 48 72 96"),
              std::string::npos)
        << refused;
    const auto& fs = griddataState().fieldSelection;
    EXPECT_EQ(fs.ForecastHour, 72);
    EXPECT_EQ(fs.HourPair[0], 12);
    EXPECT_EQ(fs.HourPair[1], 60);
    EXPECT_NE(commandState().SpecificationLine.find("72"), std::string::npos);

    // Cancel changes nothing.
    dialogs.script = {[](FakeDialog& d) {
        d.ints[app::kHourField] = 48;
        return DialogMessage{DialogMessage::Type::Button, app::kHourCancel};
    }};
    MENUSPECSFORECASTENTRY(status);
    EXPECT_EQ(status, 999);
    EXPECT_EQ(fs.ForecastHour, 72);
}

TEST_F(SpecsDialogs, LevelDialogRightJustifiesAndUpperCasesTheCodes) {
    std::vector<std::string> items;
    dialogs.script = {[&](FakeDialog& d) {
        items = d.lists[app::kLevelList];
        // Level codes are shown right-justified in four columns. The typed "500" is stored as "
        // 500" and "sfc" as " SFC"; " 700" is stored as typed.
        EXPECT_EQ(d.texts[app::kLevelField], " 500");
        d.texts[app::kLevelField] = "500";
        d.texts[app::kLayerBottom] = "sfc";
        d.texts[app::kLayerTop] = " 700";
        return DialogMessage{DialogMessage::Type::Button, app::kLevelOk};
    }};
    int status = -1;
    MENUSPECSVERTICALENTRY(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(items,
              (std::vector<std::string>{"1000", " 850", " 700", " 500", " 300", " 200", " 100", " SFC"}));
    const auto& fs = griddataState().fieldSelection;
    EXPECT_EQ(fs.CurrentLevelCode, Word(" 500"));
    EXPECT_EQ(fs.LayerLevels[0], Word(" SFC"));
    EXPECT_EQ(fs.LayerLevels[1], Word(" 700"));
}

TEST_F(SpecsDialogs, AListThatCannotBeReadIsReportedAndNothingIsShown) {
    Boxes boxes;
    // A time list that ends partway through a record cannot be read. The hour dialog then returns
    // 999 with an error box and shows nothing.
    writeText("CURRTIM.DSP", "  0  24 4");  // a part of a record at the end
    int status = -1;
    MENUSPECSFORECASTENTRY(status);
    EXPECT_EQ(status, 999);
    EXPECT_TRUE(dialogs.specs.empty());
    EXPECT_NE(boxes.since().find("****ERROR READING PARMETERS FROM TIME"), std::string::npos);
    // Missing: nothing shown, no box.
    std::filesystem::remove(scratchDir() / "CURRLEV.DSP");
    // The log length is noted so the check after it looks only at what the vertical-level attempt
    // logs.
    const size_t before = boxes.since().size();
    // With CURRLEV.DSP missing, the level dialog returns 999 silently: no dialog and no error box.
    MENUSPECSVERTICALENTRY(status);
    EXPECT_EQ(status, 999);
    EXPECT_TRUE(dialogs.specs.empty());
    EXPECT_EQ(boxes.since().substr(before).find("ERROR"), std::string::npos);
}

TEST_F(SpecsDialogs, FileChangeMakesTheChosenFileCurrentAndCancelKeepsIt) {
    writeFixture(
        [] {
            // A second grid file, file number 2, is written and opened so two files are listed.
            // Opening it makes it the current file.
            auto f = fixtureFile(2, 73, 37, {{"HGHT", " 500", 0}});
            f.gds = latLonDescription(73, 37, -90000, 0, 5000, 5000);
            return f;
        }(),
        "SECOND.QAV");
    ASSERT_EQ(openNew("SECOND.QAV"), 0);
    ASSERT_EQ(griddataState().currentGridFile.CurrentFileNumber, 2);
    std::vector<std::string> names;
    int selected = -2;
    dialogs.script = {[&](FakeDialog& d) {
                          names = d.lists[app::kFileChangeList];
                          // The list starts on the current file, index 1. Choosing index 0 and
                          // then cancelling leaves file 2 current.
                          selected = d.getSelected(app::kFileChangeList);
                          d.selections[app::kFileChangeList] = 0;
                          return DialogMessage{DialogMessage::Type::Button, app::kFileChangeCancel};
                      },
                      [&](FakeDialog& d) {
                          d.selections[app::kFileChangeList] = 0;
                          return DialogMessage{DialogMessage::Type::Button, app::kFileChangeOk};
                      }};
    CHANGEFORECASTFILE();
    EXPECT_EQ(names, (std::vector<std::string>{"SAMPLE.QAV", "SECOND.QAV"}));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(griddataState().currentGridFile.CurrentFileNumber, 2);
    // The second run chooses index 0 and presses OK, which makes SAMPLE.QAV (file 1) current and
    // puts its name into the specification line.
    CHANGEFORECASTFILE();
    EXPECT_EQ(griddataState().currentGridFile.CurrentFileNumber, 1);
    EXPECT_NE(commandState().SpecificationLine.find("SAMPLE.QAV"), std::string::npos);
}

}  // namespace
}  // namespace kest::test
