// The program itself run as a process, as a user starts it: where it lies
// beside the test programs, an installation folder made as the run script
// makes it, and the unattended run without a display.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/test_support.h"
#include "platform/process.h"

namespace kest::test {

// The statuses the program ends with: the run was done, the program could
// not start, the grid file could not be opened, a command set failed.
inline constexpr int kDone = 0, kStartFailed = 1, kGridFileFailed = 2, kMacroFailed = 3;

// The program beside the test programs' folder (build/kestovarn); empty
// when the test program's own place cannot be read.
inline std::filesystem::path programPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path().parent_path() / "kestovarn";
}

// The scratch folder as the run script leaves a fresh installation: every
// shipped file of data/ and the folders an installation holds (the run
// script's list, scripts/installation_folders).
inline void installFreshFolder() {
    namespace fs = std::filesystem;
    fs::copy(sourceDir() / "data", scratchDir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ifstream folders(sourceDir() / "scripts/installation_folders");
    for (std::string d; std::getline(folders, d);)
        if (!d.empty()) fs::create_directories(scratchDir() / d);
}

// The program run in the scratch folder with the arguments, as without a
// display (the unattended run); the environment is as it was afterwards.
inline platform::ProcessResult runProgramUnattended(const std::vector<std::string>& args) {
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (const char* old = std::getenv(v)) saved.push_back({v, old});
        unsetenv(v);
    }
    setenv("KESTOVARN_HOME", scratchDir().c_str(), 1);
    const auto r = platform::runProgram(programPath().string(), args, scratchDir());
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    unsetenv("KESTOVARN_HOME");
    return r;
}

// A test that runs the program as a process in a fresh installation folder
// (skipped where the program is not built), keeping what each run said on
// the terminal and in its log.
class ProgramRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(programPath())) GTEST_SKIP() << "the program is not built";
        installFreshFolder();
    }
    // The program run unattended with the arguments, from a fresh log; the
    // exit status.
    int run(const std::vector<std::string>& args) {
        namespace fs = std::filesystem;
        fs::remove(scratchDir() / "KESTOVARN.LOG");
        const auto r = runProgramUnattended(args);
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.crashed) << r.output;
        terminal = r.output;
        log = fs::exists(scratchDir() / "KESTOVARN.LOG") ? readText(scratchDir() / "KESTOVARN.LOG") : "";
        return r.exitCode;
    }
    bool logHas(const std::string& text) const { return log.find(text) != std::string::npos; }

    std::string terminal;  // standard output and error
    std::string log;
};

}  // namespace kest::test
