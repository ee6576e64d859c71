// The notes of what the program said that may report a problem: the texts
// and the kinds their sayers gave them, counted from the start of the run,
// and the latest ones kept in a long run.
#include <gtest/gtest.h>

#include <string>

#include "core/said.h"

namespace kest {
namespace {

TEST(Said, TextsAreNotedInOrderWithTheirKind) {
    const int start = core::errorsSaid();
    core::noteSaid("  GRID TYPE IS NOT LISTED IN MAPTYPE.DAT,\nLOOKING IN GRID.DAT  ", core::SaidAs::Error);
    core::noteSaid(" UNABLE TO OPEN STREAMLN.DAT\nUSING DEFAULT SETTINGS", core::SaidAs::Notice);
    core::noteErrorSaid(" ERROR READING GRID FILE DIRECTORY:  CUT3.QAV");
    ASSERT_EQ(core::errorsSaid(), start + 3);
    // Trimmed, a line break read as a blank, inner blanks kept as said.
    EXPECT_EQ(core::saidText(start).text, "GRID TYPE IS NOT LISTED IN MAPTYPE.DAT, LOOKING IN GRID.DAT");
    EXPECT_EQ(core::saidText(start).as, core::SaidAs::Error);
    EXPECT_EQ(core::saidText(start + 1).text, "UNABLE TO OPEN STREAMLN.DAT USING DEFAULT SETTINGS");
    EXPECT_EQ(core::saidText(start + 1).as, core::SaidAs::Notice);
    EXPECT_EQ(core::saidText(start + 2).text, "ERROR READING GRID FILE DIRECTORY:  CUT3.QAV");
    // The first text from a count on, whatever its kind.
    EXPECT_EQ(core::errorSaidAfter(start + 1), "UNABLE TO OPEN STREAMLN.DAT USING DEFAULT SETTINGS");
    // Nothing said after the last count, nor at a count not yet reached.
    EXPECT_EQ(core::errorSaidAfter(start + 3), "");
    EXPECT_EQ(core::saidText(start + 3).text, "");
}

// A long run keeps the latest texts: a count taken long ago still finds the
// first text kept after it, and the count itself goes on.
TEST(Said, ALongRunKeepsTheLatestTexts) {
    const int start = core::errorsSaid();
    for (int k = 0; k < 200; ++k) core::noteErrorSaid("TEXT " + std::to_string(k));
    EXPECT_EQ(core::errorsSaid(), start + 200);
    EXPECT_EQ(core::saidText(start + 199).text, "TEXT 199");
    EXPECT_EQ(core::saidText(start + 180).text, "TEXT 180");
    // Long gone: not kept.
    EXPECT_EQ(core::saidText(start).text, "");
    const std::string first = core::errorSaidAfter(start);
    ASSERT_EQ(first.rfind("TEXT ", 0), 0u) << first;
    EXPECT_GT(std::stoi(first.substr(5)), 100);
    EXPECT_LE(std::stoi(first.substr(5)), 168);  // at least the latest 32 are kept
}

}  // namespace
}  // namespace kest
