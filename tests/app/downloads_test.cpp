// The File menu's downloads and conversions, played by dialog scripts with
// the outside programs recorded in place of started: the download lists of
// GRIB\USER\ and TARVELD's request, the WAFS area list and the converters,
// the observation conversion's proposals and BRELLOK's arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/download_menus.h"
#include "app/grib_conversion.h"
#include "app/observation_conversion.h"
#include "maps/wafs_areas.h"
#include "common/dialog_fakes.h"
#include "common/platform_fakes.h"
#include "common/program_starter_fake.h"
#include "common/test_support.h"
#include "core/log.h"
#include "griddata/state.h"
#include "platform/dialogs.h"
#include "settings/state.h"

namespace kest::test {
namespace {

using platform::DialogMessage;
using Step = FakeDialog::Step;

// Selects line `line` (from 0) of list `list` and presses `button`.
Step pick(int list, int line, int button) {
    // The step keeps its three numbers by copy, so it can sit in a script long after this call
    // returns. The cases below use a line of -1 for a list with nothing selected.
    return [=](FakeDialog& d) {
        d.selections[list] = line;
        return DialogMessage{DialogMessage::Type::Button, button};
    };
}

// What a dialog held when a step came (the dialog is gone once the code
// closes it).
struct Seen {
    // Each map is keyed by control id, as the dialog's own maps are; lists hold the lines a list
    // control showed.
    std::map<int, int> ints;
    std::map<int, std::string> texts;
    std::map<int, bool> checks;
    std::map<int, std::vector<std::string>> lists;
};
// The Seen is taken by reference, so it must outlive the script's run. The dialog's contents are
// copied before the wrapped step acts, so a following `fill` or `pick` does not show up in what
// was seen.
Step seeing(Seen& seen, Step step) {
    return [&seen, step](FakeDialog& d) {
        seen.ints = d.ints;
        seen.texts = d.texts;
        seen.checks = d.checks;
        seen.lists = d.lists;
        return step(d);
    };
}

// `from` must not pass the log's present length, or substr throws std::out_of_range; each caller
// takes it from the log's size before acting.
std::string logSince(size_t from) { return core::logContents().substr(from); }

// A program file in BIN\ of the installation (its content does not matter:
// the recorder starts nothing).
void installProgram(const std::string& name) { writeText("BIN/" + name, "#!/bin/sh\n"); }

// Each case runs non-interactive with the five outside programs present in BIN, so a
// missing-program case has to remove its file itself. The log's length at set-up lets log() show
// only the lines this case wrote. The dialog and program-starter fakes are members, so they are
// built before SetUp runs and a case can read the dialog specs and the started programs from them.
class Outside : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setInteractive(false);
        for (const char* p : {"TARVELD", "VOSTRANE32", "NELMARIK32", "NUSKETTAVI32", "BRELLOK"})
            installProgram(p);
        logStart = core::logContents().size();
    }
    std::string log() const { return logSince(logStart); }
    FakeDialogPlatform dialogs;
    ProgramStarterFake programs;
    size_t logStart = 0;
};

// ---------------------------------------------------------------- WAFS areas

TEST(WafsAreaList, HoldsTheAreaLinesCharacterForCharacter) {
    const auto& l = maps::wafsAreaList();
    ASSERT_EQ(l.size(), 72u);
    struct Case {
        int line;
        const char* text;
    };
    // Worked out from the octant spans: I and M 30W-60E, J and N 60E-150E,
    // K and O 150E-120W, L and P 120W-30W (four octants end where they began);
    // "(Octants=" at column 58 (single-hemisphere, hemisphere and selected
    // areas) or 56 (global and pole-to-pole).
    const Case cases[] = {
        {1, "                           --- Global Coverage ---"},
        {2, "WFG - GLOBE Centered on Greenwich                      (Octants=OPMNKLIJ) "},
        {9, "WNW - NORTHERN HEMISPHERE Centered on Western Hemisphere (Octants=JKLI) "},
        {18, "MI4 - Europe,Africa and Western Asia                     (Octants=MNIJ) "},
        {20, "WI1 - AREA between  30W to  60E and  0N to 90N           (Octants=I) "},
        {26, "WJ3 - AREA between  60E to  30W and  0N to 90N           (Octants=JKL) "},
        {35, "WL4 - AREA between 120W to 120W and  0N to 90N           (Octants=LIJK) "},
        {39, "WM2 - AREA between  30W to 150E and 90S to  0N           (Octants=MN) "},
        {53, "WP4 - AREA between 120W to 120W and 90S to  0N           (Octants=PMNO) "},
        {56, "MI2 - AREA between  30W to  60E and 90S to 90N         (Octants=MI) "},
        {62, "NJ6 - AREA between  60E to  30W and 90S to 90N         (Octants=NOPJKL) "},
        {71, "PL8 - AREA between 120W to 120W and 90S to 90N         (Octants=PMNOLIJK) "},
    };
    // Lines are counted from 1 in the cases, hence the minus one.
    for (const auto& c : cases) EXPECT_EQ(l[size_t(c.line - 1)], c.text) << "line " << c.line;
    // The headings, and only they, begin with three blanks.
    const std::set<int> headings = {1, 6, 15, 19, 36, 37, 54, 55, 72};
    // The layout of every line is checked, not only the sampled ones. A heading is any line
    // shorter than three characters or starting with three blanks.
    for (int k = 1; k <= 72; ++k) {
        const std::string_view line = l[size_t(k - 1)];
        // A line shorter than three characters, an empty one among them, counts as a heading.
        const bool blank = line.size() < 3 || line.substr(0, 3) == "   ";
        EXPECT_EQ(blank, headings.count(k) == 1) << "line " << k;
        if (blank) continue;
        // If "(Octants=" is missing, find gives npos, and npos + 1 wraps to 0, so the column check
        // fails instead of passing by chance.
        const size_t open = line.find("(Octants=");
        const bool wide = k <= 5 || k >= 56;
        EXPECT_EQ(open + 1, wide ? 56u : 58u) << "line " << k;
        EXPECT_EQ(line.substr(line.size() - 2), ") ") << "line " << k;
    }
}

// An unknown code, a blank one and one of two letters all give an empty octant string instead of
// failing.
TEST(WafsAreaList, GivesTheOctantsOfAnAreaCode) {
    const std::pair<const char*, const char*> cases[] = {
        {"WK2", "KL"},   {"NJ6", "NOPJKL"}, {"WFG", "OPMNKLIJ"}, {"PL2", "PL"}, {"OK4", "OPKL"},
        {"WSW", "NOPM"}, {"WND", "IJKL"},   {"XYZ", ""},         {"   ", ""},   {"WK", ""},
    };
    for (const auto& [code, octants] : cases) EXPECT_EQ(maps::wafsAreaOctants(code), octants) << code;
}

// ----------------------------------------------------------------- downloads

class Downloads : public Outside {};

TEST_F(Downloads, LineTwelveOfTheWafsCategoriesOpensItsSelectionList) {
    std::string categories;
    for (int k = 1; k <= 14; ++k) categories += "WAFS category " + std::to_string(k) + "\n";
    writeText("GRIB/USER/WAFSGDL.LST", categories);
    writeText("GRIB/USER/WAFSGDL.012", "WAFS12  the twelfth\n    heading\n");
    Seen seen;
    dialogs.script = {pick(1084, 11, 1086), seeing(seen, pick(1085, 0, 1088))};
    CREATEDLMENU1(40017);
    ASSERT_EQ(dialogs.specs.size(), 2u);
    EXPECT_EQ(dialogs.specs[0].id, 115);
    EXPECT_EQ(dialogs.specs[0].caption, "GRIB Download Category");
    EXPECT_EQ(dialogs.specs[1].id, 116);
    EXPECT_EQ(dialogs.specs[1].caption, "GRIB Download Selection");
    // Every line cut (here: padded) to the length of the longest.
    EXPECT_EQ(seen.lists[1085], (std::vector<std::string>{"WAFS12  the twelfth", "    heading        "}));
    // The chosen category number reaches the log as CMDMNUNUM 2.
    EXPECT_NE(log().find("CDLM2: CMDMNUNUM 2 = 12"), std::string::npos);
    ASSERT_EQ(programs.started.size(), 1u);
    // The request code is the line's first word, given to the downloader with ".DAT" added and as
    // its only argument.
    EXPECT_EQ(programs.started[0].args, (std::vector<std::string>{"WAFS12.DAT"}));
}

// The menu runs twice with one four-step script, two steps per run. The second run's shorter code
// shows that nothing of the first run's longer code is left over in the argument.
TEST_F(Downloads, StartsTheDownloaderFromBinWithTheRequestFileOnly) {
    writeText("GRIB/USER/REGGDL.LST", "GFS global\n");
    writeText("GRIB/USER/REGGDL.001", "ABCDEFGHIJ long code\nABCDE   short code\n");
    dialogs.script = {pick(1084, 0, 1086), pick(1085, 0, 1088), pick(1084, 0, 1086), pick(1085, 1, 1088)};
    CREATEDLMENU1(40022);
    CREATEDLMENU1(40022);
    ASSERT_EQ(programs.started.size(), 2u);
    // The first eight characters, then a short code after a long one.
    EXPECT_EQ(programs.started[0].args, (std::vector<std::string>{"ABCDEFGH.DAT"}));
    EXPECT_EQ(programs.started[1].args, (std::vector<std::string>{"ABCDE.DAT"}));
    // The downloader is started from BIN of the installation, with the installation as its working
    // directory.
    EXPECT_EQ(programs.started[1].program, scratchDir() / "BIN" / "TARVELD");
    EXPECT_EQ(programs.started[1].workDir, scratchDir());
}

// Every download command goes through a category dialog and then a selection dialog. Each command
// has its own dialog ids and its own list and OK control ids, while the five GRIB commands share
// one pair of dialogs.
TEST_F(Downloads, EachMenuHasItsListsAndDialogs) {
    struct Case {
        int command;
        const char* list;
        const char* selection;
        int categoryDialog, categoryList, categoryOk, selectionDialog, selectionList, selectionOk;
    };
    const Case cases[] = {
        {40017, "WAFSGDL.LST", "WAFSGDL.001", 115, 1084, 1086, 116, 1085, 1088},
        {40022, "REGGDL.LST", "REGGDL.001", 115, 1084, 1086, 116, 1085, 1088},
        {40021, "MOSGDL.LST", "MOSGDL.001", 115, 1084, 1086, 116, 1085, 1088},
        {40023, "EREGGDL.LST", "EREGGDL.001", 115, 1084, 1086, 116, 1085, 1088},
        {40025, "EWAFSGDL.LST", "EWAFSGDL.001", 115, 1084, 1086, 116, 1085, 1088},
        {40034, "OBSDL.LST", "OBSDL.001", 122, 1113, 1114, 123, 1116, 1117},
        {40039, "FRNTDL.LST", "FRNTDL.001", 138, 1575, 1576, 139, 1578, 1579},
    };
    for (const auto& c : cases) {
        writeText(std::string("GRIB/USER/") + c.list, "category\n");
        writeText(std::string("GRIB/USER/") + c.selection, "CODE1   what\n");
        // The fakes are cleared each round, so index 0 below refers to this command's first dialog
        // and its one started program.
        dialogs.specs.clear();
        programs.started.clear();
        dialogs.script = {pick(c.categoryList, 0, c.categoryOk), pick(c.selectionList, 0, c.selectionOk)};
        CREATEDLMENU1(c.command);
        ASSERT_EQ(dialogs.specs.size(), 2u) << c.command;
        EXPECT_EQ(dialogs.specs[0].id, c.categoryDialog) << c.command;
        EXPECT_EQ(dialogs.specs[1].id, c.selectionDialog) << c.command;
        ASSERT_EQ(programs.started.size(), 1u) << c.command;
        EXPECT_EQ(programs.started[0].args, (std::vector<std::string>{"CODE1.DAT"})) << c.command;
    }
    // After the loop the specs are those of the last case, 40039, the frontal-position download.
    EXPECT_EQ(dialogs.specs[0].caption, "Frontal Position Download Category");
}

// Codes with shell signs, a blank, "$(", or dots and slashes start nothing. Underscores and dashes
// pass, and so does lower case, which is kept as typed in the argument.
TEST_F(Downloads, RefusesACodeThatIsNotLettersDigitsOrDashes) {
    struct Case {
        const char* line;
        bool starts;
        const char* arg;
    };
    const Case cases[] = {
        {"A&B     x", false, ""}, {"A|B     x", false, ""},          {"A>B     x", false, ""},
        {"A;rm -r x", false, ""}, {"A B     x", false, ""},          {"$(ls)   x", false, ""},
        {"../ETC  x", false, ""}, {"AB_1-x  y", true, "AB_1-x.DAT"}, {"z9      y", true, "z9.DAT"},
    };
    // Both list files are rewritten every round, so each round sees only its own code line.
    for (const auto& c : cases) {
        writeText("GRIB/USER/OBSDL.LST", "category\n");
        writeText("GRIB/USER/OBSDL.001", std::string(c.line) + "\n");
        programs.started.clear();
        const size_t from = core::logContents().size();
        dialogs.script = {pick(1113, 0, 1114), pick(1116, 0, 1117)};
        CREATEDLMENU1(40034);
        EXPECT_EQ(programs.started.size(), c.starts ? 1u : 0u) << c.line;
        if (c.starts) {
            ASSERT_FALSE(programs.started.empty());
            EXPECT_EQ(programs.started[0].args, (std::vector<std::string>{c.arg})) << c.line;
        } else {
            // A refused code shows a message box and also writes its own log line, both looked for
            // only in the log written since this round began.
            EXPECT_NE(logSince(from).find("MESSAGE BOX (Download): INVALID DOWNLOAD REQUEST CODE"),
                      std::string::npos)
                << c.line;
            EXPECT_NE(logSince(from).find("CDLM2: INVALID DOWNLOAD REQUEST CODE"), std::string::npos)
                << c.line;
        }
    }
}

// A line starting with blanks is a heading, and picking it shows the same list again. That gives
// four dialog specs for the two real picks.
TEST_F(Downloads, AHeadingShowsTheListAgainAndCancelStartsNothing) {
    writeText("GRIB/USER/FRNTDL.LST", "    Fronts\nNorth America\n");
    writeText("GRIB/USER/FRNTDL.002", "    Heading\nFRT1    today\n");
    // Heading in both lists, then the real lines.
    dialogs.script = {pick(1575, 0, 1576), pick(1575, 1, 1576), pick(1578, 0, 1579), pick(1578, 1, 1579)};
    CREATEDLMENU1(40039);
    EXPECT_EQ(dialogs.specs.size(), 4u);
    ASSERT_EQ(programs.started.size(), 1u);
    EXPECT_EQ(programs.started[0].args, (std::vector<std::string>{"FRT1.DAT"}));

    // Cancel with a line selected, at either level; OK with none.
    const std::deque<Step> scripts[] = {
        {pick(1575, 1, 1577)},
        {pick(1575, 1, 1576), pick(1578, 1, 1580)},
        {pick(1575, -1, 1576)},
        {pick(1575, 1, 1576), pick(1578, -1, 1579)},
    };
    // An empty script afterwards means every scripted step was used, so each dialog the script
    // expects did come up.
    for (const auto& s : scripts) {
        programs.started.clear();
        dialogs.script = s;
        CREATEDLMENU1(40039);
        EXPECT_TRUE(programs.started.empty());
        EXPECT_TRUE(dialogs.script.empty());
    }
}

// The missing file is logged with a backslash path, as the program names its folders.
TEST_F(Downloads, AMissingDownloaderIsLoggedAndShown) {
    std::filesystem::remove(scratchDir() / "BIN" / "TARVELD");
    writeText("GRIB/USER/MOSGDL.LST", "MOS\n");
    writeText("GRIB/USER/MOSGDL.001", "MOS1    x\n");
    dialogs.script = {pick(1084, 0, 1086), pick(1085, 0, 1088)};
    CREATEDLMENU1(40021);
    EXPECT_TRUE(programs.started.empty());
    EXPECT_NE(log().find("CDLM2: TARVELD ERROR = BIN\\TARVELD NOT FOUND"), std::string::npos);
    EXPECT_NE(log().find("MESSAGE BOX (TARVELD): TARVELD WAS NOT STARTED"), std::string::npos);

    // A program that is there but will not start: the same.
    installProgram("TARVELD");
    programs.fail = "permission denied";
    dialogs.script = {pick(1084, 0, 1086), pick(1085, 0, 1088)};
    CREATEDLMENU1(40021);
    EXPECT_NE(log().find("CDLM2: TARVELD ERROR = permission denied"), std::string::npos);
}

TEST_F(Downloads, ListsBeyond999LinesShowTheFirst999) {
    std::string categories;
    for (int k = 1; k <= 1005; ++k) categories += "C" + std::to_string(k) + "\n";
    writeText("GRIB/USER/REGGDL.LST", categories);
    writeText("GRIB/USER/REGGDL.123", "R123    x\n");
    dialogs.script = {pick(1084, 122, 1086), pick(1085, 0, 1088)};
    CREATEDLMENU1(40022);
    ASSERT_EQ(dialogs.specs.size(), 2u);
    EXPECT_NE(log().find("REGGDL.LST HAS MORE THAN 999 LINES"), std::string::npos);
    EXPECT_NE(log().find("CDLM2: CMDMNUNUM 3 = 123"), std::string::npos);
    ASSERT_EQ(programs.started.size(), 1u);
    EXPECT_EQ(programs.started[0].args, (std::vector<std::string>{"R123.DAT"}));
}

// With no category list file, no dialog comes up and nothing starts.
TEST_F(Downloads, AMissingCategoryListDoesNothing) {
    CREATEDLMENU1(40017);
    EXPECT_TRUE(dialogs.specs.empty());
    EXPECT_TRUE(programs.started.empty());
}

// ----------------------------------------------------------- GRIB conversion

class GribConversion : public Outside {};

TEST_F(GribConversion, TheWafsAreaNamesTheOctantFile) {
    // Line 29 (from 1) is WK2; heading line 1 and blank line 36 first.
    Seen seen;
    dialogs.script = {pick(1025, 0, 1023), pick(1025, 35, 1023), seeing(seen, pick(1025, 28, 1023))};
    INGESTGRIB(1);
    ASSERT_EQ(dialogs.specs.size(), 3u);
    EXPECT_EQ(dialogs.specs[0].id, 107);
    EXPECT_EQ(dialogs.specs[0].caption, "WAFS Area Selection Menu");
    EXPECT_EQ(seen.lists[1025][28].substr(0, 3), "WK2");
    ASSERT_EQ(programs.started.size(), 1u);
    EXPECT_EQ(programs.started[0].program, scratchDir() / "BIN" / "VOSTRANE32");
    // The area code picks the octant file, "OCTETS." followed by the code, as the converter's only
    // argument.
    EXPECT_EQ(programs.started[0].args, (std::vector<std::string>{"OCTETS.WK2"}));
}

// Button 1024 cancels, and OK (1023) with nothing selected also starts nothing. Either way the one
// step is used up.
TEST_F(GribConversion, CancelOrNoAreaStartsNothing) {
    const std::deque<Step> scripts[] = {{pick(1025, 28, 1024)}, {pick(1025, -1, 1023)}};
    for (const auto& s : scripts) {
        dialogs.script = s;
        INGESTGRIB(1);
        EXPECT_TRUE(programs.started.empty());
        EXPECT_TRUE(dialogs.script.empty());
    }
}

// Kinds 2 and 3 start their converters with no arguments and no dialog. Kind 4 starts nothing and
// brings up no dialog.
TEST_F(GribConversion, RegularAndMosStartTheirConverters) {
    const std::pair<int, const char*> cases[] = {{2, "NELMARIK32"}, {3, "NUSKETTAVI32"}};
    for (const auto& [kind, program] : cases) {
        programs.started.clear();
        INGESTGRIB(kind);
        ASSERT_EQ(programs.started.size(), 1u) << kind;
        EXPECT_EQ(programs.started[0].program, scratchDir() / "BIN" / program);
        EXPECT_TRUE(programs.started[0].args.empty());
    }
    programs.started.clear();
    INGESTGRIB(4);
    EXPECT_TRUE(programs.started.empty());
    EXPECT_TRUE(dialogs.specs.empty());
}

TEST_F(GribConversion, AMissingConverterIsLoggedAndShown) {
    std::filesystem::remove(scratchDir() / "BIN" / "NELMARIK32");
    INGESTGRIB(2);
    EXPECT_NE(log().find("INGESTGRIB: NELMARIK32 ERROR = BIN\\NELMARIK32 NOT FOUND"), std::string::npos);
    EXPECT_NE(log().find("MESSAGE BOX (NELMARIK32): NELMARIK32 WAS NOT STARTED"), std::string::npos);
}

// ---------------------------------------------------- observation conversion

class ObservationConversion : public Outside {
  protected:
    // Only year, month, day and hour of the faked time are set. TearDown puts back an empty
    // function so later cases do not keep the fake.
    void clock(int year, int month, int day, int hour) {
        fakeClock([=] {
            platform::ClockTime t;
            t.year = year;
            t.month = month;
            t.day = day;
            t.hour = hour;
            return t;
        });
    }
    void TearDown() override { fakeClock({}); }
};

Step press(int id) { return FakeDialog::press(id); }

// The second line of FTPCMD.DAT is an hour offset added to the clock before the proposal is made.
// The proposed day and surface hour are those of the shifted time, and the upper-air hour is 12
// from noon on and 0 before. For example, 2024-03-01 02h shifted by -5 gives 2024-02-29 21h, so
// the day is 29, surface 21 and upper 12.
TEST_F(ObservationConversion, ProposesTheDayAndHoursFromTheShiftedClock) {
    struct Case {
        int year, month, day, hour, offset;
        int wantDay, wantSurface, wantUpper;
    };
    const Case cases[] = {
        {2024, 12, 31, 21, 5, 1, 2, 0},   // into the next year
        {2024, 2, 28, 22, 3, 29, 1, 0},   // leap year
        {2023, 2, 28, 22, 3, 1, 1, 0},    // common year
        {1900, 2, 28, 23, 1, 1, 0, 0},    // divisible by 100: common
        {2000, 2, 28, 23, 1, 29, 0, 0},   // divisible by 400: leap
        {2024, 3, 1, 2, -5, 29, 21, 12},  // back into February of a leap year
        {2023, 3, 1, 2, -5, 28, 21, 12},
        {2024, 1, 1, 1, -2, 31, 23, 12},  // back into December of the year before
        {2024, 6, 15, 11, 0, 15, 11, 0},
        {2024, 6, 15, 12, 0, 15, 12, 12},
    };
    for (const auto& c : cases) {
        // The first line of the file is left as it is in every case. Only the offset line changes.
        writeText("FTPCMD.DAT", "7\n" + std::to_string(c.offset) + "\n");
        clock(c.year, c.month, c.day, c.hour);
        Seen seen;
        // Button 1112 closes the dialog without converting, so what was seen is the untouched
        // proposal.
        dialogs.script = {seeing(seen, press(1112))};
        INGESTOBS();
        const std::string what = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                                 std::to_string(c.day) + " " + std::to_string(c.hour) + "h " +
                                 std::to_string(c.offset);
        // Each call adds one dialog spec, and back() is this round's.
        EXPECT_EQ(dialogs.specs.back().id, 121);
        EXPECT_EQ(seen.ints[1105], c.wantDay) << what;
        EXPECT_EQ(seen.ints[1106], c.wantSurface) << what;
        EXPECT_EQ(seen.ints[1107], c.wantUpper) << what;
    }
    EXPECT_TRUE(programs.started.empty());
}

// With no offset file, one is made and the clock's time is proposed unshifted (20h on day 10). An
// offset that is not a number also leaves the hour at 20.
TEST_F(ObservationConversion, AMissingOffsetFileIsMadeAndCountsAsZero) {
    clock(2024, 5, 10, 20);
    Seen seen;
    dialogs.script = {seeing(seen, press(1112))};
    INGESTOBS();
    EXPECT_TRUE(std::filesystem::exists(scratchDir() / "FTPCMD.DAT"));
    EXPECT_EQ(seen.ints[1105], 10);
    EXPECT_EQ(seen.ints[1106], 20);
    writeText("FTPCMD.DAT", "1\nxyz\n");
    dialogs.script = {seeing(seen, press(1112))};
    INGESTOBS();
    EXPECT_EQ(seen.ints[1106], 20);
}

// Sets the dialog's fields as a person would, then presses OK.
struct Form {
    int day = 5;
    bool surface = false;
    int surfaceHour = 0;
    bool upper = false;
    int upperHour = 0;
    bool nws = false, wafs = false;
    int grid = 3;
    std::string octants = "        ";
    bool reanalyse = false;
};
// Every field is set before OK (1111), so nothing the dialog proposed is left in place.
Step fill(Form f) {
    return [f](FakeDialog& d) {
        d.ints[1105] = f.day;
        d.checks[1119] = f.surface;
        d.ints[1106] = f.surfaceHour;
        d.checks[1120] = f.upper;
        d.ints[1107] = f.upperHour;
        d.checks[1103] = f.nws;
        d.checks[1104] = f.wafs;
        d.ints[1108] = f.grid;
        d.texts[1110] = f.octants;
        d.checks[1109] = f.reanalyse;
        return DialogMessage{DialogMessage::Type::Button, 1111};
    };
}

// The arguments come in a fixed order. First D with the two-digit day, then S and U with two-digit
// hours when ticked, then N with the grid in three digits or W with the octants upper-cased and
// blanks dropped, and finally R when reanalysing. So "ijkl    " becomes WIJKL.
TEST_F(ObservationConversion, OkStartsTheConverterWithOneArgumentPerPart) {
    struct Case {
        Form form;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {{5, true, 0, false, 0, true, false, 3, "", false}, {"D05", "S00", "N003"}},
        {{5, false, 0, false, 0, false, true, 3, "ijkl    ", false}, {"D05", "WIJKL"}},
        {{31, true, 23, true, 12, true, false, 255, "", true}, {"D31", "S23", "U12", "N255", "R"}},
        {{1, false, 0, true, 0, false, true, 3, "MNOPIJKL", false}, {"D01", "U00", "WMNOPIJKL"}},
    };
    for (const auto& c : cases) {
        programs.started.clear();
        dialogs.script = {fill(c.form)};
        INGESTOBS();
        ASSERT_EQ(programs.started.size(), 1u);
        EXPECT_EQ(programs.started[0].program, scratchDir() / "BIN" / "BRELLOK");
        EXPECT_EQ(programs.started[0].args, c.args);
    }
}

TEST_F(ObservationConversion, RefusesNoGridAndBadOctantsAndStaysOpen) {
    struct Case {
        Form form;
        const char* message;
    };
    const char* noGrid = "CHOOSE AN NWS GRID OR WAFS OCTANTS";
    const char* badOctants = "OCTANT LETTERS MUST BE I TO P, EACH ONCE";
    const Case cases[] = {
        {{5, true, 0, false, 0, false, false, 3, "IJKL", false}, noGrid},
        {{5, true, 0, false, 0, false, true, 3, "        ", false}, badOctants},
        {{5, true, 0, false, 0, false, true, 3, "IJQ", false}, badOctants},
        {{5, true, 0, false, 0, false, true, 3, "IJI", false}, badOctants},
        {{5, true, 0, false, 0, false, true, 3, "I J", false}, badOctants},
        {{5, true, 0, false, 0, false, true, 3, "A&B", false}, badOctants},
    };
    for (const auto& c : cases) {
        const size_t from = core::logContents().size();
        dialogs.script = {fill(c.form), press(1112)};
        INGESTOBS();
        EXPECT_TRUE(programs.started.empty()) << c.form.octants;
        EXPECT_TRUE(dialogs.script.empty()) << c.form.octants;
        // The message text follows "): " in the log line, after the caption.
        EXPECT_NE(logSince(from).find(std::string("): ") + c.message), std::string::npos) << c.form.octants;
    }
}

// Cancel (1112) starts nothing even with NWS and surface ticked.
TEST_F(ObservationConversion, CancelWithTheFormFilledStartsNothing) {
    dialogs.script = {[](FakeDialog& d) {
        d.checks[1103] = true;
        d.checks[1119] = true;
        return DialogMessage{DialogMessage::Type::Button, 1112};
    }};
    INGESTOBS();
    EXPECT_TRUE(programs.started.empty());
}

// Button 1121 puts the proposals back: the day from the clock, the grid from the stored ObsGridId,
// the WAFS and reanalyse boxes cleared and the octant field emptied. The second step catches the
// form after that.
TEST_F(ObservationConversion, ClearTakesTheProposalsAgain) {
    settingsState().settingsStore.ObsGridId = 211;
    clock(2024, 5, 10, 20);
    Seen seen;
    dialogs.script = {[](FakeDialog& d) {
                          d.ints[1105] = 3;
                          d.ints[1108] = 7;
                          d.checks[1104] = true;
                          d.checks[1109] = true;
                          d.texts[1110] = "IJ";
                          return DialogMessage{DialogMessage::Type::Button, 1121};
                      },
                      seeing(seen, press(1112))};
    INGESTOBS();
    EXPECT_EQ(seen.ints[1105], 10);
    EXPECT_EQ(seen.ints[1108], 211);
    EXPECT_FALSE(seen.checks[1104]);
    EXPECT_FALSE(seen.checks[1109]);
    // The octant field is empty, so that all 8 letters can be typed.
    EXPECT_EQ(seen.texts[1110], "");
}

// Button 1567 opens the observation file shown in text 1568. What was seen is caught before the
// press, so it shows the file name as the dialog proposed it.
TEST_F(ObservationConversion, TheObservationFileOfTheOpenGridFile) {
    // No observations with the open file: "N/A", and Edit says so.
    Seen seen;
    dialogs.script = {seeing(seen, press(1567)), press(1112)};
    INGESTOBS();
    EXPECT_EQ(seen.texts[1568], "N/A");
    EXPECT_NE(log().find("MESSAGE BOX (File Error): No Observation File to Open"), std::string::npos);

    // An observation grid file: its observation file in OBS\ of the grid folder.
    griddataState().flags.ProfileSourceMode = 1;
    griddataState().currentGridFile.name = "DEC1505S12.QAV";
    settingsState().settingsStore.GridDataDirectory = "GRIDS\\";
    dialogs.script = {seeing(seen, press(1567)), press(1112)};
    INGESTOBS();
    EXPECT_EQ(seen.texts[1568], "DEC1505S12.DAT");
    EXPECT_NE(log().find("STATIONWX: = GRIDS\\OBS\\DEC1505S12.DAT"), std::string::npos);
    EXPECT_NE(log().find("EDITOR (KESTOVARN Observation Data Editor)"), std::string::npos);
}

// A missing BRELLOK is only found once OK is pressed with a valid form, and it is then logged and
// shown as the other converters are.
TEST_F(ObservationConversion, AMissingConverterIsLoggedAndShown) {
    std::filesystem::remove(scratchDir() / "BIN" / "BRELLOK");
    dialogs.script = {fill({5, true, 0, false, 0, true, false, 3, "", false})};
    INGESTOBS();
    EXPECT_NE(log().find("INGESTOBS: BRELLOK ERROR = BIN\\BRELLOK NOT FOUND"), std::string::npos);
    EXPECT_NE(log().find("MESSAGE BOX (BRELLOK): BRELLOK WAS NOT STARTED"), std::string::npos);
}

}  // namespace
}  // namespace kest::test
