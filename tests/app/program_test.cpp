// The program itself, started as a process without a display: it never
// waits for anybody, ends through the shutdown path and says by its exit
// status what went wrong.
#include <unistd.h>

#include <cstdlib>

#include "app_fixture.h"
#include "platform/process.h"

namespace kest::test {
namespace {

// The program beside the test programs' folder (build/kestovarn).
std::filesystem::path programPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path().parent_path() / "kestovarn";
}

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
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING - GOODBYE");
    EXPECT_FALSE(exists("DA1.BMP"));
}

TEST_F(Program, ExitStatusesOfTheUnattendedRun) {
    EXPECT_EQ(run({"NOFILE.QAV", "S500."}), kExitGridFileFailed);
    EXPECT_EQ(log.find("AUTOMACRO ="), std::string::npos);

    // A macro alone, with no grid file open: its commands are refused.
    EXPECT_EQ(run({"S500."}), kExitMacroFailed);
    EXPECT_NE(log.find("KESTOVARN AUTOMACRO = S500."), std::string::npos);
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING - GOODBYE");

    std::filesystem::remove(scratchDir() / "USER/KESTCFG.DAT");
    EXPECT_EQ(run({"S500."}), kExitStartFailed);
    EXPECT_NE(log.find("Unable to open KESTCFG.DAT file"), std::string::npos);
    EXPECT_EQ(lastLogLine(), "KESTOVARN ENDING - GOODBYE");
}

}  // namespace
}  // namespace kest::test
