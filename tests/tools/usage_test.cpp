// "--help" of the program and of every outside program an installation
// holds, each run as a user runs it in a fresh installation folder whose
// GRIB folders hold a file to convert: it prints the usage and does nothing
// else (no conversion, no log, no file made or changed).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/program_run.h"
#include "common/test_support.h"
#include "platform/process.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

#if defined(KEST_BIN_DIR) && defined(KEST_KOLVENT)

// Every file below the folder with its size and last write time.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> folderState(const fs::path& dir) {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> state;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).generic_string();
        state[name] = {e.is_regular_file() ? e.file_size() : 0, e.last_write_time()};
    }
    return state;
}

TEST(ProgramUsage, HelpPrintsTheUsageAndStartsNothing) {
    installFreshFolder();
    // Something for each program to work on, were it to start.
    const fs::path grib = fs::path(KEST_BIN_DIR).parent_path() / "ARCHIVE" / "SAMPLE.GRB";
    ASSERT_TRUE(fs::exists(grib)) << grib;
    for (const char* folder : {"GRIB/NWS", "GRIB/MOS"})
        fs::copy_file(grib, scratchDir() / folder / "SAMPLE.GRB", fs::copy_options::overwrite_existing);
    writeText("GRIB/USER/REQ1.DAT", "SAMPLE.GRB 2\n");

    struct Case {
        std::string program;  // in BIN/, or the program itself
        std::vector<std::string> args;
        std::string usage;  // a part of the usage it prints
    };
    const std::string bin = KEST_BIN_DIR;
    const Case cases[] = {
        {programPath().string(), {"--help"}, "kestovarn [GRIDFILE ...] LINE"},
        {programPath().string(), {"SAMPLE.QAV", "--help"}, "kestovarn --open FILE"},
        {bin + "/NELMARIK32", {"--help"}, "NELMARIK32 and NUSKETTAVI32 take no arguments"},
        {bin + "/NUSKETTAVI32", {"--help"}, "NUSKETTAVI32"},
        {bin + "/VOSTRANE32", {"--help"}, "WAFS areas: WFG WFD"},
        {bin + "/VOSTRANE32", {"OCTETS.WFG", "--help"}, "VOSTRANE32 OCTETS.<area>"},
        {bin + "/BRELLOK", {"--help"}, "N<nnn>"},
        {bin + "/BRELLOK", {"D15", "S12", "U12", "N211", "--help"}, "three digits: N003"},
        {bin + "/TARVELD", {"--help"}, "TARVELD <code>.DAT"},
        {KEST_KOLVENT, {"--help"}, "KOLVENT NAME"},
    };
    for (const Case& c : cases) {
        std::string shown = fs::path(c.program).filename().string();
        for (const auto& a : c.args) shown += " " + a;
        SCOPED_TRACE(shown);
        const auto before = folderState(scratchDir());
        const auto r = c.program == programPath().string() ? runProgramUnattended(c.args)
                                                            : platform::runProgram(c.program, c.args, scratchDir());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.rfind("usage: ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find(c.usage), std::string::npos) << r.output;
        EXPECT_TRUE(folderState(scratchDir()) == before) << "the folder changed";
    }
}

#endif

}  // namespace
}  // namespace kest::test
