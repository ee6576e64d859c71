// A grid file named with its folder on the program's command line opens the
// file it names, absolute or relative to the working directory, in the
// unattended run and with "--open"; a bare name is still looked for in the
// installation's grid data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/all_state.h"
#include "app/bindings.h"
#include "app/main_loop.h"
#include "app/panels.h"
#include "app/sample_pictures.h"
#include "app/startup.h"
#include "common/program_run.h"
#include "common/test_support.h"
#include "core/chosen_folders.h"
#include "core/log.h"
#include "platform/headless_window.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

// The working directory of the case, put back at its end.
struct WorkingDirectory {
    fs::path before = fs::current_path();
    explicit WorkingDirectory(const fs::path& p) { fs::current_path(p); }
    ~WorkingDirectory() { fs::current_path(before); }
};

int runProgram(const ProgramStart& start) {
    core::closeLog();
    app::resetGlobals();
    app::bindInterfaces();
    core::clearChosenFolders();
    core::openLog();
    MainLoop loop;
    platform::HeadlessWindow headless;
    const int status = KESTOVARN(
        start, [&]() -> platform::ShellWindow* { return &headless; }, loop);
    app::releasePanels();
    return status;
}

TEST(CommandLineGridFiles, ANameWithItsFolderOpensTheFileItNames) {
    installSample();
    // A copy of the sample outside the installation folder, in a folder
    // whose name has lower-case letters, beside the installation's (a short
    // name: the open-file table holds 60 characters of it).
    const fs::path runs = scratchDir().parent_path() / ("runs-" + std::to_string(::getpid()));
    fs::create_directories(runs);
    fs::copy_file(scratchDir() / "SAMPLE.QAV", runs / "GOOD.QAV", fs::copy_options::overwrite_existing);
    const WorkingDirectory cwd(scratchDir());
    const std::string relative = "../" + runs.filename().string() + "/GOOD.QAV";
    struct Case {
        std::string what;
        std::vector<std::string> arguments, openFirst;
        int status;
    };
    const Case cases[] = {
        {"absolute, unattended", {(runs / "GOOD.QAV").string(), "S500."}, {}, kExitDone},
        {"relative, unattended", {relative, "S500."}, {}, kExitDone},
        {"absolute, --open", {}, {(runs / "GOOD.QAV").string()}, kExitDone},
        {"relative, --open", {}, {relative}, kExitDone},
        {"bare name, unattended", {"SAMPLE.QAV", "S500."}, {}, kExitDone},
        {"missing file with its folder", {(runs / "NONE.QAV").string(), "S500."}, {}, kExitGridFileFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(scratchDir() / "PRTFIL" / "H500.PNG");
        ProgramStart start;
        start.arguments = c.arguments;
        start.openFirst = c.openFirst;
        EXPECT_EQ(runProgram(start), c.status) << core::logContents();
        // The unattended runs that open their file draw the sample's chart.
        if (!c.arguments.empty()) {
            EXPECT_EQ(fs::exists(scratchDir() / "PRTFIL" / "H500.PNG"), c.status == kExitDone);
        }
    }
    std::error_code ec;
    fs::remove_all(runs, ec);
}

// A path as the user writes it, short, opens wherever the installation lies
// (the name kept in the open-file table is the one written, not a longer
// form of it); a name that is really too long is refused and the log says
// why. A path typed after "OPEN" keeps its case.
TEST(CommandLineGridFiles, APathOpensAsWrittenInADeepInstallation) {
    installSample();
    // The case's own scratch folder lies deep enough for the whole path of
    // "./SAMPLE.QAV" to pass 60 characters.
    ASSERT_GE((scratchDir() / "SAMPLE.QAV").string().size(), 61u);
    const fs::path lower = scratchDir() / "lower case";
    fs::create_directories(lower);
    fs::copy_file(scratchDir() / "SAMPLE.QAV", lower / "lower.qav");
    // A short absolute path outside the installation, in lower case.
    const fs::path elsewhere = scratchDir().parent_path() / ("kest-lower-" + std::to_string(::getpid()));
    fs::create_directories(elsewhere);
    fs::copy_file(scratchDir() / "SAMPLE.QAV", elsewhere / "lower.qav", fs::copy_options::overwrite_existing);
    const std::string longName = std::string(58, 'x') + ".QAV";  // 62 characters
    fs::copy_file(scratchDir() / "SAMPLE.QAV", scratchDir() / longName);
    const WorkingDirectory cwd(scratchDir());
    struct Case {
        std::string what;
        std::vector<std::string> arguments;
        int status;
        std::string logged;  // a line the log must hold
    };
    const Case cases[] = {
        {"short relative name", {"./SAMPLE.QAV", "S500."}, kExitDone, ""},
        {"relative path with lower case", {"./lower case/lower.qav", "S500."}, kExitDone, ""},
        {"typed OPEN of a lower-case path",
         {"SAMPLE.QAV", "OPEN ./lower case/lower.qav"},
         kExitDone,
         (lower / "lower.qav").string()},
        {"typed OPEN of an absolute lower-case path",
         {"SAMPLE.QAV", "OPEN " + (elsewhere / "lower.qav").string()},
         kExitDone,
         (elsewhere / "lower.qav").string()},
        {"name of 62 characters",
         {"./" + longName, "S500."},
         kExitGridFileFailed,
         "FILE NAME LONGER THAN 60 CHARACTERS: ./" + longName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramStart start;
        start.arguments = c.arguments;
        const int status = runProgram(start);
        const std::string log = core::logContents();
        EXPECT_EQ(status, c.status) << log;
        if (!c.logged.empty()) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        if (c.status == kExitDone) {
            EXPECT_EQ(log.find("ERROR OPENING FORECAST FILE"), std::string::npos) << log;
        }
    }
    std::error_code ec;
    fs::remove_all(elsewhere, ec);
}

// A macro cannot open a grid file: a line "OPEN" ends it, the log and the
// message rows say so, and the unattended run fails.
TEST(CommandLineGridFiles, AMacroEndsAtOpenAndTheRunFails) {
    installSample();
    writeText("MACROS/MOPN.CMD", "HGHT  500\nOPEN ../sub/lower.qav\nSAVS H300\n");
    const WorkingDirectory cwd(scratchDir());
    ProgramStart start;
    start.arguments = {"SAMPLE.QAV", "MOPN."};
    const int status = runProgram(start);
    const std::string log = core::logContents();
    EXPECT_EQ(status, kExitMacroFailed) << log;
    // On the message rows (which the unattended run writes to the log) and
    // in the log's account of the run.
    EXPECT_NE(log.find("MSG 2:  MACRO ENDED AT OPEN (LINE 2): A MACRO CANNOT OPEN A GRID FILE"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("KESTOVARN AUTOMACRO MOPN. FAILED"), std::string::npos) << log;
    // The line after OPEN never ran.
    EXPECT_FALSE(fs::exists(scratchDir() / "PRTFIL" / "H300.PNG"));
}

// The label line of a chart from a file opened by its path names the file,
// not its folder: in the page a saved chart records and in the definition
// line that "DUMP" writes with the grid.
TEST(CommandLineGridFiles, TheLabelLineNamesAFileOpenedByItsPath) {
    installSample();
    const fs::path folder = scratchDir().parent_path() / ("kest-my dir-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::copy_file(scratchDir() / "SAMPLE.QAV", folder / "lower.qav", fs::copy_options::overwrite_existing);
    const WorkingDirectory cwd(scratchDir());
    for (const std::string& name : {(folder / "lower.qav").string(), std::string("./SAMPLE.QAV")}) {
        SCOPED_TRACE(name);
        const std::string shown = "::FIL1=" + fs::path(name).filename().string() + " ";
        fs::remove(scratchDir() / "GRIDS.OUT");
        ProgramStart start;
        start.arguments = {name, "HGHT DUMP"};
        ASSERT_EQ(runProgram(start), kExitDone) << core::logContents();
        const std::string dump = readText(scratchDir() / "GRIDS.OUT");
        EXPECT_NE(dump.find(shown), std::string::npos) << dump.substr(0, 200);
        // The program as a process, which closes the page when it ends.
        const auto run = runProgramUnattended({name, "SAVE WX1 HGHT 500"});
        ASSERT_EQ(run.exitCode, kExitDone) << readText(scratchDir() / "KESTOVARN.LOG");
        const std::string page = readText(scratchDir() / "PRTFIL" / "WX1.SVG");
        const size_t at = page.find("::FIL1=");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(page.substr(at, shown.size()), shown);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace kest::test
