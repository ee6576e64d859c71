// The program itself, started as a process without a display: it never
// waits for anybody, ends through the shutdown path and says by its exit
// status what went wrong.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "app_fixture.h"
#include "common/program_run.h"
#include "platform/process.h"

namespace kest::test {
namespace {

class Program : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        program = programPath();
        if (!std::filesystem::exists(program)) GTEST_SKIP() << "the program is not built";
        // As on a machine without a display.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            if (const char* old = std::getenv(v)) saved.push_back({v, old});
            unsetenv(v);
        }
        setenv("KESTOVARN_HOME", scratchDir().c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
        unsetenv("KESTOVARN_HOME");
        AppTest::TearDown();
    }
    int run(const std::vector<std::string>& args) {
        const auto r = platform::runProgram(program.string(), args, scratchDir());
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.crashed) << r.output;
        log = readText(scratchDir() / "KESTOVARN.LOG");
        return r.exitCode;
    }
    std::string lastLogLine() const {
        std::string t = core::trimRight(log);
        while (!t.empty() && t.back() == '\n') t.pop_back();
        const size_t nl = t.rfind('\n');
        return nl == std::string::npos ? t : t.substr(nl + 1);
    }

    std::filesystem::path program;
    std::vector<std::pair<std::string, std::string>> saved;
    std::string log;
};

TEST_F(Program, WithoutADisplayOrArgumentsTheSampleRunsUnattended) {
    // The installation folder holds no sample grid file: the sample run says so
    // and ends instead of waiting for a person.
    EXPECT_EQ(run({}), kExitGridFileFailed);
    EXPECT_NE(log.find("KESTOVARN IN AUTOMATIC MODE 2"), std::string::npos) << log;
    EXPECT_NE(log.find("KESTOVARN AUTOFILE = SAMPLE.QAV"), std::string::npos);
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 2 - GOODBYE");
    EXPECT_FALSE(exists("DA1.BMP"));
}

TEST_F(Program, ExitStatusesOfTheUnattendedRun) {
    EXPECT_EQ(run({"NOFILE.QAV", "S500."}), kExitGridFileFailed);
    EXPECT_EQ(log.find("AUTOMACRO ="), std::string::npos);

    // A macro alone, with no grid file open: its commands are refused.
    EXPECT_EQ(run({"S500."}), kExitMacroFailed);
    EXPECT_NE(log.find("KESTOVARN AUTOMACRO = S500."), std::string::npos);
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 3 - GOODBYE");

    std::filesystem::remove(scratchDir() / "USER/KESTCFG.DAT");
    EXPECT_EQ(run({"S500."}), kExitStartFailed);
    EXPECT_NE(log.find("Unable to open KESTCFG.DAT file"), std::string::npos);
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 1 - GOODBYE");
}

// ---------------------------------------------------------------------------
// How an unattended run ends says how its lines went: a line that worked
// ends well, a line that did not says why, in the log (its message rows and
// boxes) and by the exit status.

class ProgramOnTheSamples : public Program {
  protected:
    void SetUp() override {
        Program::SetUp();
        if (IsSkipped()) return;
        // A fresh installation folder with the shipped grid files.
        std::filesystem::copy(
            sourceDir() / "data", scratchDir(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        for (const char* d : {"MACROS", "PRTFIL", "USER"})
            std::filesystem::create_directories(scratchDir() / d);
    }
    bool logHas(const std::string& text) const { return log.find(text) != std::string::npos; }
};

// Two copies of the sample as the members of an ensemble: the members
// before the last only add to the mean and have not failed.
TEST_F(ProgramOnTheSamples, AnEnsembleLineThatWorksEndsWell) {
    for (const char* m : {"M1.QAV", "M2.QAV"})
        std::filesystem::copy_file(scratchDir() / "SAMPLE.QAV", scratchDir() / m);
    EXPECT_EQ(run({"M1.QAV", "M2.QAV", "EAVG HGHT 500"}), kExitDone) << log;
    EXPECT_TRUE(logHas("DOIT: PROCESSING ENSEMBLE DATA 1")) << log;
    EXPECT_FALSE(logHas("FAILED")) << log;
    EXPECT_EQ(run({"M1.QAV", "M2.QAV", "HGHT 500"}), kExitDone) << log;
    // A field no member has still fails the run.
    EXPECT_EQ(run({"M1.QAV", "M2.QAV", "EAVG HGHT 555"}), kExitMacroFailed) << log;
    EXPECT_TRUE(logHas("HGHT  555   0 NOT FOUND")) << log;
}

// DEC1505S12.QAV holds hour 0 only: a time section over it has no time axis
// and is refused with the reason; the sample's hours give one.
TEST_F(ProgramOnTheSamples, ATimeSectionOfOneHourIsRefusedWithTheReason) {
    writeText("MACROS/TS1.CMD", "TSCT 40.00 100.00\nHGHT\nSAVS T1\n");
    writeText("MACROS/TS2.CMD", "ATIM\nTSCT 40.00 100.00\nHGHT\nSAVS T2\n");
    for (const char* macro : {"TS1.", "TS2."}) {
        SCOPED_TRACE(macro);
        EXPECT_EQ(run({"DEC1505S12.QAV", macro}), kExitMacroFailed) << log;
        EXPECT_TRUE(logHas("MSG 1:  TIME SECTION REFUSED: IT NEEDS TWO HOURS OR MORE, THE HOURS ARE 0\n"))
            << log;
        EXPECT_FALSE(logHas("NOT FOUND")) << log;
    }
    EXPECT_EQ(run({"SAMPLE.QAV", "TS1."}), kExitDone) << log;
    EXPECT_FALSE(logHas("REFUSED")) << log;
}

// A section that cannot be set up is refused with the reason and fails its
// set: no levels (an empty level list), a time axis whose hours repeat or
// that is too long, ends that are no section. The next line is drawn in the
// plan view.
TEST_F(ProgramOnTheSamples, ARefusedSectionFailsItsSetWithTheReason) {
    writeText("USER/NONE.LVL", " 0\n");
    writeText("USER/ONE.LVL", " 1 500\n");
    // Hours in 4-column fields after the count, the increment in columns 79-80.
    auto hourList = [](const std::string& hours) {
        std::string line = " 2" + hours;
        line.resize(78, ' ');
        return line + " 1\n";
    };
    writeText("USER/SAME.HRS", hourList("  12  12"));
    writeText("USER/LONG.HRS", hourList("  60  59"));  // hours 0 to 60: 61 columns
    struct Case {
        const char* file;
        const char* lines;
        const char* said;
    };
    const Case cases[] = {
        {"SAMPLE.QAV", "XLVL NONE\nXSCT 40 -110 45 -90\n", "MSG 1:  CROSS SECTION HAS NO LEVELS"},
        {"SAMPLE.QAV", "XLVL NONE\nTSCT 40 -100\n", "MSG 1:  TIME SECTION HAS NO LEVELS"},
        {"SAMPLE.QAV", "THRS SAME\nTSCT 40 -100\n", "MSG 1: TIME SECTION HOUR STEP IS 0 - HOURS NOT USABLE"},
        {"SAMPLE.QAV", "THRS LONG\nTSCT 40 -100\n", "MSG 1: TIME SECTION OF 61 HOURS IS TOO LONG - AT MOST 50"},
        {"SAMPLE.QAV", "XSCT 95 -110 45 -90\n", "MSG 1:  CROSS SECTION ENDS REFUSED: A LATITUDE LIES BEYOND 90"},
        {"SAMPLE.QAV", "XSCT 40 -110 40 -110\n", "MSG 1:  CROSS SECTION ENDS REFUSED: BOTH ENDS ARE ONE POINT"},
        {"SAMPLE.QAV", "TSCT 95 -100\n", "MSG 1:  TIME SECTION POINT REFUSED: ITS LATITUDE LIES BEYOND 90"},
        {"SAMPLE.QAV", "XLVL ONE\nXSCT 40 -110 45 -90\n",
         "MSG 1:  CROSS SECTION REFUSED: IT NEEDS TWO LEVELS OR MORE, THE LEVEL IS 500"},
        {"SAMPLE.QAV", "XLVL ONE\nTSCT 40 -100\n",
         "MSG 1:  TIME SECTION REFUSED: IT NEEDS TWO LEVELS OR MORE, THE LEVEL IS 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        writeText("MACROS/SECT.CMD", std::string(c.lines) + "HGHT 500\n");
        EXPECT_EQ(run({c.file, "SECT."}), kExitMacroFailed) << log;
        EXPECT_TRUE(logHas(c.said)) << log;
        // One set failed, and the run says so with its reason.
        const size_t failed = log.find("KESTOVARN AUTOMACRO SECT. FAILED: ");
        EXPECT_NE(failed, std::string::npos) << log;
        EXPECT_EQ(log.find("KESTOVARN AUTOMACRO SECT. FAILED: ", failed + 1), std::string::npos) << log;
        EXPECT_TRUE(logHas("CTOUR PLOT")) << "the next line was not drawn\n" << log;
    }
    // A section that can be drawn ends well.
    writeText("MACROS/SECT.CMD", "XSCT 40 -110 45 -90\nHGHT 500\n");
    EXPECT_EQ(run({"SAMPLE.QAV", "SECT."}), kExitDone) << log;
}

// Fields on isentropic and constant-height levels the file cannot give:
// DEC1505S12.QAV has no temperature at 500 hPa, the level above 850 hPa.
TEST_F(ProgramOnTheSamples, ADerivedFieldThatCannotBeMadeSaysWhy) {
    struct Case {
        const char* line;
        std::vector<std::string> said;  // message rows, as the log keeps them
    };
    const Case cases[] = {
        {"HGHT I300",
         {"MSG 1:  NO ISENTROPIC DATA CALCULATED - NOT ENOUGH DATA", "MSG 2:  ---- HGHT I300   0 NOT FOUND"}},
        {"PRES I300",
         {"MSG 1:  NO ISENTROPIC DATA CALCULATED - NOT ENOUGH DATA", "MSG 2:  ---- PRES I300   0 NOT FOUND"}},
        {"TEMP H050", {"MSG 2:  ---- TEMP H050   0 CANNOT BE MADE: TEMP AT  500 CANNOT BE READ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run({"DEC1505S12.QAV", c.line}), kExitMacroFailed) << log;
        for (const auto& s : c.said) EXPECT_TRUE(logHas(s)) << s << "\n" << log;
    }
}

// A colour-fill scheme file that is there but cannot be used: the box says
// what the log says.
TEST_F(ProgramOnTheSamples, TheBoxOfAnUnreadableColourSchemeSaysWhy) {
    writeText("USER/CFCB.DAT", "garbage line one\nmore garbage\n");
    run({"SAMPLE.QAV", "CTFC CFCB TEMP 850"});
    EXPECT_TRUE(
        logHas("MESSAGE BOX (Error): ERROR - CONTOUR CONFIGURATION FILE USER\\CFCB.DAT UNREADABLE: "
               "FILL MODE 0 IS NOT 1, 2 OR 3"))
        << log;
    EXPECT_FALSE(logHas("CONTOUR CONFIGURATION FILE NOT FOUND")) << log;
}

// A line refused when typed is refused in the same words in a macro, and the
// run fails; the macro goes on with its next line.
TEST_F(ProgramOnTheSamples, ALineIsRefusedInTheSameWordsTypedOrInAMacro) {
    struct Case {
        const char* line;
        const char* said;
    };
    const Case cases[] = {
        {"CTFC TEMP  850 C999999", "CONTOUR INTERVAL C999999 IS UNUSABLE: A WORD HOLDS 4 CHARACTERS"},
        {"LONGNAME.", "MACRO FILE MACROS\\LONGNAME.CMD NOT FOUND (A MACRO NAME HAS 1 TO 4 CHARACTERS)"},
        {"AREA ABC 10 20", "AREA REFUSED: ABC 10 20 IS NOT A LATITUDE, A LONGITUDE AND AN EXTENT"},
        {"AREA 999 999 999", "AREA REFUSED: LATITUDE 999.00 LIES BEYOND 90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run({"SAMPLE.QAV", c.line}), kExitMacroFailed) << log;
        EXPECT_TRUE(logHas(c.said)) << log;
        writeText("MACROS/RFSD.CMD", std::string(c.line) + "\nHGHT 500\n");
        EXPECT_EQ(run({"SAMPLE.QAV", "RFSD."}), kExitMacroFailed) << log;
        EXPECT_TRUE(logHas(c.said)) << log;
        EXPECT_FALSE(logHas(" NOT FOUND -")) << log;
        EXPECT_TRUE(logHas("CTOUR PLOT")) << "the next line was not drawn\n" << log;
    }
}

// One program at a time in an installation folder: while one runs (here an
// unattended run drawing a thousand charts, some seconds, writing its log
// all the while), a second one started there is refused with a message that
// says why, and the first one's log stays whole text.
TEST_F(ProgramOnTheSamples, ASecondProgramInTheFolderIsRefusedAndTheFirstLogStaysText) {
    std::string charts;
    for (int i = 0; i < 1000; ++i) charts += "HGHT  500\n";
    writeText("MACROS/WAIT.CMD", charts);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {program.string(), "SAMPLE.QAV", "WAIT."};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The first one is in its macro.
    for (int i = 0;
         i < 400 && readText(scratchDir() / "KESTOVARN.LOG").find("AUTOMACRO = WAIT.") == std::string::npos;
         ++i)
        usleep(50000);

    const auto second = platform::runProgram(program.string(), {"SAMPLE.QAV", "S500."}, scratchDir());
    EXPECT_EQ(second.exitCode, kExitStartFailed);
    EXPECT_NE(second.output.find("KESTOVARN is already running in the installation folder"),
              std::string::npos)
        << second.output;

    int status = -1;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitDone);
    log = readText(scratchDir() / "KESTOVARN.LOG");
    EXPECT_EQ(log.find('\0'), std::string::npos);
    EXPECT_NE(log.find("KESTOVARN AUTOMACRO = WAIT."), std::string::npos) << log;
    EXPECT_EQ(log.find("KESTOVARN AUTOMACRO = S500."), std::string::npos) << log;
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING WITH STATUS 0 - GOODBYE");

    // Once the first has ended, a program starts there as before.
    EXPECT_EQ(run({"SAMPLE.QAV", "S500."}), kExitDone) << log;
}

}  // namespace
}  // namespace kest::test
