// The unattended run says by its exit status and its log how each line
// went: a refused line fails the run with its reason, a line that did what
// was asked ends well, and nothing beside a right result is reported as an
// error. The program runs as a process in a fresh installation folder with
// the shipped sample grid files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/program_run.h"
#include "common/test_support.h"
#include "griddata/fixtures.h"
#include "qavwrite.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

constexpr int kUnattendedDone = 0, kUnattendedGridFileFailed = 2, kUnattendedMacroFailed = 3;

class UnattendedOutcome : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
        installFreshFolder();
    }
    // Runs the grid files with a macro of the given lines ("RUN."); the exit
    // status, with the log kept.
    int runMacro(const std::vector<std::string>& files, const std::string& lines) {
        writeText("MACROS/RUN.CMD", lines);
        std::vector<std::string> args = files;
        args.push_back("RUN.");
        return run(args);
    }
    int run(const std::vector<std::string>& args) {
        fs::remove(scratchDir() / "KESTOVARN.LOG");
        const auto r = runProgramUnattended(args);
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.crashed) << r.output;
        log = readText(scratchDir() / "KESTOVARN.LOG");
        return r.exitCode;
    }
    bool logHas(const std::string& text) const { return log.find(text) != std::string::npos; }

    std::string log;
};

struct OutcomeCase {
    std::vector<std::string> files;
    const char* lines;  // the macro's lines
    int exitStatus;
    const char* logged;  // in the log ("" nothing asked)
};

// A refused trajectory fails its set as a refused sounding does: a point off
// the grid (column 74 of the sample's 73), a station that is not there, too
// few hours (DEC1505S12.QAV holds hour 0 only). One that is drawn ends well.
TEST_F(UnattendedOutcome, ARefusedTrajectoryFailsTheRun) {
    const OutcomeCase cases[] = {
        {{"SAMPLE.QAV"},
         "TRAJ X74Y1 FWD\n",
         kUnattendedMacroFailed,
         "MSG 2:  ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID"},
        {{"SAMPLE.QAV"}, "TRAJ STID12345 FWD\n", kUnattendedMacroFailed, "MSG 2:  ---- STATION NOT FOUND - TRY AGAIN"},
        {{"DEC1505S12.QAV"}, "TRAJ X61Y26 BKW\n", kUnattendedMacroFailed, "MSG 2: NOT ENOUGH TIMES TO PLOT TRAJECTORY"},
        {{"SAMPLE.QAV"}, "TRAJ LAT40.00N LON100.00W FWD\n", kUnattendedDone, "PLOTTRAJECTORY: FHR = 96"},
        // A trajectory is drawn over a plan view only: after a cross section
        // it says so.
        {{"SAMPLE.QAV"},
         "XSCT 40 -110 45 -90\nTEMP\nTRAJ LAT40.00N LON100.00W FWD\n",
         kUnattendedMacroFailed,
         "MSG 2: TRAJ - RETURN TO PLAN VIEW FIRST"},
        {{"SAMPLE.QAV"},
         "XSCT 40 -110 45 -90\nTEMP\nPLAN\nTRAJ LAT40.00N LON100.00W FWD\n",
         kUnattendedDone,
         "PLOTTRAJECTORY: FHR = 96"},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(runMacro(c.files, c.lines), c.exitStatus) << log;
        EXPECT_TRUE(logHas(c.logged)) << log;
        EXPECT_EQ(logHas("KESTOVARN AUTOMACRO RUN. FAILED"), c.exitStatus != kUnattendedDone) << log;
    }
}

// A trajectory refused over a cross section leaves the section on the
// screen: the picture saved after it is the one saved before.
TEST_F(UnattendedOutcome, ATrajectoryRefusedOverASectionLeavesTheSection) {
    EXPECT_EQ(runMacro({"SAMPLE.QAV"},
                       "XSCT 40 -110 45 -90\nTEMP\nSAVS BEFORE\nTRAJ LAT40.00N LON100.00W FWD\nSAVS AFTER\n"),
              kUnattendedMacroFailed)
        << log;
    EXPECT_TRUE(logHas("MSG 2: TRAJ - RETURN TO PLAN VIEW FIRST")) << log;
    const std::string before = readText(scratchDir() / "PRTFIL" / "BEFORE.PNG");
    ASSERT_GT(before.size(), 1000u);
    EXPECT_TRUE(readText(scratchDir() / "PRTFIL" / "AFTER.PNG") == before)
        << "the section was not left as it was";
}

// A trajectory that has no wind at its start draws nothing, says which
// field it lacks and fails: a file of 500 hPa heights only at hours 0, 6
// and 12, and one whose winds are missing everywhere. With winds at every
// point the same trajectory is drawn.
TEST_F(UnattendedOutcome, ATrajectoryWithoutWindAtItsStartFails) {
    const auto keys = combinations({"HGHT"}, {" 500"}, {0, 6, 12});
    writeFixture(fixtureFile(2, 73, 37, keys), "NOWIND.QAV");
    qav::QavFile missing =
        fixtureFile(2, 73, 37, combinations({"HGHT", "UGRD", "VGRD"}, {" 500"}, {0, 6, 12}));
    for (auto& field : missing.fields)
        if (field.param != Word("HGHT") && field.param != Word("ALAT"))
            std::fill(field.values.begin(), field.values.end(), 9.9e31f);
    writeFixture(missing, "MISSWIND.QAV");
    qav::QavFile steady = missing;
    for (auto& field : steady.fields)
        if (field.param == Word("UGRD") || field.param == Word("VGRD"))
            std::fill(field.values.begin(), field.values.end(), 5.0f);
    writeFixture(steady, "WIND.QAV");

    const char* lines = "HGHT 500\nTRAJ LAT40.00N LON100.00W FWD\n";
    const OutcomeCase cases[] = {
        {{"NOWIND.QAV"}, lines, kUnattendedMacroFailed, "MSG 2: TRAJ - NO UGRD AT THE START POINT AT  500 FOR HOUR 0"},
        {{"MISSWIND.QAV"},
         lines,
         kUnattendedMacroFailed,
         "MSG 2: TRAJ - NO UGRD AT THE START POINT AT  500 FOR HOUR 0"},
        {{"WIND.QAV"}, lines, kUnattendedDone, "PLOTTRAJECTORY: FHR = 12"},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.files[0]);
        EXPECT_EQ(runMacro(c.files, c.lines), c.exitStatus) << log;
        EXPECT_TRUE(logHas(c.logged)) << log;
        EXPECT_EQ(logHas("KESTOVARN AUTOMACRO RUN. FAILED"), c.exitStatus != kUnattendedDone) << log;
    }
}

// Lines that cannot do what they ask say why, and the run fails; the forms
// that can end well.
TEST_F(UnattendedOutcome, ALineThatCannotBeDoneSaysWhyAndFails) {
    const OutcomeCase cases[] = {
        // A contour interval that gives more levels than allowed.
        {{"SAMPLE.QAV"}, "C001 HGHT 500\n", kUnattendedMacroFailed, "MSG 1:  CONTOUR: PLOT NOT DONE DUE TO SPEC ERROR"},
        // No interval asked for: the map factor's range of 48458 to 556000
        // takes the automatic interval (0.13 x 507542 gives 50000), not the
        // range default of 2000 and its 253 levels.
        {{"SAMPLE.QAV"}, "DMAP\n", kUnattendedDone, "CTOUR PLOT  2 MN/MX/CINT=    0.48458E+05    0.55600E+06    0.50000E+05"},
        {{"SAMPLE.QAV"}, "C100 HGHT 500\n", kUnattendedDone, "CTOUR PLOT"},
        // An operator written after its operand.
        {{"SAMPLE.QAV"},
         "WIND 500 DFRM\n",
         kUnattendedMacroFailed,
         "MSG 2:  DFRM AFTER ITS OPERAND: THE OPERATOR GOES FIRST (DFRM WIND 500)"},
        {{"SAMPLE.QAV"}, "DFRM WIND 500\n", kUnattendedDone, "CTOUR PLOT"},
        // A page name longer than a word records no page of another name.
        {{"SAMPLE.QAV"},
         "SAVE ABCDE\n",
         kUnattendedMacroFailed,
         "MSG 2:  PAGE NAME ABCDE IS LONGER THAN 4 CHARACTERS: NO PAGE IS SAVED"},
        {{"SAMPLE.QAV"},
         "SAVE ABCDE HGHT 500\nHGHT 500\n",
         kUnattendedMacroFailed,
         "MSG 2:  PAGE NAME ABCDE IS LONGER THAN 4 CHARACTERS: NO PAGE IS SAVED"},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(runMacro(c.files, c.lines), c.exitStatus) << log;
        EXPECT_TRUE(logHas(c.logged)) << log;
    }
    EXPECT_TRUE(fs::is_empty(scratchDir() / "PRTFIL")) << "a page was recorded";
    // Typed as the run's last argument, the same.
    EXPECT_EQ(run({"SAMPLE.QAV", "SAVE ABCDE"}), kUnattendedMacroFailed) << log;
    EXPECT_TRUE(logHas("PAGE NAME ABCDE IS LONGER THAN 4 CHARACTERS")) << log;
    EXPECT_EQ(run({"SAMPLE.QAV", "WIND 500 DFRM"}), kUnattendedMacroFailed) << log;
    EXPECT_TRUE(logHas("DFRM AFTER ITS OPERAND")) << log;
}

// "ENDS" on a line of its own closes the page and has done what it was
// asked: the run ends well with the page saved.
TEST_F(UnattendedOutcome, EndingAPageEndsWell) {
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "LOOP\nSAVE WX3 HGHT 500\nENDS\nENDL\n"), kUnattendedDone) << log;
    EXPECT_TRUE(logHas("PAGE PRTFIL\\WX3.SVG CLOSED")) << log;
    EXPECT_TRUE(fs::exists(scratchDir() / "PRTFIL" / "WX3.SVG"));
    EXPECT_FALSE(logHas("FAILED")) << log;
}

// A page saved and closed on one line ("SAVE WX3 HGHT 500&ENDS") is the
// page the two lines save, and it is closed: the chart drawn next does not
// go into it. The run ends well. The label line that names the command line
// is the one difference: it ends in " ENDS" (a label line record is its
// 16-bit length and its text).
TEST_F(UnattendedOutcome, APageSavedAndClosedOnOneLineIsThePageOfTwoLines) {
    const fs::path page = scratchDir() / "PRTFIL" / "WX3.SVG";
    ASSERT_EQ(runMacro({"SAMPLE.QAV"}, "SAVE WX3 HGHT 500\nENDS\nTEMP 850\n"), kUnattendedDone) << log;
    std::string twoLines = readText(page);
    ASSERT_GT(twoLines.size(), 1000u);
    fs::remove(page);
    const std::string command = "SAVE  WX3 HGHT  500";
    const size_t at = twoLines.find(command + "     ");
    ASSERT_NE(at, std::string::npos) << "no label line names the command line";
    const size_t textEnd = at + command.size();
    bool lengthFound = false;
    for (size_t q = at - 2; q + 134 > textEnd && !lengthFound; --q) {
        const size_t length = size_t(uint8_t(twoLines[q])) | size_t(uint8_t(twoLines[q + 1])) << 8;
        if (length == textEnd - (q + 2)) {
            twoLines[q] = char(length + 5);
            lengthFound = true;
        }
    }
    ASSERT_TRUE(lengthFound);
    twoLines.replace(textEnd, 5, " ENDS");

    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "SAVE WX3 HGHT 500&ENDS\nTEMP 850\n"), kUnattendedDone) << log;
    EXPECT_TRUE(logHas("PAGE PRTFIL\\WX3.SVG CLOSED")) << log;
    EXPECT_FALSE(logHas("FAILED")) << log;
    ASSERT_TRUE(fs::exists(page));
    EXPECT_TRUE(readText(page) == twoLines) << "the page differs from the one the two lines save";
}

// "ENDS" with no page open (and no page option chosen) has nothing to close:
// it says so, and its set fails.
TEST_F(UnattendedOutcome, EndingAPageThatIsNotOpenSaysSo) {
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "HGHT 500\nENDS\n"), kUnattendedMacroFailed) << log;
    EXPECT_TRUE(logHas("MSG 2:  ENDS: NO PAGE IS OPEN, NOTHING TO CLOSE")) << log;
    EXPECT_TRUE(logHas("KESTOVARN AUTOMACRO RUN. FAILED")) << log;
    EXPECT_TRUE(fs::is_empty(scratchDir() / "PRTFIL")) << "a page was recorded";
    // A refused page leaves nothing to close, and the closing says so too.
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "SAVE ABCDE HGHT 500\nENDS\n"), kUnattendedMacroFailed) << log;
    EXPECT_TRUE(logHas("MSG 2:  ENDS: NO PAGE IS OPEN, NOTHING TO CLOSE")) << log;
}

// "ANIM" in a line of a macro animates the line as it does typed: one frame
// for each of the sample's five hours (0, 24, 48, 72, 96). An "ANIM" that
// cannot animate says why and fails the run.
TEST_F(UnattendedOutcome, AnAnimationLineOfAMacroBuildsItsFrames) {
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "HGHT 500&ANIM\n"), kUnattendedDone) << log;
    EXPECT_TRUE(logHas("MSG 1: ANIMATION: 5 FRAMES SAVED, NOT PLAYED")) << log;
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "HGHT 500\nANIM\nHGHT 700\n"), kUnattendedMacroFailed) << log;
    EXPECT_TRUE(logHas("MSG 1: NO ANIMATION BUILT: ANIM IS A SET OF ITS OWN AFTER AN &")) << log;
    EXPECT_TRUE(logHas(" HGHT  700")) << "the macro did not go on\n" << log;
}

// Members of an ensemble are averaged point by point: members on different
// grids (the sample's global 5-degree grid of 73 x 37 points, DEC1505S12's
// regional one of 61 x 26) are refused, naming the grids, and nothing is
// averaged. The macro goes on with its next line.
TEST_F(UnattendedOutcome, EnsembleMembersOnDifferentGridsAreRefused) {
    for (const std::vector<std::string>& files :
         {std::vector<std::string>{"SAMPLE.QAV", "DEC1505S12.QAV"}, {"DEC1505S12.QAV", "SAMPLE.QAV"}}) {
        SCOPED_TRACE(files[0]);
        EXPECT_EQ(runMacro(files, "EAVG HGHT 500\nHGHT 500\n"), kUnattendedMacroFailed) << log;
        EXPECT_TRUE(logHas("MSG 2:  ENSEMBLE REFUSED: THE MEMBERS ARE ON DIFFERENT GRIDS")) << log;
        EXPECT_TRUE(logHas("SAMPLE.QAV: LTLN 73 X 37")) << log;
        EXPECT_TRUE(logHas("DEC1505S12.QAV: LTLN 61 X 26")) << log;
        EXPECT_FALSE(logHas("PROCESSING ENSEMBLE DATA")) << log;
        EXPECT_TRUE(logHas("CTOUR PLOT")) << "the next line was not drawn\n" << log;
    }
    EXPECT_EQ(run({"SAMPLE.QAV", "DEC1505S12.QAV", "EAVG HGHT 500"}), kUnattendedMacroFailed) << log;
    EXPECT_FALSE(logHas("PROCESSING ENSEMBLE DATA")) << log;
}

// A grid file whose header names a grid number the grid table does not
// list (a copy of the sample with grid 227 in its header) does not open,
// first or after another file: the box says why and the log keeps it.
TEST_F(UnattendedOutcome, AFileOfAnUnlistedGridDoesNotOpen) {
    std::vector<char> bytes;
    {
        std::ifstream in(scratchDir() / "SAMPLE.QAV", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 4u);
    ASSERT_EQ(std::string(bytes.data(), 3), "GLB");
    bytes[3] = char(227);
    {
        std::ofstream out(scratchDir() / "GRID227.QAV", std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"GRID227.QAV", "HGHT 300"}, {"SAMPLE.QAV", "GRID227.QAV", "HGHT 300"}}) {
        SCOPED_TRACE(args.size());
        EXPECT_EQ(run(args), kUnattendedGridFileFailed) << log;
        EXPECT_TRUE(logHas("MESSAGE BOX (Error): GRID TYPE IS NOT LISTED IN GRID.DAT, UNABLE TO USE: 227"))
            << log;
        EXPECT_TRUE(logHas("KESTOVARN AUTOFILE GRID227.QAV DID NOT OPEN")) << log;
        EXPECT_FALSE(logHas("CTOUR PLOT")) << log;
    }
}

// Beside a right result no row says a field was not found: a surface field
// asked at the level the file holds it, a profile export (fields the file
// lacks are written as missing), a cross section over levels some of which
// the file lacks (the sample has no 925, 400 or 250 hPa). A section that no
// level gave says so once, and fails.
TEST_F(UnattendedOutcome, AFieldNotNeededIsNoErrorBesideARightResult) {
    // Mean sea-level pressure at " MSL" only, rising northward.
    qav::QavFile f = fixtureFile(2, 73, 37, {{"PMSL", " MSL", 0}, {"HGHT", " 500", 0}});
    for (auto& field : f.fields)
        if (field.param == Word("PMSL"))
            for (int j = 1; j <= 37; ++j)
                for (int i = 1; i <= 73; ++i)
                    field.values[size_t(j - 1) * 73 + size_t(i - 1)] = 98000.0f + 100.0f * j;
    writeFixture(f, "MSLP.QAV");

    const OutcomeCase cases[] = {
        {{"MSLP.QAV"}, "PMSL MSL\n", kUnattendedDone, "CTOUR PLOT"},
        {{"SAMPLE.QAV"}, "LOOP\nBUFK LAT35.00N LON100.00W\nENDL\n", kUnattendedDone, "PROCESSING BUFKIT DATA COMPLETE"},
        {{"SAMPLE.QAV"}, "XSCT 40 -110 45 -90\nTEMP\n", kUnattendedDone, "CTOUR PLOT"},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(runMacro(c.files, c.lines), c.exitStatus) << log;
        EXPECT_TRUE(logHas(c.logged)) << log;
        EXPECT_FALSE(logHas("NOT FOUND")) << log;
    }
    // The sample holds no vertical velocity at all.
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "XSCT 40 -110 45 -90\nOMGA\n"), kUnattendedMacroFailed) << log;
    EXPECT_TRUE(logHas("MSG 2:  ---- OMGA NOT FOUND AT ANY LEVEL OR HOUR OF THE SECTION")) << log;
    // A surface field at no level says so at the level asked.
    EXPECT_EQ(runMacro({"SAMPLE.QAV"}, "PMSL MSL\n"), kUnattendedMacroFailed) << log;
    EXPECT_TRUE(logHas("---- PMSL  MSL   0 NOT FOUND")) << log;
    EXPECT_FALSE(logHas("---- PMSL  SFC")) << log;
}

}  // namespace
}  // namespace kest::test
