// The program's own starter of outside programs: a real process from BIN\,
// its arguments handed over as they stand (no shell reads them), and the
// editor's save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/test_support.h"
#include "platform/program_start.h"
#include "platform/text_editor.h"

namespace kest::test {
namespace {

// Waits for a file the started program writes last (it runs on its own;
// the wait ends early once the file is there).
bool waitForFile(const std::filesystem::path& p) {
    for (int i = 0; i < 600 && !std::filesystem::exists(p); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return std::filesystem::exists(p);
}

TEST(OutsidePrograms, StartFromBinWithTheirArgumentsAsTheyStand) {
    writeText("BIN/RECORDER", "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.tmp\nmv args.tmp args.txt\n");
    ::chmod((scratchDir() / "BIN/RECORDER").c_str(), 0755);
    const auto outcome =
        platform::startInstalledProgram("RECORDER", {"A&B", "$(touch HACKED)", "x y", "a|b>c"});
    ASSERT_TRUE(outcome.started) << outcome.error;
    ASSERT_TRUE(waitForFile(scratchDir() / "args.txt"));
    EXPECT_EQ(readText(scratchDir() / "args.txt"), "A&B\n$(touch HACKED)\nx y\na|b>c\n");
    EXPECT_FALSE(std::filesystem::exists(scratchDir() / "HACKED"));
}

TEST(OutsidePrograms, OnlyProgramsInBinAreStarted) {
    // A program beside the installation folder, or a path, is not taken.
    writeText("RECORDER", "#!/bin/sh\ntouch ran\n");
    ::chmod((scratchDir() / "RECORDER").c_str(), 0755);
    const char* names[] = {"RECORDER", "../RECORDER", "NOSUCH"};
    for (const char* n : names) {
        const auto outcome = platform::startInstalledProgram(n, {});
        EXPECT_FALSE(outcome.started) << n;
        EXPECT_EQ(outcome.error, std::string("BIN\\") + n + " NOT FOUND");
    }
    EXPECT_FALSE(std::filesystem::exists(scratchDir() / "ran"));
}

TEST(OutsidePrograms, AProgramThatCannotRunIsReported) {
    writeText("BIN/NOTEXEC", "not a program\n");
    ::chmod((scratchDir() / "BIN/NOTEXEC").c_str(), 0644);
    const auto outcome = platform::startInstalledProgram("NOTEXEC", {});
    EXPECT_FALSE(outcome.started);
    EXPECT_FALSE(outcome.error.empty());
}

TEST(TextEditor, SavesTheWholeTextInPlaceOfTheOld) {
    writeText("OBS/X.DAT", "old text that is longer than the new one\n");
    ASSERT_TRUE(platform::saveEditedText(scratchDir() / "OBS/X.DAT", "new\n"));
    EXPECT_EQ(readText(scratchDir() / "OBS/X.DAT"), "new\n");
    // Nothing is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(scratchDir() / "OBS"))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // A folder that does not exist: false, nothing made.
    EXPECT_FALSE(platform::saveEditedText(scratchDir() / "NOPE/X.DAT", "x"));
}

}  // namespace
}  // namespace kest::test
