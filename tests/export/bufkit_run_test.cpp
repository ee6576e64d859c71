// The program itself, unattended, on the bundled sample: an export that
// writes its file leaves the run a success; a refused one (a point off the
// grid, a station not found) fails the run, as a refused sounding does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/program_run.h"
#include "common/test_support.h"
#include "platform/process.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

// Runs the macro "BUF1." of the given lines on the sample; the exit status.
int runMacro(const std::string& lines, std::string& output) {
    installFreshFolder();
    writeText("MACROS/BUF1.CMD", "LOOP\n" + lines + "ENDL\n");
    const auto r = runProgramUnattended({"SAMPLE.QAV", "BUF1."});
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
        // Row 99 of the sample's 37: the log says what the rows say.
        {"BUFK LAT35.00N LON100.00W\nBUFK X10Y99\n", 3, " ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----"},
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
        // No refusal here is about a sounding station.
        EXPECT_EQ(log.find("RAOB STATION NOT FOUND"), std::string::npos) << log;
        EXPECT_EQ(log.find("KESTOVARN AUTOMACRO BUF1. FAILED") != std::string::npos, c.exitStatus != 0);
    }
}

}  // namespace
}  // namespace kest::test
