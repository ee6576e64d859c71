// The texts the program writes hold printable characters only: the grid
// number byte of the model name (0xFF for grid 255) and NUL bytes reach the
// log and the grid dump as blanks, so that text tools do not take the files
// for binary ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_support.h"
#include "core/log.h"
#include "core/word.h"
#include "fixtures.h"
#include "griddata/grid_dump.h"
#include "griddata/state.h"

namespace kest {
namespace {

bool allPrintable(const std::string& text) {
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c != '\n' && (b < 32 || b > 126)) return false;
    }
    return true;
}

TEST(TextFiles, LogAndGridDumpShowTheGridNumberByteOfTheModelNameAsABlank) {
    test::installShipped("GRIB/GRID.DAT");
    test::writeFixture(test::fixtureFile(2, 9, 5, {{"HGHT", " 500", 0}}),
                       "TXT.QAV");  // model "TST", grid 255
    core::openLog();
    ASSERT_EQ(test::openNew("TXT.QAV"), 0);
    const std::vector<float> grid(45, 5500.0f);
    const Word words[] = {Word("DUMP"), Word("HGHT")};
    FILDMP(grid.data(), 9, 5, words, "  ", 2, 1);
    core::closeLog();
    const std::string log = test::readText(test::scratchDir() / "KESTOVARN.LOG");
    const std::string dump = test::readText(test::scratchDir() / "GRIDS.OUT");
    EXPECT_TRUE(allPrintable(log)) << log;
    EXPECT_TRUE(allPrintable(dump)) << dump;
    EXPECT_NE(log.find(" OPENED - TST "), std::string::npos) << log;
    EXPECT_EQ(dump.substr(0, 6), " TST :");
}

TEST(TextFiles, LogLinesShowNulAndOtherBinaryBytesAsBlanks) {
    core::openLog();
    core::logLine(std::string(" OPENED - ") + std::string(4, '\0') + "ETA\xD3 done\t\x7f");
    core::closeLog();
    EXPECT_EQ(test::readText(test::scratchDir() / "KESTOVARN.LOG"), " OPENED -     ETA  done  \n");
}

}  // namespace
}  // namespace kest
