// The program itself, unattended, on the bundled sample: an export that
// writes its file leaves the run a success; a refused one (a point off the
// grid, a station not found) fails the run, as a refused sounding does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/process.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

fs::path programPath() {
    std::error_code ec;
    const auto self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path().parent_path() / "kestovarn";
}

// Runs the macro "BUF1." of the given lines on the sample; the exit status.
int runMacro(const std::string& lines, std::string& output) {
    fs::copy(sourceDir() / "data", scratchDir(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* d :
         {"DATA", "USER", "MACROS", "GRIB/USER", "OBS", "MAPFIL", "PRTFIL", "HELP", "DOC", "BATCH", "BUFKIT"})
        fs::create_directories(scratchDir() / d);
    writeText("MACROS/BUF1.CMD", "LOOP\n" + lines + "ENDL\n");
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (const char* old = std::getenv(v)) saved.push_back({v, old});
        unsetenv(v);
    }
    setenv("KESTOVARN_HOME", scratchDir().c_str(), 1);
    const auto r = platform::runProgram(programPath().string(), {"SAMPLE.QAV", "BUF1."}, scratchDir());
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    unsetenv("KESTOVARN_HOME");
    output = r.output;
    return r.started ? r.exitCode : -1;
}

TEST(BufkitRun, ARefusedPointFailsTheRun) {
    if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
    struct Case {
        const char* lines;
        int exitStatus;
        const char* logged;
    };
    const Case cases[] = {
        {"BUFK LAT35.00N LON100.00W\n", 0, "PROCESSING BUFKIT DATA COMPLETE"},
        // Row 99 of the sample's 37 (the log names the refusal so).
        {"BUFK LAT35.00N LON100.00W\nBUFK X10Y99\n", 3, " ---- RAOB STATION NOT FOUND - TRY AGAIN  ----"},
        // Column 99 of the sample's 73: refused, not wrapped round to another longitude.
        {"BUFK LAT35.00N LON100.00W\nBUFK X99Y10\n", 3, " ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----"},
        {"BUFK LAT95.00N LON10.00W\n", 3, "MISSING PROPER LATITUDE"},
        {"BUFK STID12345\nBUFK LAT35.00N LON100.00W\n", 3, " ---- STATION NOT FOUND - TRY AGAIN  ----"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        std::string output;
        EXPECT_EQ(runMacro(c.lines, output), c.exitStatus) << output;
        const std::string log = readText(scratchDir() / "KESTOVARN.LOG");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(log.find("KESTOVARN AUTOMACRO BUF1. FAILED") != std::string::npos, c.exitStatus != 0);
    }
}

}  // namespace
}  // namespace kest::test
