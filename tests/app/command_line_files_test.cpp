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

}  // namespace
}  // namespace kest::test
