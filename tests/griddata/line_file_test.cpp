// Text files read and written by line number (POSFIL and LineFile).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/test_support.h"
#include "core/log.h"
#include "griddata/line_file.h"

namespace kest {
namespace {

std::string nextLine(LineFile& f) {
    std::string l;
    EXPECT_EQ(f.read(l), kIoOk);
    return l;
}

TEST(Posfil, PositionsAtLineN) {
    test::writeText("USER/KESTCFG.DAT", "L1\nL2\nL3\nL4\nL5\n");
    LineFile f;
    ASSERT_EQ(f.open("USER\\KESTCFG.DAT"), kIoOk);
    int16_t st = -1;

    // Line 1 reads nothing.
    POSFIL("KESTCFG.DAT", f, 1, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(nextLine(f), "L1");

    // Going back to an earlier line works after reading further on.
    EXPECT_EQ(nextLine(f), "L2");
    POSFIL("KESTCFG.DAT", f, 4, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(nextLine(f), "L4");
    POSFIL("KESTCFG.DAT", f, 2, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(nextLine(f), "L2");

    // Line 6 of a five-line file: positioned, the next read meets the end.
    POSFIL("KESTCFG.DAT", f, 6, st);
    EXPECT_EQ(st, 0);
    std::string l = "x";
    EXPECT_EQ(f.read(l), kIoEndOfFile);
    EXPECT_EQ(l, "");
}

TEST(Posfil, FileTooShortOrNotOpenFailsWithReport) {
    test::writeText("USER/KESTCFG.DAT", "L1\nL2\n");
    LineFile f;
    ASSERT_EQ(f.open("USER\\KESTCFG.DAT"), kIoOk);
    int16_t st = -1;
    core::setTraceFlag(1);
    POSFIL("USER\\KESTCFG.DAT", f, 4, st);
    core::setTraceFlag(0);
    EXPECT_EQ(st, 1);
    // The report names the first 12 characters of the file and the routine;
    // an end of file carries no status number.
    EXPECT_NE(core::logContents().find("rderr start\nrderr end\n 245 USER\\KESTCFG POSFIL  "),
              std::string::npos)
        << core::logContents();

    LineFile closed;
    EXPECT_EQ(closed.open("USER\\NOSUCH.DAT"), kIoFailed);
    POSFIL("NOSUCH.DAT", closed, 1, st);
    EXPECT_EQ(st, 1);
}

TEST(LineFileWrite, WrittenLineBecomesTheLastAndIsSavedOnClose) {
    test::writeText("USER/KESTLBL.USR", "L1\nL2\nL3\nL4\nL5\n");
    {
        LineFile f;
        ASSERT_EQ(f.open("USER\\KESTLBL.USR"), kIoOk);
        int16_t st = -1;
        POSFIL("KESTLBL.USR", f, 3, st);
        ASSERT_EQ(st, 0);
        f.write("NEW3 ");  // trailing blanks are kept
        f.write("NEW4");
        // Nothing reaches the disk before the file is closed.
        EXPECT_EQ(test::readText(test::scratchDir() / "USER/KESTLBL.USR"), "L1\nL2\nL3\nL4\nL5\n");
        EXPECT_EQ(f.close(), kIoOk);
    }
    EXPECT_EQ(test::readText(test::scratchDir() / "USER/KESTLBL.USR"), "L1\nL2\nNEW3 \nNEW4\n");

    // Rewriting line by line from the first keeps exactly the lines written.
    {
        LineFile f;
        ASSERT_EQ(f.open("USER\\KESTLBL.USR"), kIoOk);
        for (int16_t n = 1; n <= 2; ++n) {
            int16_t st = -1;
            POSFIL("KESTLBL.USR", f, n, st);
            ASSERT_EQ(st, 0);
            f.write("W" + std::to_string(n));
        }
    }  // closing on destruction writes the file back
    EXPECT_EQ(test::readText(test::scratchDir() / "USER/KESTLBL.USR"), "W1\nW2\n");
}

TEST(LineFileWrite, NewFileIsCreatedLineByLine) {
    // A file in a missing folder cannot be written: closing says so.
    {
        LineFile f;
        ASSERT_EQ(f.openOrCreate("NOFOLDER\\X.DAT"), kIoOk);
        f.write("A");
        EXPECT_EQ(f.close(), kIoFailed);
    }
    std::filesystem::create_directories(test::scratchDir() / "USER");
    LineFile f;
    ASSERT_EQ(f.openOrCreate("USER\\NEWLIST.DAT"), kIoOk);
    int16_t st = -1;
    POSFIL("NEWLIST.DAT", f, 1, st);
    EXPECT_EQ(st, 0);
    f.write("A");
    POSFIL("NEWLIST.DAT", f, 2, st);
    EXPECT_EQ(st, 0);
    f.write("B");
    POSFIL("NEWLIST.DAT", f, 4, st);  // line 3 does not exist yet
    EXPECT_EQ(st, 1);
    EXPECT_EQ(f.close(), kIoOk);
    EXPECT_EQ(test::readText(test::scratchDir() / "USER/NEWLIST.DAT"), "A\nB\n");
    EXPECT_EQ(f.write("late"), kIoFailed);
}

}  // namespace
}  // namespace kest
