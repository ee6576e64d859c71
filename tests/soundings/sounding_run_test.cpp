// The program itself, unattended, on the bundled sample: a macro of two
// soundings and three refused ones. Each built profile is logged level by
// level; the refusals end the run with status 3.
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

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST(SoundingRun, TwoProfilesThenThreeRefusals) {
    const fs::path program = programPath();
    if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
    fs::copy(sourceDir() / "data", scratchDir(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* d :
         {"DATA", "USER", "MACROS", "GRIB/USER", "OBS", "MAPFIL", "PRTFIL", "HELP", "DOC", "BATCH"})
        fs::create_directories(scratchDir() / d);
    writeText("MACROS/SND1.CMD",
              "LOOP\nSKEW LAT5.00S LON60.00W\nHODO LAT35.00N LON100.00W\nSKEW LAT95.00N LON10.00W\n"
              "SKEW STID99999\nSKEW X 45\nENDL\n");
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (const char* old = std::getenv(v)) saved.push_back({v, old});
        unsetenv(v);
    }
    setenv("KESTOVARN_HOME", scratchDir().c_str(), 1);
    const auto r = platform::runProgram(program.string(), {"SAMPLE.QAV", "SND1."}, scratchDir());
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    unsetenv("KESTOVARN_HOME");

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
