// The status of an unattended run is what its command sets said: a set that
// says an error fails, a run with a failed set does not end 0, and the
// reason of each failed set is on the message rows, in the log and on
// standard error; the log's last line gives the status the program ends
// with. The program runs as a process in a fresh installation folder with
// the shipped sample grid file, as a user starts it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_run.h"
#include "common/test_support.h"
#include "griddata/fixtures.h"
#include "qavwrite.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

class RunStatus : public ProgramRunTest {
  protected:
    bool said(const std::string& text) const { return terminal.find(text) != std::string::npos; }
    // A message row of the log ("MSG n: ...") that holds the text.
    bool onTheRows(const std::string& text) const {
        for (size_t at = log.find("MSG "); at != std::string::npos; at = log.find("\nMSG ", at + 1)) {
            const size_t from = log[at] == '\n' ? at + 1 : at;
            const std::string line = log.substr(from, log.find('\n', from) - from);
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::string lastLogLine() const {
        std::string t = log;
        while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.pop_back();
        return t.substr(t.rfind('\n') + 1);
    }
};

// Each line fails with its reason on the rows, in the log and on the terminal
// (one line for the failed set, naming it); beside it the form that works
// ends 0 and says nothing on the terminal.
TEST_F(RunStatus, AFailedSetFailsTheRunAndSaysWhyEverywhere) {
    const std::string seven = "HGHT 500&HGHT 500&HGHT 500&HGHT 500&HGHT 500&HGHT 500&HGHT 500&";
    struct Case {
        std::string line;
        std::string set;     // the failed set as the terminal names it
        std::string reason;  // what it says
    };
    const Case cases[] = {
        // A line longer than the program reads, or of more words than a line
        // holds, was cut in silence (81 characters drew TEMP 500 at hour 0).
        {seven + "SMTH TEMP 500 F048", seven + "SMTH TEMP 500 F048",
         "LINE OF 81 CHARACTERS REFUSED: A LINE HOLDS AT MOST 79"},
        {seven + "SMTH TEMP 500", seven + "SMTH TEMP 500", "LINE OF 17 WORDS REFUSED: A LINE HOLDS AT MOST 16 WORDS"},
        // An operator after its operand, and one with no operand at all.
        {"HGHT 500 SMTH", "HGHT 500 SMTH", "SMTH AFTER ITS OPERAND: THE OPERATOR GOES FIRST (SMTH HGHT 500)"},
        {"HGHT 500 SMT9", "HGHT 500 SMT9", "SMT9 AFTER ITS OPERAND: THE OPERATOR GOES FIRST (SMT9 HGHT 500)"},
        {"DUMP RVRT", "DUMP RVRT", "RVRT HAS NO OPERAND: THE FIELD IT WORKS ON GOES AFTER IT"},
        {"C060 RVRT", "C060 RVRT", "RVRT HAS NO OPERAND: THE FIELD IT WORKS ON GOES AFTER IT"},
        // A saved page that does not exist.
        {"ZZZ9;", "ZZZ9;", "PAGE PRTFIL\\ZZZ9.SVG NOT FOUND: NOTHING TO SHOW"},
        // A macro name without its dot, which reads as a level.
        {"S500", "S500", "S500 IS TAKEN AS A LEVEL: THE MACRO MACROS\\S500.CMD RUNS WITH ITS DOT (S500.)"},
        {"Z500", "Z500", "Z500 IS TAKEN AS A LEVEL: THE MACRO MACROS\\Z500.CMD RUNS WITH ITS DOT (Z500.)"},
        // A station that is not in the list.
        {"ASTN QQQQ", "ASTN QQQQ", "ASTN REFUSED: STATION QQQQ IS NOT IN DATA\\STNID.DAT"},
        // An output option that does not exist.
        {"POPT Q", "POPT Q", "PLOT OUTPUT OPTION Q IS UNKNOWN: GIVE ONE OF S, M, N, A, P"},
        // A colour scheme that does not exist: said in an error box only.
        {"CTFC CFCZ TEMP 850", "CTFC CFCZ TEMP 850", "ERROR - CONTOUR CONFIGURATION FILE NOT FOUND"},
        // A contour interval shorter than a word.
        {"C20 HGHT 500", "C20 HGHT 500",
         "CONTOUR INTERVAL C20 IS UNUSABLE: AN INTERVAL HAS 4 CHARACTERS (C020 FOR 20)"},
        // A section whose point is bad or incomplete asks for another; nobody
        // answers an unattended run, and no section was drawn.
        {"XSCT ABC", "XSCT ABC", "CROSS SECTION ENDS REFUSED: ABC IS NOT A NUMBER (XSCT LAT LON LAT LON)"},
        {"XSCT 40.00 125.00", "XSCT 40.00 125.00",
         "CROSS SECTION ENDS REFUSED: 2 NUMBERS GIVEN, 4 NEEDED (XSCT LAT LON LAT LON)"},
        {"XSCT", "XSCT", "CROSS SECTION ENDS REFUSED: NONE GIVEN (XSCT LAT LON LAT LON)"},
        {"XSTN QQQQ KOUN", "XSTN QQQQ KOUN", "CROSS SECTION ENDS REFUSED: STATION QQQQ IS NOT IN DATA\\STNID.DAT"},
        {"TSCT QQQQ", "TSCT QQQQ", "TIME SECTION POINT REFUSED: QQQQ IS NOT A NUMBER (TSCT LAT LON)"},
        {"TSCT 40.00 100.00&TEMP", "TSCT 40.00 100.00&TEMP",
         "TIME SECTION POINT REFUSED: 100.00&TEMP: TSCT STANDS ON A LINE OF ITS OWN"},
        {"TSTN QQQQ", "TSTN QQQQ", "TIME SECTION POINT REFUSED: STATION QQQQ IS NOT IN DATA\\STNID.DAT"},
        // Observations of a grid file that has none, fronts without a bulletin.
        {"STWX SFC", "STWX SFC", "NO OBSERVATION FILE .\\OBS\\SAMPLE.DAT"},
        {"FRNT", "FRNT", "NO FRONT BULLETIN FOR THIS FILE IN OBS\\RAW\\Surface\\Front\\"},
        // ANMA and ANFA start a macro of frames; a typed line animates with ANIM.
        {"ANMA", "ANMA", "NO ANIMATION BUILT: ANMA STARTS A MACRO; TYPED, WRITE HGHT 500&ANIM"},
        {"ANFA", "ANFA", "NO ANIMATION BUILT: ANFA STARTS A MACRO; TYPED, WRITE HGHT 500&ANIM"},
        {"ANMA&HGHT 500", "ANMA&HGHT 500", "NO ANIMATION BUILT: ANMA STARTS A MACRO; TYPED, WRITE HGHT 500&ANIM"},
        {"ANFA HGHT 500", "ANFA HGHT 500", "NO ANIMATION BUILT: ANFA STARTS A MACRO; TYPED, WRITE HGHT 500&ANIM"},
        {"HGHT 500&ANFA", "HGHT 500&ANFA", "NO ANIMATION BUILT: ANFA STARTS A MACRO; TYPED, WRITE HGHT 500&ANIM"},
        {"HGHT 500&ANMA", "HGHT 500&ANMA", "NO ANIMATION BUILT: ANMA STARTS A MACRO; TYPED, WRITE HGHT 500&ANIM"},
        // A word longer than a cell ran on into the cells to its left and was
        // read as other words: F00024 drew hour 0, HGHT500 looked for
        // "T500", ASTN 72357 looked for station 2357.
        {"HGHT 500 F00024", "HGHT 500 F00024", "WORD F00024 IS UNUSABLE: A WORD HAS AT MOST 4 CHARACTERS"},
        {"HGHT 500 F0024", "HGHT 500 F0024", "WORD F0024 IS UNUSABLE: A WORD HAS AT MOST 4 CHARACTERS"},
        {"HGHT500", "HGHT500", "WORD HGHT500 IS UNUSABLE: A WORD HAS AT MOST 4 CHARACTERS"},
        {"TEMPERATURE 850", "TEMPERATURE 850", "WORD TEMPERATURE IS UNUSABLE: A WORD HAS AT MOST 4 CHARACTERS"},
        {"HGHT 500 G99999", "HGHT 500 G99999", "WORD G99999 IS UNUSABLE: A WORD HAS AT MOST 4 CHARACTERS"},
        {"ASTN 72357", "ASTN 72357", "WORD 72357 IS UNUSABLE: A WORD HAS AT MOST 4 CHARACTERS"},
        // A word that keeps its text as typed only first on its line: in a
        // later set the section's numbers were run together and asked for
        // again, and the run ended 0.
        {"HGHT 500&XSCT 40.00 -110.00 45.00 -90.00", "HGHT 500&XSCT 40.00 -110.00 45.00 -90.00",
         "WORD 40.00 IS UNUSABLE: XSCT TAKES IT ONLY FIRST ON ITS LINE"},
        // A point set is named as it was typed, whatever cells its long
        // words ran on into, also among other sets.
        {"SKEW LAT5.00S", "SKEW LAT5.00S", "MISSING PROPER LONGITUDE"},
        {"SKEW LAT95.00S LON60.00W", "SKEW LAT95.00S LON60.00W",
         "---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----"},
        {"SKEW LAT95.00S LON60.00W&BUFK STIDKOUN", "SKEW LAT95.00S LON60.00W",
         "---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----"},
        {"TEPH X35Y41 EXTRA", "TEPH X35Y41 EXTRA", "MISSING PROPER Y GRID POINT"},
        // A trajectory goes one way.
        {"TRAJ LAT40.00N LON100.00W BAK", "TRAJ LAT40.00N LON100.00W BAK",
         "TRAJ REFUSED: BAK IS NO DIRECTION: WRITE FWD OR BKW"},
        {"TRAJ LAT40.00N LON100.00W SIDE", "TRAJ LAT40.00N LON100.00W SIDE",
         "TRAJ REFUSED: SIDE IS NO DIRECTION: WRITE FWD OR BKW"},
        {"TRAJ FWD LAT40.00N LON100.00W BKW", "TRAJ FWD LAT40.00N LON100.00W BKW",
         "TRAJ REFUSED: ONE DIRECTION ONLY: WRITE FWD OR BKW, NOT BOTH"},
        // A map background named by BSMP: nobody can give another name.
        {"BSMP QQQQ", "BSMP QQQQ", "ERROR OPEN DATA\\QQQQ.MAP: MAP BACKGROUND NOT CHANGED"},
        {"BSMP", "BSMP", "MAP BACKGROUND NOT CHANGED: BSMP NEEDS A MAP NAME (BSMP WORLD)"},
        // Hours the sample does not hold, or none given where nobody answers.
        {"SFHR -24", "SFHR -24", "SFHR REFUSED: THE GRID FILE HOLDS NO HOUR -24 (ITS HOURS: 0, 24, 48, 72, 96)"},
        {"SFHR 999", "SFHR 999", "SFHR REFUSED: THE GRID FILE HOLDS NO HOUR 999 (ITS HOURS: 0, 24, 48, 72, 96)"},
        {"SFHR", "SFHR", "SFHR REFUSED: NO HOUR GIVEN (SFHR 24)"},
        // A point after one digit gave no value at all; limits that leave
        // no value between them drew nothing.
        {"TEMP 850 C0.5", "TEMP 850 C0.5", "C0.5 REFUSED: AN INTERVAL WITH A POINT IS WRITTEN CI.n (CI.5 FOR 0.5)"},
        {"TEMP 850 G300 L200", "TEMP 850 G300 L200",
         "G300 REFUSED: NO VALUE LIES BETWEEN LOWER LIMIT 300 AND UPPER LIMIT 200"},
        // A plan area of no extent became the whole globe.
        {"AREA 40.00 100.00 0.00", "AREA 40.00 100.00 0.00",
         "AREA REFUSED: EXTENT 0 IS THE WHOLE GRID: WRITE AREA 0 0 0 FOR IT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run({"SAMPLE.QAV", c.line}), kMacroFailed) << log;
        EXPECT_TRUE(onTheRows(c.reason)) << log;
        EXPECT_TRUE(logHas("KESTOVARN AUTOMACRO " + c.line + " FAILED: " + c.set + ": " + c.reason)) << log;
        EXPECT_TRUE(said("KESTOVARN: " + c.set + ": " + c.reason)) << terminal;
        EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 3 - GOODBYE");
    }

    // The forms that do what the user meant.
    const char* const done[] = {"HGHT 500&HGHT 500&HGHT 500&HGHT 500&HGHT 500&HGHT 500&HGHT 500&HGHT 500",
                                "SMTH HGHT 500",
                                "RVRT WIND 500",
                                "S500.",
                                "ASTN KOUN",
                                "POPT S",
                                // A section cancelled as asked.
                                "XSCT 9999",
                                // Words read whole from the text of their set.
                                "SKEW LAT35.00N LON100.00W",
                                "HODO LAT35.00NLON100.00W",
                                "SKEW STIDKOUN",
                                "TEPH X35Y21",
                                "HGHT 500&SAVS PICTURE",
                                "XSCT 40.00 -110.00 45.00 -90.00",
                                "STOP COMMAND",
                                "HGHT 500 F024",
                                "BSMP WRLD1",
                                "HGHT 500&SFHR 24",
                                "TEMP 850 G-20 L020",
                                "HGHT 500/TEMP 850",
                                "C020 HGHT 500"};
    for (const char* line : done) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run({"SAMPLE.QAV", line}), kDone) << log;
        EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
        EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 0 - GOODBYE");
    }
    // C020 asks the contouring for an interval of 20 m.
    const size_t at = log.find("CTOUR-NC,NR,CI,SZ,VMN,VMX=>");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.substr(at, log.find('\n', at) - at).find(" 0.200E+02 "), std::string::npos) << log;

    // The plan areas that work (the area stays for the next run: last).
    for (const char* line : {"AREA 40.00 100.00 30.00", "AREA 0 0 0"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run({"SAMPLE.QAV", line}), kDone) << log;
        EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
    }
}

// The same rule where the run's files are at fault: each case prepares the
// installation folder, then the run fails with its reason on the rows, in the
// log and on the terminal.
TEST_F(RunStatus, AFailureOfTheFilesOrFramesAskedForFailsTheRun) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::vector<std::string> args;  // the grid file and the line
        std::string set;                // the failed set as the terminal names it
        std::string reason;             // what it says
    };
    // A page that is no page: bytes of a fixed pseudo-random sequence.
    auto randomPage = [] {
        std::string bytes;
        uint32_t x = 12345;
        for (int n = 0; n < 3000; ++n) {
            x = x * 1103515245u + 12345u;
            bytes.push_back(char(x >> 24));
        }
        writeText("PRTFIL/RND.SVG", bytes);
    };
    // A page saved whole, then cut short after its first 150 bytes.
    auto cutPage = [this] {
        ASSERT_EQ(run({"SAMPLE.QAV", "SAVE GOOD HGHT 500&ENDS"}), kDone) << log;
        const std::string whole = readText(scratchDir() / "PRTFIL" / "GOOD.SVG");
        ASSERT_GT(whole.size(), 150u);
        writeText("PRTFIL/CUT.SVG", whole.substr(0, 150));
    };
    const Case cases[] = {
        {"an observation file that is missing",
         [] { fs::remove(scratchDir() / "OBS" / "DEC1505S12.DAT"); },
         {"DEC1505S12.QAV", "STID"},
         "STID",
         "NO OBSERVATION FILE .\\OBS\\DEC1505S12.DAT"},
        {"an animation of which one frame fails",
         [] { writeText("MACROS/ANX.CMD", "ANFA\nLOOP\nHGHT 500\nENDL\nLOOP\nHGTH 500\nENDL\n"); },
         {"SAMPLE.QAV", "ANX."},
         "ANX.",
         "ANIMATION FRAME 2 NOT SAVED: HGTH  500   0 NOT FOUND - TRY AGAIN"},
        // An observation file without observations: nothing to label.
        {"station identifiers at the surface without observations",
         [] { writeText("OBS/DEC1505S12.DAT", ""); },
         {"DEC1505S12.QAV", "STID SFC"},
         "STID SFC",
         "NO STATION REPORTS AT SFC IN .\\OBS\\DEC1505S12.DAT"},
        {"station identifiers aloft without observations",
         [] { writeText("OBS/DEC1505S12.DAT", ""); },
         {"DEC1505S12.QAV", "STID 850"},
         "STID 850",
         "NO STATION REPORTS AT 850 HPA IN .\\OBS\\DEC1505S12.DAT"},
        {"a saved page of random bytes", randomPage, {"SAMPLE.QAV", "RND;"}, "RND;",
         "PAGE PRTFIL\\RND.SVG IS DAMAGED: NOTHING OF IT CAN BE SHOWN"},
        {"a saved page cut short", cutPage, {"SAMPLE.QAV", "CUT;"}, "CUT;",
         "PAGE PRTFIL\\CUT.SVG IS DAMAGED: ONLY ITS FIRST "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installFreshFolder();
        c.prepare();
        EXPECT_EQ(run(c.args), kMacroFailed) << log;
        EXPECT_TRUE(onTheRows(c.reason)) << log;
        EXPECT_TRUE(logHas("KESTOVARN AUTOMACRO " + c.args[1] + " FAILED: " + c.set + ": " + c.reason)) << log;
        EXPECT_TRUE(said("KESTOVARN: " + c.set + ": " + c.reason)) << terminal;
        EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 3 - GOODBYE");
    }
    // The frame that worked is saved all the same.
    EXPECT_TRUE(fs::exists(scratchDir() / "KESTOVARN" / "ANIMATE" / "001.BMP"));

    // A frame the disk does not take says the system's reason.
    installFreshFolder();
    setenv("KEST_WRITE_FAULT", "ENOSPC:002.BMP", 1);
    EXPECT_EQ(run({"SAMPLE.QAV", "HGHT 500&ANIM"}), kMacroFailed) << log;
    unsetenv("KEST_WRITE_FAULT");
    EXPECT_TRUE(said("KESTOVARN: HGHT 500&ANIM: ANIMATION FRAME 002.BMP NOT SAVED: NO SPACE LEFT ON THE DISK\n"))
        << terminal;

    // The forms that work: the observations and fronts of the observation
    // grid file, a macro whose every frame draws, the page saved whole.
    installFreshFolder();
    writeText("MACROS/ANX.CMD", "ANFA\nLOOP\nHGHT 500\nENDL\nLOOP\nHGHT 300\nENDL\n");
    const std::vector<std::string> done[] = {{"DEC1505S12.QAV", "STID"},
                                             {"DEC1505S12.QAV", "STWX SFC"},
                                             {"DEC1505S12.QAV", "FRNT"},
                                             {"SAMPLE.QAV", "ANX."},
                                             {"SAMPLE.QAV", "SAVE GOOD HGHT 500&ENDS"},
                                             {"SAMPLE.QAV", "GOOD;"}};
    for (const auto& args : done) {
        SCOPED_TRACE(args[1]);
        EXPECT_EQ(run(args), kDone) << log;
        EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
        EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 0 - GOODBYE");
        if (args[1] == "ANX.") {
            EXPECT_TRUE(logHas("ANIMATION: 2 FRAMES SAVED, NOT PLAYED")) << log;
        }
    }
}

// A warning is no failure: without USER/STREAMLN.DAT the streamlines are
// drawn with their default settings, and the run ends 0.
TEST_F(RunStatus, AWarningDoesNotFailTheRun) {
    fs::remove(scratchDir() / "USER" / "STREAMLN.DAT");
    EXPECT_EQ(run({"SAMPLE.QAV", "STRM WIND 200"}), kDone) << log << terminal;
    EXPECT_TRUE(logHas("MESSAGE BOX (Warning): UNABLE TO OPEN STREAMLN.DAT")) << log;
    EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
}

// The map backgrounds the settings offer draw under the chart; a map file
// that is not there is a notice (the chart is drawn without its outlines),
// and every grid file opened before it made the file "DID NOT OPEN". A
// damaged map file draws only part of the outlines: the run fails, naming it.
TEST_F(RunStatus, AMissingMapIsANoticeADamagedOneAnError) {
    const std::string shipped = readText(scratchDir() / "USER" / "KESTCFG.DAT");
    auto withMap = [&](const std::string& map) {
        std::string out;
        std::istringstream in(shipped);
        int n = 0;
        for (std::string line; std::getline(in, line);) out += (++n == 9 ? map : line) + "\n";
        writeText("USER/KESTCFG.DAT", out);
    };
    for (const char* map : {"USA", "ALASKA"}) {
        SCOPED_TRACE(map);
        withMap(map);
        EXPECT_EQ(run({"SAMPLE.QAV", "HGHT 500"}), kDone) << log << terminal;
        EXPECT_FALSE(logHas("MAPFILE")) << log;
        EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
        fs::remove(scratchDir() / "DATA" / (std::string(map) + ".MAP"));
        EXPECT_EQ(run({"SAMPLE.QAV", "HGHT 500"}), kDone) << log << terminal;
        EXPECT_TRUE(logHas("ERROR - MAPFILE DATA\\" + std::string(map) + ".MAP NOT FOUND")) << log;
        EXPECT_TRUE(logHas("CTOUR PLOT")) << log;
        EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
    }
    // The shipped map, overwritten with bytes of a fixed pseudo-random sequence.
    writeText("USER/KESTCFG.DAT", shipped);
    std::string bytes;
    uint32_t x = 4321;
    for (int n = 0; n < 5000; ++n) {
        x = x * 1103515245u + 12345u;
        bytes.push_back(char(x >> 24));
    }
    writeText("DATA/WORLD.MAP", bytes);
    // The map is read as the file opens: the file did not open whole.
    EXPECT_EQ(run({"SAMPLE.QAV", "HGHT 500"}), kGridFileFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: GRID FILE SAMPLE.QAV DID NOT OPEN: MAP FILE DATA\\WORLD.MAP IS DAMAGED: RECORD 1 "
                     "POINT "))
        << terminal;

    // A map cut at a record boundary (half of its 1000-byte records, or
    // none) reads as a whole map but has lost its end mark and the lines
    // after the cut.
    installFreshFolder();
    const std::string world = readText(scratchDir() / "DATA" / "WORLD.MAP");
    const std::string usa = readText(scratchDir() / "DATA" / "USA.MAP");
    ASSERT_EQ(world.size() % 1000, 0u);
    struct Cut {
        const char* map;
        std::string bytes;
        std::string reason;
    };
    const Cut cuts[] = {
        {"WORLD", world.substr(0, 147000),
         "MAP FILE DATA\\WORLD.MAP IS DAMAGED: THE FILE ENDS AFTER RECORD 147 WITHOUT ITS END MARK"},
        {"WORLD", "", "MAP FILE DATA\\WORLD.MAP IS DAMAGED: THE FILE HOLDS NO RECORD"},
        {"USA", usa.substr(0, usa.size() / 2000 * 1000),
         "MAP FILE DATA\\USA.MAP IS DAMAGED: THE FILE ENDS AFTER RECORD " + std::to_string(usa.size() / 2000) +
             " WITHOUT ITS END MARK"},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(std::string(c.map) + " of " + std::to_string(c.bytes.size()) + " bytes");
        withMap(c.map);
        writeText("DATA/WORLD.MAP", world);
        writeText("DATA/USA.MAP", usa);
        writeText("DATA/" + std::string(c.map) + ".MAP", c.bytes);
        EXPECT_EQ(run({"SAMPLE.QAV", "HGHT 500"}), kGridFileFailed) << log;
        EXPECT_TRUE(said("KESTOVARN: GRID FILE SAMPLE.QAV DID NOT OPEN: " + c.reason)) << terminal;
    }
}

// The inventory cache beside the program that the disk does not take: the
// open fails with the system's reason, naming the cache, not the grid file.
TEST_F(RunStatus, AnInventoryCacheThatCannotBeWrittenSaysWhy) {
    fs::create_symlink("/dev/full", scratchDir() / "GRIDRCTY.DAT");
    EXPECT_EQ(run({"SAMPLE.QAV", "HGHT 500"}), kGridFileFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: GRID FILE SAMPLE.QAV DID NOT OPEN: ERROR WRITING INVENTORY CACHE GRIDRCTY.DAT: NO "
                     "SPACE LEFT ON THE DISK\n"))
        << terminal;
}

// A version-1 grid file of a grid that DATA/MAPTYPE.DAT does not list but
// GRIB/GRID.DAT does (grid 2, 2.5 degrees, 144 x 73) opens: the box that
// says the grid is looked up in GRID.DAT is a notice.
TEST_F(RunStatus, AGridLookedUpInGridDatOpens) {
    qav::QavFile f = fixtureFile(1, 144, 73, {{"HGHT", " 500", 0}});
    f.modelId = qav::modelWord("GLB", 2);
    f.gds = latLonDescription(144, 73, -90000, 0, 2500, 2500);
    writeFixture(f, "V1GRID2.QAV");
    EXPECT_EQ(run({"V1GRID2.QAV", "HGHT 500"}), kDone) << log << terminal;
    EXPECT_TRUE(logHas("GRID TYPE IS NOT LISTED IN MAPTYPE.DAT")) << log;
    EXPECT_TRUE(logHas("CTOUR PLOT")) << log;
    EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
}

// A grid file to open before the window that does not open, with no display
// to show the box: the run ends 2 and standard error says why.
TEST_F(RunStatus, AFileToOpenWithoutADisplaySaysWhy) {
    EXPECT_EQ(run({"--open", "NOPE.QAV"}), kGridFileFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: GRID FILE NOPE.QAV DID NOT OPEN: ERROR OPENING FORECAST FILE NOPE.QAV")) << terminal;
    EXPECT_EQ(run({"--open", "SAMPLE.QAV"}), kDone) << log;
    EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
}

// A macro of several failed sets gives one terminal line for each, and its
// good lines still run.
TEST_F(RunStatus, EachFailedSetOfAMacroHasItsLine) {
    const std::string longLine = "HGHT 500&HGHT 500&HGHT 500&HGHT 500&HGHT 500&HGHT 500&HGHT 500&SMTH TEMP 500 F048";
    writeText("MACROS/RUN.CMD", "ASTN QQQQ\nHGHT 500\nPOPT Q\n" + longLine + "\n");
    EXPECT_EQ(run({"SAMPLE.QAV", "RUN."}), kMacroFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: ASTN QQQQ: ASTN REFUSED: STATION QQQQ IS NOT IN DATA\\STNID.DAT\n")) << terminal;
    EXPECT_TRUE(said("KESTOVARN: POPT Q: PLOT OUTPUT OPTION Q IS UNKNOWN")) << terminal;
    // A macro line too long is split in two, not put into a macro.
    EXPECT_TRUE(said("LINE OF 81 CHARACTERS REFUSED: A LINE HOLDS AT MOST 79 (PUT ITS SETS ON TWO LINES)\n"))
        << terminal;
    EXPECT_TRUE(logHas("CTOUR PLOT")) << "the good line was not drawn\n" << log;
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 3 - GOODBYE");
}

// A macro line of bytes that are no text still fails with a reason: the
// terminal line names the set, with those bytes shown as "?", and why.
TEST_F(RunStatus, AFailedSetOfBytesThatAreNoTextHasAReason) {
    writeText("MACROS/BIN.CMD", std::string("\0\1garbage\xff\xfe\n", 12));
    EXPECT_EQ(run({"SAMPLE.QAV", "BIN."}), kMacroFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: ??garbage??: WORD ??GARBAGE?? IS UNUSABLE: A WORD HAS AT MOST 4 CHARACTERS\n"))
        << terminal;
    // No line of the terminal is a bare "KESTOVARN: ".
    for (size_t at = terminal.find("KESTOVARN: "); at != std::string::npos; at = terminal.find("KESTOVARN: ", at + 1))
        EXPECT_GT(terminal.find('\n', at) - at, std::string("KESTOVARN: ").size() + 2) << terminal;
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 3 - GOODBYE");
}

// A grid file named with its folder as the run's only argument opens, and
// the run that did that ends well.
TEST_F(RunStatus, AnOpenAsTheOnlyLineEndsWell) {
    EXPECT_EQ(run({"OPEN ./SAMPLE.QAV"}), kDone) << log << terminal;
    EXPECT_FALSE(logHas("RAN NOTHING")) << log;
    EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 0 - GOODBYE");
}

// A grid file that lost its last bytes cannot be read whole: the run ends
// with 2 and says why, and the macro is not run. The whole file opens.
TEST_F(RunStatus, AGridFileCutShortDoesNotOpen) {
    const std::string whole = readText(scratchDir() / "SAMPLE.QAV");
    ASSERT_GT(whole.size(), 1000u);
    {
        std::ofstream out(scratchDir() / "CUT.QAV", std::ios::binary);
        out.write(whole.data(), std::streamsize(whole.size() - 100));
    }
    EXPECT_EQ(run({"CUT.QAV", "HGHT 500"}), kGridFileFailed) << log;
    EXPECT_TRUE(onTheRows("ERROR READING GRID FILE")) << log;
    EXPECT_TRUE(said("KESTOVARN: GRID FILE CUT.QAV DID NOT OPEN: ERROR READING GRID FILE")) << terminal;
    EXPECT_FALSE(logHas("CTOUR PLOT")) << log;
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 2 - GOODBYE");
    // Cut to its first half, it is shorter than the records its header
    // counts: the terminal says so, as the rows do.
    {
        std::ofstream out(scratchDir() / "CUT3.QAV", std::ios::binary);
        out.write(whole.data(), std::streamsize(whole.size() / 2));
    }
    EXPECT_EQ(run({"CUT3.QAV", "HGHT 500"}), kGridFileFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: GRID FILE CUT3.QAV DID NOT OPEN: ERROR READING GRID FILE:  CUT3.QAV IS CUT SHORT: " +
                     std::to_string(whole.size() / 2) + " OF ITS " + std::to_string(whole.size()) + " BYTES\n"))
        << terminal;
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 2 - GOODBYE");
    // A file that is not there says so too.
    EXPECT_EQ(run({"NOFILE.QAV", "HGHT 500"}), kGridFileFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: GRID FILE NOFILE.QAV DID NOT OPEN: ERROR OPENING FORECAST FILE NOFILE.QAV"))
        << terminal;
}

// An installation the program cannot work in ends the run at once with 1,
// saying why on the terminal, also where no log can be written.
TEST_F(RunStatus, AnInstallationThatCannotBeUsedSaysWhy) {
    // No DATA folder: no map, no message file, no station list.
    fs::rename(scratchDir() / "DATA", scratchDir() / "DATA.AWAY");
    EXPECT_EQ(run({"SAMPLE.QAV", "HGHT 500"}), kStartFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: THE INSTALLATION FOLDER " + scratchDir().string() +
                     " HAS NO DATA FOLDER: ITS MESSAGES, MAPS AND TABLES CANNOT BE READ\n"))
        << terminal;
    // Said before anything is left in the folder: no log.
    EXPECT_FALSE(fs::exists(scratchDir() / "KESTOVARN.LOG"));
    fs::rename(scratchDir() / "DATA.AWAY", scratchDir() / "DATA");

    // No message file in DATA: every numbered message would be a row of
    // "cannot be opened" and the run would end 0.
    fs::rename(scratchDir() / "DATA" / "MESSAGES.FTN", scratchDir() / "MESSAGES.AWAY");
    EXPECT_EQ(run({"SAMPLE.QAV", "HGHT 500"}), kStartFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: THE INSTALLATION FOLDER " + scratchDir().string() +
                     " HAS NO MESSAGE FILE DATA/MESSAGES.FTN: ITS MESSAGES CANNOT BE READ\n"))
        << terminal;
    EXPECT_FALSE(logHas("CTOUR PLOT")) << log;
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 1 - GOODBYE");
    fs::rename(scratchDir() / "MESSAGES.AWAY", scratchDir() / "DATA" / "MESSAGES.FTN");

    // KESTOVARN_HOME naming a folder that is not there.
    const fs::path missing = scratchDir() / "NOT-THERE";
    setenv("KESTOVARN_HOME", missing.c_str(), 1);
    const auto r = platform::runProgram(programPath().string(), {"SAMPLE.QAV", "HGHT 500"}, scratchDir());
    unsetenv("KESTOVARN_HOME");
    EXPECT_EQ(r.exitCode, kStartFailed) << r.output;
    EXPECT_NE(r.output.find("KESTOVARN: THE INSTALLATION FOLDER " + missing.string() +
                            " NAMED BY KESTOVARN_HOME DOES NOT EXIST\n"),
              std::string::npos)
        << r.output;
}

// A folder the user running the program cannot write to (run as another
// user when the tests run as the superuser, whom no permission stops): with
// no log to write, and with a log file that can be written in a folder that
// cannot, where no work file, cache or picture can be made.
TEST_F(RunStatus, AnInstallationFolderThatCannotBeWrittenSaysWhy) {
    const bool asSuperuser = geteuid() == 0;
    if (asSuperuser && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to run as another user";
    auto runInFolder = [&] {
        std::vector<std::string> args{"SAMPLE.QAV", "HGHT 500"};
        std::string program = programPath().string();
        if (asSuperuser) {
            args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
            program = "/usr/bin/setpriv";
        } else {
            fs::permissions(scratchDir(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(v);
        setenv("KESTOVARN_HOME", scratchDir().c_str(), 1);
        const auto r = platform::runProgram(program, args, scratchDir());
        unsetenv("KESTOVARN_HOME");
        fs::permissions(scratchDir(), fs::perms::owner_write, fs::perm_options::add);
        return r;
    };
    fs::remove(scratchDir() / "KESTOVARN.LOG");
    auto r = runInFolder();
    EXPECT_EQ(r.exitCode, kStartFailed) << r.output;
    EXPECT_NE(r.output.find("KESTOVARN: THE LOG " + (scratchDir() / "KESTOVARN.LOG").string() +
                            " CANNOT BE WRITTEN (Permission denied): THE INSTALLATION FOLDER MUST BE ONE THIS"
                            " USER CAN WRITE TO\n"),
              std::string::npos)
        << r.output;

    // The log file can be written, the folder cannot.
    writeText("KESTOVARN.LOG", "");
    fs::permissions(scratchDir() / "KESTOVARN.LOG", fs::perms::all, fs::perm_options::add);
    r = runInFolder();
    EXPECT_EQ(r.exitCode, kStartFailed) << r.output;
    EXPECT_NE(r.output.find("KESTOVARN: THE INSTALLATION FOLDER " + scratchDir().string() +
                            " CANNOT BE WRITTEN (Permission denied): THE INSTALLATION FOLDER MUST BE ONE THIS"
                            " USER CAN WRITE TO\n"),
              std::string::npos)
        << r.output;
    log = readText(scratchDir() / "KESTOVARN.LOG");
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 1 - GOODBYE");
}

// A settings file of garbage or empty, or whose lines name folders outside
// the installation, is not used where it cannot be: each such line is said
// with what was taken instead, and the picture goes to PRTFIL as in a fresh
// installation. The run did what was asked and ends 0.
TEST_F(RunStatus, SettingsLinesThatCannotBeUsedAreSaidWithTheValueTakenInstead) {
    const std::string shipped = readText(scratchDir() / "USER" / "KESTCFG.DAT");
    auto withLines = [&](int first, const std::vector<std::string>& replaced) {
        std::string out;
        std::istringstream in(shipped);
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            out += (n >= first && n < first + int(replaced.size()) ? replaced[size_t(n - first)] : line) + "\n";
        }
        return out;
    };
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> lines;  // said on the terminal and in the log
    };
    const Case cases[] = {
        {"empty",
         "",
         {"KESTCFG.DAT HAS 0 OF ITS 97 LINES: THE LINES IT LACKS KEEP THEIR VALUES",
          "KESTCFG.DAT LINE 6 (PICTURE FOLDER) IS MISSING: PRTFIL\\ TAKEN INSTEAD",
          "KESTCFG.DAT LINE 10 (PICTURE TYPE) IS MISSING: .PNG TAKEN INSTEAD"}},
        {"garbage",
         [] {
             std::string bytes;
             for (int n = 0; n < 12; ++n) bytes += std::string("\x01\x7f\x02\xff", 4) + "\n";
             return bytes;
         }(),
         // Refused for their control characters, as the log says, not
         // called empty.
         {"KESTCFG.DAT HAS 12 OF ITS 97 LINES",
          "KESTCFG.DAT LINE 1 (WAFS GRIB FOLDER) IS REFUSED FOR A CONTROL CHARACTER: GRIB\\WAFS\\ TAKEN INSTEAD",
          "KESTCFG.DAT LINE 5 (GRID DATA FOLDER) IS REFUSED FOR A CONTROL CHARACTER: .\\ TAKEN INSTEAD",
          "KESTCFG.DAT LINE 6 (PICTURE FOLDER) IS REFUSED FOR A CONTROL CHARACTER: PRTFIL\\ TAKEN INSTEAD",
          "KESTCFG.DAT LINE 9 (MAP) IS REFUSED FOR A CONTROL CHARACTER: WORLD TAKEN INSTEAD",
          "KESTCFG.DAT LINE 10 (PICTURE TYPE) IS REFUSED FOR A CONTROL CHARACTER: .PNG TAKEN INSTEAD"}},
        {"text that is no settings",
         [] {
             std::string text;
             for (int n = 0; n < 16; ++n) text += "NekjbB8nkq qPPNxM" + std::to_string(n) + "\n";
             return text;
         }(),
         {"KESTCFG.DAT HAS 16 OF ITS 97 LINES",
          "KESTCFG.DAT LINE 5 (GRID DATA FOLDER) \"NekjbB8nkq qPPNxM4\" IS NO FOLDER OF THE INSTALLATION: .\\ TAKEN "
          "INSTEAD",
          "KESTCFG.DAT LINE 6 (PICTURE FOLDER) \"NekjbB8nkq qPPNxM5\" DOES NOT END IN \\: PRTFIL\\ TAKEN INSTEAD",
          "KESTCFG.DAT LINE 7 (BUFKIT FOLDER) \"NekjbB8nkq qPPNxM6\" DOES NOT END IN \\: BUFKIT\\ TAKEN INSTEAD",
          "KESTCFG.DAT LINE 10 (PICTURE TYPE) \"Nekj\" IS NOT ONE OF ITS CHOICES: .PNG TAKEN INSTEAD"}},
        {"a picture folder that is not there",
         withLines(6, {"PICTURES\\"}),
         {"KESTCFG.DAT LINE 6 (PICTURE FOLDER) \"PICTURES\\\" IS NO FOLDER OF THE INSTALLATION: PRTFIL\\ TAKEN "
          "INSTEAD"}},
        {"outside",
         withLines(5, {"/tmp/", "../PRTFIL/"}),
         {"KESTCFG.DAT LINE 5 (GRID DATA FOLDER) \"/tmp/\" LIES OUTSIDE THE INSTALLATION FOLDER: .\\ TAKEN INSTEAD",
          "KESTCFG.DAT LINE 6 (PICTURE FOLDER) \"../PRTFIL/\" LIES OUTSIDE THE INSTALLATION FOLDER: PRTFIL\\ TAKEN "
          "INSTEAD"}},
        {"a colour that is no number",
         withLines(19, {"   0 ZERO 255"}),
         {"KESTCFG.DAT LINE 19 \"0 ZERO 255\" HOLDS NO NUMBERS WHERE THEY ARE READ: 0 0 255 TAKEN INSTEAD"}},
        // Number lines that hold no number took 0 (an observation grid of
        // number 0, an empty hodograph with storm motions of -9999), and
        // numbers out of range were taken without a word.
        {"numbers that are none",
         withLines(17, {"ABC", "ABC"}),
         {"KESTCFG.DAT LINE 17 \"ABC\" HOLDS NO NUMBERS WHERE THEY ARE READ: 1 TAKEN INSTEAD",
          "KESTCFG.DAT LINE 18 \"ABC\" HOLDS NO NUMBERS WHERE THEY ARE READ: 3 TAKEN INSTEAD"}},
        {"a hodograph ring that is no number", withLines(97, {"XYZ"}),
         {"KESTCFG.DAT LINE 97 \"XYZ\" HOLDS NO NUMBERS WHERE THEY ARE READ: 60 TAKEN INSTEAD"}},
        {"numbers out of range",
         withLines(17, {"   -5", "    3", " 999 999 999"}),
         {"KESTCFG.DAT LINE 17 \"-5\" IS OUT OF RANGE (0 TO 4): 1 TAKEN INSTEAD",
          "KESTCFG.DAT LINE 19 \"999 999 999\" IS OUT OF RANGE (0 TO 255): 0 0 255 TAKEN INSTEAD"}},
        {"a streamline setting out of range", withLines(90, {"   -1.0000", "  0.67ABC"}),
         {"KESTCFG.DAT LINE 90 \"-1.0000\" IS OUT OF RANGE (ABOVE 0, AT MOST 4 CHARACTERS): 0.5000 TAKEN INSTEAD",
          "KESTCFG.DAT LINE 91 \"0.67ABC\" HOLDS NO NUMBERS WHERE THEY ARE READ: 0.6700 TAKEN INSTEAD"}},
        // Option words that are none of their line's choices; a word longer
        // than the line keeps is quoted as written.
        {"option words that are no choice",
         withLines(8, {"feet", "WORLD", ".PNG", "IATA", "Q", "KNOTS", "ARROW", "2PNL", "NOBAN"}),
         {"KESTCFG.DAT LINE 8 (HEIGHT UNIT) \"feet\" IS NOT ONE OF ITS CHOICES: METER TAKEN INSTEAD",
          "KESTCFG.DAT LINE 11 (STATION IDENTIFIERS) \"IATA\" IS NOT ONE OF ITS CHOICES: ICAO TAKEN INSTEAD",
          "KESTCFG.DAT LINE 12 (STATION TEMPERATURE) \"Q\" IS NOT ONE OF ITS CHOICES: C TAKEN INSTEAD",
          "KESTCFG.DAT LINE 13 (STATION WIND SPEED) \"KNOTS\" IS NOT ONE OF ITS CHOICES: KTS TAKEN INSTEAD",
          "KESTCFG.DAT LINE 14 (WIND SYMBOL) \"ARROW\" IS NOT ONE OF ITS CHOICES: BARB TAKEN INSTEAD",
          "KESTCFG.DAT LINE 15 (PANELS AT START) \"2PNL\" IS NOT ONE OF ITS CHOICES: 1PNL TAKEN INSTEAD",
          "KESTCFG.DAT LINE 16 (BANNER) \"NOBAN\" IS NOT ONE OF ITS CHOICES: BANNER TAKEN INSTEAD"}},
        {"a colour of bytes that are no text",
         withLines(19, {std::string("   0 \x1b[2J\xff 255")}),
         {"KESTCFG.DAT LINE 19 \"0 ?[2J? 255\" HOLDS NO NUMBERS WHERE THEY ARE READ: 0 0 255 TAKEN INSTEAD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeText("USER/KESTCFG.DAT", c.file);
        fs::remove_all(scratchDir() / "PRTFIL");
        fs::create_directories(scratchDir() / "PRTFIL");
        EXPECT_EQ(run({"SAMPLE.QAV", "HGHT 500&SAVS PICT"}), kDone) << log << terminal;
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(said("KESTOVARN: " + line)) << line << "\n" << terminal;
            EXPECT_TRUE(logHas("PROPERTIESLOAD: " + line)) << line;
        }
        // The terminal shows no byte of the file that is no text.
        for (char ch : terminal)
            EXPECT_TRUE(ch == '\n' || (static_cast<unsigned char>(ch) >= 0x20 && static_cast<unsigned char>(ch) < 0x7f))
                << int(static_cast<unsigned char>(ch)) << "\n" << terminal;
        EXPECT_TRUE(fs::exists(scratchDir() / "PRTFIL" / "PICT.PNG")) << "the picture is not in PRTFIL";
        EXPECT_FALSE(fs::exists(scratchDir() / "PICT.PNG")) << "the picture went to the installation root";
    }
    // The shipped file says nothing.
    writeText("USER/KESTCFG.DAT", shipped);
    EXPECT_EQ(run({"SAMPLE.QAV", "HGHT 500"}), kDone) << log;
    EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
    EXPECT_FALSE(logHas("PROPERTIESLOAD: KESTCFG.DAT")) << log;
}

// Right input ends well: the forms a forecaster types that were taken for
// failures. Each runs in a fresh installation (the plan area a run leaves
// is where the next one starts).
TEST_F(RunStatus, RightInputIsNoFailure) {
    struct Case {
        std::string line;
        std::string logged;  // in the log, showing it did its work ("" nothing more)
    };
    const Case cases[] = {
        // The sets run last first: the area changed before the field was
        // read, whose grid was of the old window ("GETLVL: GRID OF 73 X 37
        // DIFFERS FROM THE RETRIEVAL WINDOW OF 12 X 9").
        {"HGHT 500&ASTN KOUN", "CTOUR PLOT"},
        {"TEMP 850&ASTN KOUN", "CTOUR PLOT"},
        {"HGHT 500&NS10&ASTN KOUN", "CTOUR PLOT"},
        {"HGHT 500&NS20&ASTN KOUN", "CTOUR PLOT"},
        {"SAVE WX1 HGHT 500&ASTN KOUN", "CTOUR PLOT"},
        {"HGHT 500&AREA 40 -100 30", "CTOUR PLOT"},
        // The area's numbers kept as typed ran the later set out of its
        // cells ("500 500 0 NOT FOUND").
        {"AREA 40.00 -100.00 30.00&HGHT 500", "CTOUR PLOT"},
        // Text is no contour interval.
        {"TEXT C20", ""},
        {"HGHT 500&TEXT C20", "CTOUR PLOT"},
        // A macro run with ":" overlays each line on the one before; a
        // section line has nothing to overlay and was refused.
        {"XSEC:", "XSCT LT/LN="},
        // The default interval of a range of 206530 gives 103 levels: the
        // automatic interval is drawn, not a spec error.
        {"SDIF SDIF HRLY UGRD VGRD TEMP 850 F000 DUMP", "CTOUR PLOT"},
        // PRNT after the sets of its line prints what they drew; it was
        // taken for a field ("PRNT 500 0 NOT FOUND").
        {"HGHT 500&PRNT", "NO PRINTER: SCREEN WRITTEN TO Screen.pdf"},
        {"TEMP 850&PRNT&HGHT 500", "NO PRINTER: SCREEN WRITTEN TO Screen.pdf"},
        {"PRNT&HGHT 500", "NO PRINTER: SCREEN WRITTEN TO Screen.pdf"},
        // A count of contours the contouring does not take is said with the
        // count taken.
        {"CNUM 300", "MSG 3:  CNUM 300: THE CONTOURS TAKE 50 TO 200 LEVELS, 200 TAKEN"},
        {"CNUM 0", "MSG 3:  CNUM 0: THE CONTOURS TAKE 50 TO 200 LEVELS, 50 TAKEN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        fs::remove(scratchDir() / "INITMAP.CRD");
        EXPECT_EQ(run({"SAMPLE.QAV", c.line}), kDone) << terminal << log;
        EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
        EXPECT_FALSE(logHas("DIFFERS FROM THE RETRIEVAL WINDOW")) << log;
        if (!c.logged.empty()) {
            EXPECT_TRUE(logHas(c.logged)) << log;
        }
        EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 0 - GOODBYE");
    }

    // The screen is printed once the line has drawn it.
    for (const char* line : {"HGHT 500&PRNT", "PRNT&HGHT 500"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run({"SAMPLE.QAV", line}), kDone) << log;
        EXPECT_LT(log.find("CTOUR PLOT"), log.find("SCREEN WRITTEN TO Screen.pdf")) << log;
    }

    // An animation is decided once across its frames: notices said by
    // each frame, many more than a set usually says, are no failure.
    {
        std::string macro = "ANFA\n";
        for (int k = 0; k < 35; ++k) macro += "LOOP\nCNUM 300\nCNUM 0\nHGHT 500\nENDL\n";
        writeText("MACROS/MANY.CMD", macro);
        EXPECT_EQ(run({"SAMPLE.QAV", "MANY."}), kDone) << terminal;
        EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
        EXPECT_TRUE(logHas("ANIMATION: 35 FRAMES SAVED, NOT PLAYED")) << terminal;
    }

    // A grid file named twice is open once; the line runs.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"SAMPLE.QAV", "SAMPLE.QAV", "HGHT 500"},
          std::vector<std::string>{"SAMPLE.QAV", "sample.qav", "HGHT 500"},
          std::vector<std::string>{"./SAMPLE.QAV", "SAMPLE.QAV", "./SAMPLE.QAV", "HGHT 500"}}) {
        SCOPED_TRACE(args[1]);
        EXPECT_EQ(run(args), kDone) << terminal << log;
        EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
        EXPECT_TRUE(logHas("CTOUR PLOT")) << log;
    }

    // Nor is the word after HELP (which names no field of the file).
    EXPECT_EQ(run({"SAMPLE.QAV", "HELP C20"}), kMacroFailed) << log;
    EXPECT_FALSE(said("CONTOUR INTERVAL")) << terminal;

    // A macro an editor saved with a byte-order mark, or with a tab between
    // words: the mark is nothing, the tab a blank.
    const std::string lines[] = {"\xEF\xBB\xBFHGHT 500\n", "HGHT\t500\n", "\xEF\xBB\xBF" "HGHT\t500\r\nTEMP 850\n"};
    for (const std::string& text : lines) {
        SCOPED_TRACE(text);
        writeText("MACROS/EDIT.CMD", text);
        fs::remove(scratchDir() / "INITMAP.CRD");
        EXPECT_EQ(run({"SAMPLE.QAV", "EDIT."}), kDone) << terminal << log;
        EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
        EXPECT_TRUE(logHas("CTOUR PLOT")) << log;
    }

    // A picture is named without the "&" that ends its set: in a macro run
    // with ":" and before a later set.
    fs::remove_all(scratchDir() / "PRTFIL");
    fs::create_directories(scratchDir() / "PRTFIL");
    EXPECT_EQ(run({"SAMPLE.QAV", "S500:"}), kDone) << terminal << log;
    EXPECT_EQ(run({"SAMPLE.QAV", "SAVS NAME&HGHT 500"}), kDone) << terminal << log;
    std::vector<std::string> pictures;
    for (const auto& e : fs::directory_iterator(scratchDir() / "PRTFIL")) pictures.push_back(e.path().filename());
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(pictures, (std::vector<std::string>{"H500.PNG", "NAME.PNG"}));
}

// The reason a failed set gives is its own: each line fails saying what was
// wrong, on the rows, in the log and on the terminal.
TEST_F(RunStatus, AFailureSaysItsOwnReason) {
    writeText("MACROS/SELF.CMD", "SELF.\n");
    writeText("MACROS/RUN.CMD", "RUN.\n");
    writeText("MACROS/PAGE.CMD", "SAVE WX1\nSKEW LAT35.00N LON97.50W\nENDS\n");
    writeText("MACROS/CALL.CMD", "HGHT 500\nS500.\n");
    struct Case {
        std::string line;
        std::string set;     // the failed set as the terminal names it
        std::string reason;  // what it says
    };
    const Case cases[] = {
        // A macro that runs itself, or another macro, was taken for a field
        // ("SELF 500 0 NOT FOUND") or ran nothing.
        {"SELF.", "SELF.", "SELF. NOT RUN: A MACRO CANNOT RUN A MACRO (LINE 1 OF MACROS\\SELF.CMD)"},
        {"CALL.", "S500.", "S500. NOT RUN: A MACRO CANNOT RUN A MACRO (LINE 2 OF MACROS\\CALL.CMD)"},
        // A macro of a name shorter than four letters keeps its dot in its
        // word: it was taken for a field ("RUN 500 0 NOT FOUND").
        {"RUN.", "RUN.", "RUN. NOT RUN: A MACRO CANNOT RUN A MACRO (LINE 1 OF MACROS\\RUN.CMD)"},
        // Words that name nothing they could be: each says what is missing
        // or wrong, not a field not found or a point off the grid.
        {"HELP", "HELP", "HELP IS NOT BUILT: HELP > MACRO HELP SHOWS THE HELP OF EACH MACRO"},
        {"TRAJ BKW", "TRAJ BKW", "PLOTTRAJECTORY - NO LOCATION INFORMATION ENTERED"},
        {"SAVS", "SAVS", "PICTURE NOT WRITTEN: NO PICTURE NAME GIVEN (SAVS H500)"},
        {"POPT PS", "POPT PS", "PLOT OUTPUT OPTION PS IS UNKNOWN: GIVE ONE OF S, M, N, A, P"},
        {"POPT SN", "POPT SN", "PLOT OUTPUT OPTION SN IS UNKNOWN: GIVE ONE OF S, M, N, A, P"},
        {"HGHT 500&NS00&ASTN KOUN", "NS00",
         "NS00 REFUSED: EXTENT 0 IS THE WHOLE GRID, NOT AN AREA AROUND A STATION (NS20)"},
        // A style alone draws nothing: its set is the only one it holds for.
        {"CTFC CFCX", "CTFC CFCX", "CTFC REFUSED: NO FIELD TO DRAW (CTFC CFCX TEMP 850)"},
        // A sounding line while a page is recorded: the page was closed
        // holding nothing of it, without a word.
        {"PAGE.", "SKEW LAT35.00N LON97.50W", "SKEW REFUSED: PAGE WX1 IS OPEN: A PAGE DOES NOT RECORD SKEW (ENDS FIRST)"},
        // "/" separates sets: the page was "A", and "B HGHT 500" a field.
        {"SAVE A/B HGHT 500", "SAVE A/B HGHT 500",
         "PAGE NAME A/B REFUSED: / SEPARATES SETS, A PAGE NAME HAS 1 TO 4 CHARACTERS"},
        // A picture name with folders was split into sets ("ESCP 500 0 NOT
        // FOUND").
        {"HGHT 500&SAVS ../../ESCP", "HGHT 500&SAVS ../../ESCP",
         "PICTURE NAME ../../ESCP REFUSED: A PICTURE NAME HOLDS NO FOLDER, NO / OR \\"},
        // The operator goes before the field, not before the page.
        {"SAVE WX1 WIND 500 RVRT", "SAVE WX1 WIND 500 RVRT",
         "RVRT AFTER ITS OPERAND: THE OPERATOR GOES FIRST (SAVE WX1 RVRT WIND 500)"},
        // A line of a point alone runs the macro "!!!!", which nobody named.
        {".", ".", "NO MACRO NAMED: A LINE STARTING WITH . RUNS MACROS\\!!!!.CMD (WRITE S500.)"},
        // A point word after the page name was refused for its long words;
        // it reads its point first on its line, and a page does not record
        // a sounding.
        {"SAVE WX1 SKEW LAT35.00N LON100.00W", "SAVE WX1 SKEW LAT35.00N LON100.00W",
         "SAVE WX1 REFUSED: A PAGE DOES NOT RECORD SKEW (SAVS NAME SAVES ITS PICTURE)"},
        // SAVE without a page name said "NOT DONE (STATUS 11)".
        {"SAVE", "SAVE", "SAVE: NO PAGE NAME GIVEN, NO PAGE IS SAVED (SAVE WX1 HGHT 500)"},
        // Intervals that give more lines than allowed say how many: the
        // sample's 500 hPa heights run from 4794.9 to 5922.2 (multiples of
        // 20 from 4800 to 5920), its 850 hPa temperatures from -36.948 to
        // 26.074 (multiples of 0.5 from -36.5 to 26.0).
        {"HGHT 500 C020", "HGHT 500 C020",
         "CONTOUR: PLOT NOT DONE DUE TO SPEC ERROR: 57 LINES 20 APART, LIMIT 50"},
        {"TEMP 850 CI.5", "TEMP 850 CI.5",
         "CONTOUR: PLOT NOT DONE DUE TO SPEC ERROR: 126 LINES 0.5 APART, LIMIT 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        fs::remove(scratchDir() / "INITMAP.CRD");
        EXPECT_EQ(run({"SAMPLE.QAV", c.line}), kMacroFailed) << log;
        EXPECT_TRUE(onTheRows(c.reason)) << log;
        EXPECT_TRUE(logHas("KESTOVARN AUTOMACRO " + c.line + " FAILED: " + c.set + ": " + c.reason)) << log;
        EXPECT_TRUE(said("KESTOVARN: " + c.set + ": " + c.reason)) << terminal;
        EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 3 - GOODBYE");
    }
    // The limit can be raised: the same interval draws.
    fs::remove(scratchDir() / "INITMAP.CRD");
    writeText("MACROS/MORE.CMD", "CNUM 60\nHGHT 500 C020\n");
    EXPECT_EQ(run({"SAMPLE.QAV", "MORE."}), kDone) << terminal << log;

    // Without the station table no station can be looked up: said so, not
    // that the station is not in it.
    fs::rename(scratchDir() / "DATA" / "STNID.DAT", scratchDir() / "STNID.AWAY");
    EXPECT_EQ(run({"SAMPLE.QAV", "ASTN KOUN"}), kMacroFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: ASTN KOUN: ASTN REFUSED: NO STATION LIST: DATA\\STNID.DAT CANNOT BE READ\n"))
        << terminal;
    fs::rename(scratchDir() / "STNID.AWAY", scratchDir() / "DATA" / "STNID.DAT");

    // KESTOVARN_HOME naming a file, not a folder.
    writeText("NOT-A-FOLDER", "text\n");
    const fs::path file = scratchDir() / "NOT-A-FOLDER";
    setenv("KESTOVARN_HOME", file.c_str(), 1);
    const auto r = platform::runProgram(programPath().string(), {"SAMPLE.QAV", "HGHT 500"}, scratchDir());
    unsetenv("KESTOVARN_HOME");
    EXPECT_EQ(r.exitCode, kStartFailed) << r.output;
    EXPECT_NE(r.output.find("KESTOVARN: THE INSTALLATION FOLDER " + file.string() +
                            " NAMED BY KESTOVARN_HOME IS A FILE, NOT A FOLDER\n"),
              std::string::npos)
        << r.output;
}

// The program's options: -h and --help give the usage and start nothing;
// an option it does not know is refused with the usage, before anything
// runs (it was opened as a grid file, or run as a line).
TEST_F(RunStatus, OptionsAreReadOrRefused) {
    for (const char* help : {"-h", "--help"}) {
        SCOPED_TRACE(help);
        fs::remove(scratchDir() / "KESTOVARN.LOG");
        const auto r = runProgramUnattended({help});
        EXPECT_EQ(r.exitCode, kDone) << r.output;
        EXPECT_NE(r.output.find("usage: kestovarn"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(scratchDir() / "KESTOVARN.LOG"));
    }
    const std::vector<std::string> unknown[] = {{"--foo", "S500."}, {"SAMPLE.QAV", "--bogus"}, {"-x"}};
    for (const auto& args : unknown) {
        SCOPED_TRACE(args.front());
        fs::remove(scratchDir() / "KESTOVARN.LOG");
        const auto r = runProgramUnattended(args);
        const std::string option = args.front()[0] == '-' ? args.front() : args.back();
        EXPECT_EQ(r.exitCode, kStartFailed) << r.output;
        EXPECT_NE(r.output.find("KESTOVARN: OPTION " + option + " IS UNKNOWN: NOTHING IS RUN\nusage: kestovarn"),
                  std::string::npos)
            << r.output;
        EXPECT_FALSE(fs::exists(scratchDir() / "KESTOVARN.LOG"));
    }
}

// Each set ends as what it made: a set that asked for something it did not
// do, or that read a word it could not use, fails naming the word and what
// it wants (these ended 0 having done nothing, or named a field "NOT FOUND").
TEST_F(RunStatus, ASetThatDidNotDoWhatItAskedFailsNamingWhy) {
    struct Case {
        std::string line;
        std::string set;     // the failed set as the terminal names it
        std::string reason;  // what it says
    };
    const Case cases[] = {
        // Limits are written as intervals are, in four characters: the
        // limit was dropped and the chart drawn without it.
        {"SAVS G20&TEMP 850 G20 L-30", "SAVS G20&TEMP 850 G20 L-30",
         "LOWER LIMIT G20 IS UNUSABLE: A LIMIT HAS 4 CHARACTERS (G020 FOR 20)"},
        {"HGHT 500 G20", "HGHT 500 G20", "LOWER LIMIT G20 IS UNUSABLE: A LIMIT HAS 4 CHARACTERS (G020 FOR 20)"},
        {"TEMP 850 L20", "TEMP 850 L20", "UPPER LIMIT L20 IS UNUSABLE: A LIMIT HAS 4 CHARACTERS (L020 FOR 20)"},
        {"TEMP 850 G-5", "TEMP 850 G-5", "LOWER LIMIT G-5 IS UNUSABLE: A LIMIT HAS 4 CHARACTERS (G-05 FOR -5)"},
        // A grid definition of no grid the table holds.
        {"DCMP", "DCMP", "DCMP REFUSED: NO GRID NUMBER GIVEN (DCMP 211)"},
        {"DCMP ABC", "DCMP ABC", "DCMP REFUSED: ABC IS NO GRID NUMBER (DCMP 211)"},
        {"DCMP 99999", "DCMP 99999", "DCMP REFUSED: GRID 99999 IS NOT IN THE GRID TABLE (DCMP 211)"},
        // A count that is no whole number.
        {"CNUM ABC", "CNUM ABC",
         "CNUM REFUSED: ABC IS NO WHOLE NUMBER: THE COUNT OF CONTOUR LEVELS IS UNCHANGED (CNUM 100)"},
        {"CNUM 1.5", "CNUM 1.5",
         "CNUM REFUSED: 1.5 IS NO WHOLE NUMBER: THE COUNT OF CONTOUR LEVELS IS UNCHANGED (CNUM 100)"},
        // A dump asked for and no grid to dump.
        {"DUMP", "DUMP", "DUMP: THE SET NAMES NO FIELD TO WRITE (DUMP HGHT 500)"},
        // A point word in a later set read the point of the first.
        {"BUFK LAT35.00N LON100.00W&BUFK", "BUFK", "BUFKIT - NO LOCATION INFORMATION ENTERED"},
        // A blank macro name ran nothing and said nothing.
        {" .", ".", "NO MACRO NAMED: BLANKS BEFORE THE DOT NAME NO MACRO (WRITE S500.)"},
        // Words taken for fields ("---- X 500 0 NOT FOUND").
        {"SFHR ABC", "SFHR ABC", "SFHR REFUSED: ABC IS NO FORECAST HOUR (SFHR 24)"},
        {"HGHT 500 CABC", "HGHT 500 CABC", "WORD CABC NOT READ: NO FIELD CABC, AND NO CONTOUR INTERVAL (C060)"},
        {"HGHT 500 FABC", "HGHT 500 FABC", "WORD FABC NOT READ: NO FIELD FABC, AND NO FORECAST HOUR (F024)"},
        {"HGHT 0", "HGHT 0", "WORD 0 NOT READ: IT IS NO LEVEL (500, 1000, SFC) AND NO FIELD"},
        {"NS1", "NS1", "WORD NS1 NOT READ: NS AND TWO DIGITS SET THE AREAS AROUND STATIONS (NS20)"},
        {"ENDS X", "ENDS X", "WORD X NOT READ: ENDS TAKES NO WORD AFTER IT"},
        {"4PNL X", "4PNL X", "WORD X NOT READ: 4PNL TAKES NO WORD AFTER IT"},
        {"PRNT 500", "PRNT 500", "WORD PRNT NOT READ: PRNT STANDS ALONE IN ITS SET (PRNT, OR HGHT 500&PRNT)"},
        // SFIL asks for the file; nobody answered ("...FORECAST FILE:" and nothing).
        {"SFIL", "SFIL", "SFIL: NO FILE NUMBER GIVEN (FIL2 MAKES FILE 2 CURRENT)"},
        {"SFIL 2", "SFIL 2", "SFIL: NO FILE NUMBER GIVEN (FIL2 MAKES FILE 2 CURRENT)"},
        // The help words are named as typed, not "HELP".
        {"HLP=", "HLP=", "HLP= IS NOT BUILT: HELP > MACRO HELP SHOWS THE HELP OF EACH MACRO"},
        {"????", "????", "???? IS NOT BUILT: HELP > MACRO HELP SHOWS THE HELP OF EACH MACRO"},
        // Two map names ran together ("DATA\USA WORL.MAP"); sets after
        // OPEN were taken for the file's name.
        {"BSMP USA WORLD", "BSMP USA WORLD",
         "MAP BACKGROUND NOT CHANGED: BSMP TAKES ONE MAP NAME, NOT USA WORLD (BSMP USA)"},
        {"OPEN SAMPLE.QAV&HGHT 500", "OPEN SAMPLE.QAV&HGHT 500",
         "OPEN SAMPLE.QAV REFUSED: OPEN STANDS ON A LINE OF ITS OWN (HGHT 500 ON THE NEXT LINE)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run({"SAMPLE.QAV", c.line}), kMacroFailed) << log;
        // The rows show a reason's first 60 characters at least.
        EXPECT_TRUE(onTheRows(c.reason.substr(0, 60))) << log;
        EXPECT_TRUE(logHas("KESTOVARN AUTOMACRO " + c.line + " FAILED: " + c.set + ": " + c.reason)) << log;
        EXPECT_TRUE(said("KESTOVARN: " + c.set + ": " + c.reason + "\n")) << terminal;
    }
    // The forms that work, and a limit written in four characters.
    for (const char* line : {"DCMP 211", "CNUM 100", "TEMP 850 G-05 L020", "BSMP USA", "HGHT 500 C060"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run({"SAMPLE.QAV", line}), kDone) << log;
        EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
    }
}

// The dumps of a set go into GRIDS.OUT only when it succeeds; a vector is
// dumped as its two components, the file's own UGRD and VGRD for WIND.
TEST_F(RunStatus, ADumpIsWrittenOnlyByASetThatSucceeded) {
    auto grids = [] {
        const std::string text = readText(scratchDir() / "GRIDS.OUT");
        std::vector<std::string> out;  // each grid's values, as written
        for (size_t at = 0; (at = text.find("NX,NY,PARAM", at)) != std::string::npos;) {
            const size_t from = text.find('\n', at) + 1;
            const size_t to = text.find(" ----END GRID----", from);
            out.push_back(text.substr(from, to - from));
            at = to;
        }
        return out;
    };
    // A good dump, then one whose chart is refused for its interval: the
    // file holds the first only (it held both, the second's set failed).
    writeText("MACROS/TWO.CMD", "DUMP TEMP 850\nDUMP HGHT 500 C020\n");
    EXPECT_EQ(run({"SAMPLE.QAV", "TWO."}), kMacroFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: DUMP HGHT 500 C020: CONTOUR: PLOT NOT DONE DUE TO SPEC ERROR")) << terminal;
    EXPECT_EQ(grids().size(), 1u);
    const std::string before = readText(scratchDir() / "GRIDS.OUT");
    EXPECT_NE(before.find("TEMP  850"), std::string::npos) << before;
    // A later run whose only dump fails leaves the file as it was.
    EXPECT_EQ(run({"SAMPLE.QAV", "DUMP HGHT 500 C020"}), kMacroFailed) << log;
    EXPECT_EQ(readText(scratchDir() / "GRIDS.OUT"), before);

    // WIND: its U and V are the file's UGRD and VGRD at 500 hPa.
    ASSERT_EQ(run({"SAMPLE.QAV", "DUMP UGRD 500"}), kDone) << log;
    const std::vector<std::string> u = grids();
    ASSERT_EQ(run({"SAMPLE.QAV", "DUMP VGRD 500"}), kDone) << log;
    const std::vector<std::string> v = grids();
    ASSERT_EQ(run({"SAMPLE.QAV", "DUMP WIND 500"}), kDone) << log << terminal;
    const std::vector<std::string> wind = grids();
    ASSERT_EQ(wind.size(), 2u);
    ASSERT_EQ(u.size(), 1u);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(wind[0], u[0]);
    EXPECT_EQ(wind[1], v[0]);
    const std::string text = readText(scratchDir() / "GRIDS.OUT");
    EXPECT_NE(text.find("WIND  500         0 U COMPONENT\n"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("WIND  500         0 V COMPONENT\n"), std::string::npos);
    // The geostrophic wind as well: two grids, and the run ends 0.
    EXPECT_EQ(run({"SAMPLE.QAV", "DUMP GEOS 500"}), kDone) << log << terminal;
    EXPECT_EQ(grids().size(), 2u);
}

// Sets of a line each take what is theirs: each point word its own point,
// a picture name the words up to its "&".
TEST_F(RunStatus, EachSetOfALineTakesItsOwnWords) {
    EXPECT_EQ(run({"SAMPLE.QAV", "BUFK LAT35.00N LON100.00W&BUFK STIDKOUN"}), kDone) << log << terminal;
    EXPECT_TRUE(fs::exists(scratchDir() / "BUFKIT" / "GLB_35.00N 100.00W.buf"));
    EXPECT_TRUE(fs::exists(scratchDir() / "BUFKIT" / "GLB_KOUN.buf"));

    fs::remove_all(scratchDir() / "PRTFIL");
    fs::create_directories(scratchDir() / "PRTFIL");
    EXPECT_EQ(run({"SAMPLE.QAV", "SAVS X;&HGHT 500"}), kDone) << log << terminal;
    std::vector<std::string> pictures;
    for (const auto& e : fs::directory_iterator(scratchDir() / "PRTFIL")) pictures.push_back(e.path().filename());
    EXPECT_EQ(pictures, std::vector<std::string>{"X.PNG"});
    EXPECT_TRUE(logHas("CTOUR PLOT")) << "the heights were not drawn\n" << log;

    // An hour of another open file is taken, saying the file in use lacks it.
    EXPECT_EQ(run({"SAMPLE.QAV", "DEC1505S12.QAV", "SFHR 48"}), kDone) << log << terminal;
    EXPECT_TRUE(onTheRows("HOUR 48 IS NOT IN THE GRID FILE IN USE: ANOTHER OPEN FILE HOLDS IT")) << log;
}

// A grid file that does not open, or is cut short, names why; a path is the
// file of its case as written.
TEST_F(RunStatus, AGridFileThatDoesNotOpenSaysTheSystemsReason) {
    const std::string whole = readText(scratchDir() / "DEC1505S12.QAV");
    ASSERT_EQ(whole.size(), 12072u);
    // Cut short at the end of its last record, and inside earlier ones: it
    // opened and drew four pictures, only a later dump saying it was cut.
    for (size_t size : {12071u, 9358u, 6036u, 5428u}) {
        SCOPED_TRACE(size);
        writeText("CUT.QAV", whole.substr(0, size));
        EXPECT_EQ(run({"CUT.QAV", "OBS."}), kGridFileFailed) << log;
        EXPECT_TRUE(said("KESTOVARN: GRID FILE CUT.QAV DID NOT OPEN: ERROR READING GRID FILE:  CUT.QAV IS CUT SHORT: " +
                         std::to_string(size) + " OF ITS 12072 BYTES\n"))
            << terminal;
    }
    fs::create_directory(scratchDir() / "DIR.QAV");
    ASSERT_EQ(mkfifo((scratchDir() / "FIFO.QAV").c_str(), 0600), 0);
    fs::create_symlink(scratchDir() / "NOWHERE.QAV", scratchDir() / "LINK.QAV");
    const std::pair<const char*, const char*> cases[] = {{"DIR.QAV", "IT IS A FOLDER"},
                                                         {"FIFO.QAV", "IT IS A FIFO, NOT A FILE"},
                                                         {"LINK.QAV", "IT IS A LINK TO NO FILE"},
                                                         {"NOPE.QAV", "NO SUCH FILE"}};
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run({name, "HGHT 500"}), kGridFileFailed) << log;
        EXPECT_TRUE(said("KESTOVARN: GRID FILE " + std::string(name) + " DID NOT OPEN: ERROR OPENING FORECAST FILE " +
                         name + ": " + why + "\n"))
            << terminal;
    }

    // A path keeps its case: ./sample.qav is no SAMPLE.QAV.
    EXPECT_EQ(run({"OPEN ./sample.qav"}), kMacroFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: OPEN ./sample.qav: ERROR OPENING FORECAST FILE ./sample.qav: NO SUCH FILE\n"))
        << terminal;
    // A bare name of a file there as written is that file, not another of
    // another case: sample.qav holds the observation grid file's fields.
    writeText("sample.qav", whole);
    EXPECT_EQ(run({"sample.qav", "DUMP HGHT 500"}), kDone) << log << terminal;
    const std::string dump = readText(scratchDir() / "GRIDS.OUT");
    EXPECT_EQ(dump.rfind(" OBS :", 0), 0u) << dump.substr(0, 200);
    EXPECT_NE(dump.find("FIL1=sample.qav"), std::string::npos) << dump.substr(0, 200);
}

// A version-1 grid file cut short does not open either: its header gives
// its last record. The fixture is grid 2 (144 x 73 points, one record of
// 2 x 5256 + 12 = 10524 bytes per grid) in two blocks of three records
// (a directory and two grids each): 6 records, 63144 bytes.
TEST_F(RunStatus, AVersion1GridFileCutShortDoesNotOpen) {
    qav::QavFile f = fixtureFile(1, 144, 73, {{"HGHT", " 500", 0}, {"TEMP", " 500", 0}, {"UGRD", " 500", 0}});
    f.modelId = qav::modelWord("GLB", 2);
    f.gds = latLonDescription(144, 73, -90000, 0, 2500, 2500);
    f.nent = 3;
    writeFixture(f, "V1.QAV");
    const std::string whole = readText(scratchDir() / "V1.QAV");
    ASSERT_EQ(whole.size(), 63144u);
    EXPECT_EQ(run({"V1.QAV", "TEMP 500"}), kDone) << log << terminal;
    // One byte short, without the last grid, without the second block's
    // grids, without the second block, and with only a byte of the first grid.
    for (size_t size : {63143u, 52620u, 42096u, 31572u, 10525u}) {
        SCOPED_TRACE(size);
        writeText("CUT1.QAV", whole.substr(0, size));
        EXPECT_EQ(run({"CUT1.QAV", "HGHT 500"}), kGridFileFailed) << log;
        EXPECT_TRUE(said("KESTOVARN: GRID FILE CUT1.QAV DID NOT OPEN: ERROR READING GRID FILE:  CUT1.QAV IS CUT "
                         "SHORT: " +
                         std::to_string(size) + " OF ITS 63144 BYTES\n"))
            << terminal;
        EXPECT_FALSE(logHas("CTOUR PLOT")) << log;
    }
}

// The surface wind (of WIND, and of the frontogenesis vector FVCT) is looked
// for at the surface, 2 m, 10 m and the lowest boundary layer in turn; a
// file that holds it at none of them says so once, naming no field of a
// level the user did not type. The sample holds winds at pressure levels
// only.
TEST_F(RunStatus, ASurfaceWindTheFileLacksIsSaidAsAsked) {
    const std::string reason = "NO SURFACE WIND AT HOUR 0: UGRD AND VGRD ARE AT NONE OF SFC, 2M, 10M, B015";
    for (const std::string line : {"WIND SFC", "DUMP WIND SFC", "RVRT WIND SFC", "FVCT SFC"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run({"SAMPLE.QAV", line}), kMacroFailed) << log;
        EXPECT_TRUE(onTheRows(reason)) << log;
        EXPECT_TRUE(said("KESTOVARN: " + line + ": " + reason + "\n")) << terminal;
        EXPECT_FALSE(onTheRows("NOT FOUND")) << log;
        EXPECT_TRUE(logHas("10M WIND ERROR")) << log;
    }
    // At hour 24 the hour is named.
    EXPECT_EQ(run({"SAMPLE.QAV", "WIND SFC F024"}), kMacroFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: WIND SFC F024: NO SURFACE WIND AT HOUR 24: UGRD AND VGRD ARE AT NONE OF SFC, 2M, "
                     "10M, B015\n"))
        << terminal;
    // A level of the file without wind names the component missing there.
    EXPECT_EQ(run({"SAMPLE.QAV", "WIND MSL"}), kMacroFailed) << log;
    EXPECT_TRUE(onTheRows("UGRD  MSL   0 NOT FOUND")) << log;

    // A file with its surface wind at 10 m draws it for SFC, quietly.
    writeFixture(fixtureFile(2, 73, 37, {{"UGRD", " 10M", 0}, {"VGRD", " 10M", 0}, {"HGHT", " 500", 0}}),
                 "WIND10M.QAV");
    EXPECT_EQ(run({"WIND10M.QAV", "WIND SFC"}), kDone) << log << terminal;
    EXPECT_TRUE(logHas("WIND: 2M WIND ERROR")) << log;
    EXPECT_FALSE(logHas("WIND: 10M WIND ERROR")) << log;
    EXPECT_FALSE(onTheRows("NOT FOUND")) << log;
    EXPECT_FALSE(said("KESTOVARN: ")) << terminal;
}

// Station points without the station table, and a macro whose lines end
// with CR alone, say what is wrong.
TEST_F(RunStatus, MissingOrUnreadableFilesAreNamed) {
    writeText("MACROS/MAC.CMD", "HGHT 500\rSAVS X\r");
    EXPECT_EQ(run({"SAMPLE.QAV", "MAC."}), kMacroFailed) << log;
    EXPECT_TRUE(said("KESTOVARN: MAC.: MACRO FILE MACROS\\MAC.CMD REFUSED: ITS LINES END WITH CR ALONE (SAVE WITH "
                     "LF ENDS)\n"))
        << terminal;
    writeText("MACROS/MAC.CMD", "HGHT 500\r\nSAVS X\r\n");
    EXPECT_EQ(run({"SAMPLE.QAV", "MAC."}), kDone) << log << terminal;

    fs::remove(scratchDir() / "DATA" / "STNID.DAT");
    for (const char* line : {"BUFK STIDKOUN", "SKEW STIDKOUN"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run({"SAMPLE.QAV", line}), kMacroFailed) << log;
        EXPECT_TRUE(said("KESTOVARN: " + std::string(line) + ": NO STATION LIST: DATA\\STNID.DAT CANNOT BE READ\n"))
            << terminal;
    }
}

// A command line the program does not read is refused with what it wants
// and the usage, before anything runs.
TEST_F(RunStatus, ACommandLineThatIsNotReadSaysWhatItWants) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        // A newcomer's first try: "WORD SAMPLE.QAV IS UNUSABLE", status 3.
        {{"SAMPLE.QAV"},
         "SAMPLE.QAV IS A GRID FILE, NOT A LINE TO RUN: NAME THE MACRO AFTER IT (kestovarn SAMPLE.QAV S500.), OR "
         "OPEN IT IN THE WINDOW (kestovarn --open SAMPLE.QAV)"},
        // "WORD --OPEN IS UNUSABLE", status 3.
        {{"--open"}, "--open NEEDS THE GRID FILE TO OPEN AFTER IT (kestovarn --open SAMPLE.QAV)"},
        // "Data File Must be Opened First".
        {{"--open", "SAMPLE.QAV", "S500."},
         "--open OPENS GRID FILES FOR THE WINDOW AND S500. IS NOT RUN: AN UNATTENDED RUN NAMES ITS GRID FILES "
         "BEFORE ITS LINE (kestovarn SAMPLE.QAV S500.)"},
        // S500. was taken for a grid file, and X for the line.
        {{"SAMPLE.QAV", "S500.", "X"},
         "ARGUMENT X AFTER THE MACRO S500. IS NOT RUN: THE LINE TO RUN COMES LAST, AFTER THE GRID FILES "
         "(kestovarn SAMPLE.QAV S500.)"},
    };
    for (const auto& [args, why] : cases) {
        SCOPED_TRACE(args.back());
        fs::remove(scratchDir() / "KESTOVARN.LOG");
        const auto r = runProgramUnattended(args);
        EXPECT_EQ(r.exitCode, kStartFailed) << r.output;
        EXPECT_NE(r.output.find("KESTOVARN: " + why + "\nusage: kestovarn"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(scratchDir() / "KESTOVARN.LOG"));
    }
}

}  // namespace
}  // namespace kest::test
