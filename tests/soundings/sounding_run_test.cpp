// The program itself, unattended, on the bundled sample: a macro of two
// soundings and three refused ones. Each built profile is logged level by
// level; the refusals end the run with status 3.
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

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST(SoundingRun, TwoProfilesThenThreeRefusals) {
    const fs::path program = programPath();
    if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
    installFreshFolder();
    writeText("MACROS/SND1.CMD",
              "LOOP\nSKEW LAT5.00S LON60.00W\nHODO LAT35.00N LON100.00W\nSKEW LAT95.00N LON10.00W\n"
              "SKEW STID99999\nSKEW X 45\nENDL\n");
    const auto r = runProgramUnattended({"SAMPLE.QAV", "SND1."});

    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3) << r.output;
    const std::string log = readText(scratchDir() / "KESTOVARN.LOG");
    const size_t skew = log.find("SKEWT: PROFILE OF 7 LEVELS");
    const size_t hodo = log.find("HODOGRAPH: PROFILE OF 7 LEVELS");
    ASSERT_NE(skew, std::string::npos) << log;
    ASSERT_NE(hodo, std::string::npos) << log;
    EXPECT_LT(skew, hodo);
    // Each profile runs from 1000 to 100 hPa.
    EXPECT_EQ(count(log, "\n  1000.00"), 2u);
    EXPECT_EQ(count(log, "\n   100.00"), 2u);
    size_t at = hodo;
    for (const char* refusal : {" ---- GRID POINT NOT FOUND - GRID LOCATION OFF GRID ----  ",
                                "UNABLE TO LOCATE STATION ID 99999", "MISSING PROPER Y GRID POINT"}) {
        const size_t p = log.find(refusal, at);
        EXPECT_NE(p, std::string::npos) << refusal;
        if (p != std::string::npos) at = p;
    }
    EXPECT_NE(log.find("KESTOVARN AUTOMACRO SND1. FAILED"), std::string::npos);
}

}  // namespace
}  // namespace kest::test
