#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "common/test_support.h"
#include "core/binio.h"
#include "core/file_writer.h"
#include "core/grid.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "core/word.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace kest {
namespace {

TEST(Word, PadsComparesAndReadsFamilies) {
    Word h("HGHT");
    EXPECT_EQ(h, Word("HGHT"));
    EXPECT_NE(h, Word("HGH"));
    EXPECT_EQ(Word("X").str(), "X   ");
    EXPECT_TRUE(Word().isBlank());
    // The byte order is the file order: "A" in the lowest byte.
    EXPECT_EQ(Word("ALAT").value, 0x54414C41u);
    EXPECT_TRUE(Word("FH+1").first2("FH"));
    EXPECT_TRUE(Word("LST3").first3("LST"));
    EXPECT_EQ(Word("LST3").digit4(), 3);
    EXPECT_EQ(Word("HGHT").digit4(), -1);
}

TEST(Grid, OneBasedAccessFirstIndexFastest) {
    Grid g(6, 0.0f);
    core::at(g, 3, 2, 1) = 5.0f;
    core::at(g, 3, 1, 2) = 7.0f;
    EXPECT_EQ(g[1], 5.0f);
    EXPECT_EQ(g[3], 7.0f);
    EXPECT_TRUE(core::isMissing(kMissing));
    EXPECT_FALSE(core::isMissing(1.0e29f));
}

TEST(TextIo, FixedFormatsMatchFortranRules) {
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {core::fmtI(42, 5), "   42"},
        {core::fmtI(-42, 3), "-42"},
        {core::fmtI(12345, 4), "****"},
        {core::fmtF(3.14159, 7, 2), "   3.14"},
        {core::fmtF(-0.001, 6, 2), "  0.00"},
        {core::fmtF(1234.5, 5, 1), "*****"},
        {core::fmtF(0.5, 3, 2), ".50"},
        {core::fmtE(12345.0, 10, 3), " 0.123E+05"},
        {core::fmtE(-0.00123, 10, 2), " -0.12E-02"},
        {core::fmtA("AB", 4), "AB  "},
        {core::fmtA("ABCDEF", 4), "ABCD"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextIo, ColumnsAndImpliedDecimals) {
    EXPECT_EQ(core::columns("ABCDEF", 2, 4), "BCD");
    EXPECT_EQ(core::columns("AB", 2, 4), "B  ");
    EXPECT_EQ(core::readI("  12 34", 1, 4), 12);
    EXPECT_EQ(core::readI("    ", 1, 4), 0);
    EXPECT_FALSE(core::readI("12x4", 1, 4).has_value());
    EXPECT_DOUBLE_EQ(*core::readF(" 1234", 1, 5, 2), 12.34);
    EXPECT_DOUBLE_EQ(*core::readF(" 12.5", 1, 5, 2), 12.5);
}

TEST(TextIo, AtomicWriteReplacesWholeFile) {
    auto p = test::scratchDir() / "a.txt";
    ASSERT_TRUE(core::writeLinesAtomic(p, {"one", "two"}));
    std::vector<std::string> lines;
    ASSERT_TRUE(core::readLines(p, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(std::filesystem::exists(test::scratchDir() / "a.txt.tmp~"));
    // A target in a missing folder fails and leaves nothing behind.
    EXPECT_FALSE(core::writeFileAtomic(test::scratchDir() / "nope" / "b.txt", "x"));
}

TEST(BinIo, ReaderRefusesBytesPastTheEnd) {
    std::vector<uint8_t> b = {1, 2, 3, 4, 5};
    ByteReader r(b);
    int32_t v = 0;
    ASSERT_TRUE(r.i32(0, v));
    EXPECT_EQ(v, 0x04030201);
    EXPECT_FALSE(r.i32(2, v));
    EXPECT_FALSE(r.i32(size_t(-1), v));
    int16_t s = 0;
    EXPECT_TRUE(r.i16(3, s));
    EXPECT_EQ(s, 0x0504);
}

TEST(BinIo, DirectAccessRecordsAndShortFiles) {
    auto p = test::scratchDir() / "rec.bin";
    test::writeText("rec.bin", "abcdefghij");  // 10 bytes: two whole records of 4
    DirectAccessFile f;
    ASSERT_TRUE(f.open(p, 4));
    std::vector<uint8_t> out;
    ASSERT_TRUE(f.readRecord(2, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "efgh");
    EXPECT_FALSE(f.readRecord(3, out));  // only 2 bytes left
    EXPECT_FALSE(f.readRecord(0, out));
    // Each read gives what the file holds then, even next to the last one.
    ASSERT_TRUE(f.readRecord(1, out));
    test::writeText("rec.bin", "ABCDEFGHIJ");
    ASSERT_TRUE(f.readRecord(2, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "EFGH");
    DirectAccessFile g;
    EXPECT_FALSE(g.open(test::scratchDir() / "missing.bin", 4));
    EXPECT_FALSE(std::filesystem::exists(test::scratchDir() / "missing.bin"));
}

// A kept file stays open while its name means the same file, and follows
// the name once the file is replaced or removed or the installation folder
// changes. A missing file is made only when asked.
TEST(BinIo, KeptFileFollowsTheFileItsNameMeans) {
    namespace fs = std::filesystem;
    auto text = [](int fd) {
        char b[16] = {};
        const ssize_t n = fd >= 0 ? ::pread(fd, b, sizeof b, 0) : -1;
        return n < 0 ? std::string("(unreadable)") : std::string(b, size_t(n));
    };
    const fs::path p = test::scratchDir() / "KEPT.DAT";
    KeptFile f("KEPT.DAT");
    EXPECT_LT(f.fd(), 0);
    EXPECT_FALSE(fs::exists(p));
    const int fd = f.fd(true);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(core::writeFullyAt(fd, reinterpret_cast<const uint8_t*>("abc"), 3, 0));
    EXPECT_EQ(test::readText(p), "abc");
    EXPECT_EQ(f.fd(), fd);
    uint64_t size = 0;
    ASSERT_TRUE(f.size(size));
    EXPECT_EQ(size, 3u);

    test::writeText("new.tmp", "replaced");
    fs::rename(test::scratchDir() / "new.tmp", p);
    EXPECT_EQ(text(f.fd()), "replaced");

    const fs::path other = test::scratchDir() / "other-home";
    fs::create_directories(other);
    test::writeText("other-home/KEPT.DAT", "other");
    const fs::path home = core::installRoot();
    core::setInstallRoot(other);
    EXPECT_EQ(text(f.fd()), "other");
    core::setInstallRoot(home);
    EXPECT_EQ(text(f.fd()), "replaced");

    fs::remove(p);
    EXPECT_LT(f.fd(), 0);
    EXPECT_FALSE(f.size(size));
}

TEST(Paths, WindowsNamesMapBelowInstallFolderWithCaseFallback) {
    test::writeText("USER/kestcfg.dat", "x");
    EXPECT_EQ(core::mapPath("USER\\KESTCFG.DAT"), test::scratchDir() / "USER" / "kestcfg.dat");
    EXPECT_EQ(core::mapPath("user\\KestCfg.Dat"), test::scratchDir() / "USER" / "kestcfg.dat");
    EXPECT_EQ(core::mapPath("\\KESTOVARN\\ANIMATE\\F001.BMP"),
              test::scratchDir() / "KESTOVARN" / "ANIMATE" / "F001.BMP");
    EXPECT_EQ(core::mapPath("C:\\DATA\\X.DAT  "), test::scratchDir() / "DATA" / "X.DAT");
    EXPECT_EQ(core::mapPath("..\\..\\etc\\passwd"), test::scratchDir() / "etc" / "passwd");
}

TEST(Log, LinesReachTheLogFile) {
    core::logLine("HELLO");
    EXPECT_NE(test::readText(test::scratchDir() / "KESTOVARN.LOG").find("HELLO\n"), std::string::npos);
}

TEST(Platform, DirectoryListingFiltersAndDeletes) {
    test::writeText("D/a.qav", "");
    test::writeText("D/B.QAV", "");
    test::writeText("D/c.txt", "");
    auto l = platform::listDirectory(test::scratchDir() / "D", "*.QAV");
    EXPECT_EQ(l, (std::vector<std::string>{"B.QAV", "a.qav"}));
    EXPECT_EQ(platform::countDirectory(test::scratchDir() / "D", "*.*"), 3);
    EXPECT_TRUE(platform::directoryExists(test::scratchDir() / "D"));
    EXPECT_TRUE(platform::deleteFile(test::scratchDir() / "D" / "c.txt"));
    EXPECT_FALSE(platform::fileExists(test::scratchDir() / "D" / "c.txt"));
}

TEST(Platform, MessageBoxWithoutAnyoneAnswersDefaultAndLogs) {
    auto a =
        platform::messageBox(platform::MessageKind::Question, "Error", "Delete files?", platform::Answer::No);
    EXPECT_EQ(a, platform::Answer::No);
    EXPECT_NE(core::logContents().find("Delete files?"), std::string::npos);
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
std::vector<std::string> namesIn(const std::filesystem::path& d) {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(d)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}
struct FaultCleared {
    ~FaultCleared() { core::setWriteFault(std::nullopt); }
};

// Each failure the system can give keeps the old file byte for byte, leaves
// no temporary, and names the file and the system's reason.
TEST(FileWriter, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    FaultCleared cleared;
    struct Case {
        int error;
        const char* reason;
    } cases[] = {{ENOSPC, "NO SPACE LEFT ON THE DISK"},
                 {EACCES, "PERMISSION DENIED"},
                 {EROFS, "THE DISK IS READ-ONLY"}};
    const auto dir = test::scratchDir() / "fw";
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto page = dir / "WX1.SVG";
        ASSERT_TRUE(core::writeWhole(page, "the good page").ok);
        core::setWriteFault(core::WriteFault{c.error, "WX1.SVG"});
        const auto o = core::writeWhole(page, "a cut pa");
        EXPECT_FALSE(o.ok) << c.reason;
        EXPECT_EQ(o.error, c.error);
        EXPECT_EQ(o.message, "CANNOT WRITE " + page.string() + ": " + c.reason);
        EXPECT_EQ(slurp(page), "the good page");
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"WX1.SVG"});
        // A file of another name is not touched by the fault.
        EXPECT_TRUE(core::writeWhole(dir / "H500.PNG", "x").ok);
        core::setWriteFault(std::nullopt);
    }
}

TEST(FileWriter, AFileKeptIsNeverReplacedAndAnAbandonedOneLeavesNothing) {
    const auto dir = test::scratchDir() / "fw2";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto obs = dir / "DEC1512.OBS";
    {
        core::PendingFile f(obs, core::Existing::Keep);
        f.write("ours");
        // Another program puts a file of that name in place meanwhile.
        std::ofstream(obs) << "theirs";
        const auto o = f.commit();
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.reason, "THE FILE EXISTS ALREADY");
    }
    EXPECT_EQ(slurp(obs), "theirs");
    {
        core::PendingFile f(dir / "GRIDS.OUT");
        f.write("half");
    }  // given up without a commit
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"DEC1512.OBS"});
    // A writer that fills the temporary by its own means.
    core::PendingFile g(dir / "H500.PNG");
    std::ofstream(g.temporary(), std::ios::binary) << "png";
    ASSERT_TRUE(g.commit().ok);
    EXPECT_EQ(slurp(dir / "H500.PNG"), "png");
}

// Files written as a pair: when the second cannot be put in place, the first
// is undone, whether it was new or replaced an old file.
TEST(FileWriter, APairIsPutInPlaceWholeOrNotAtAll) {
    FaultCleared cleared;
    const auto dir = test::scratchDir() / "fw3";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(core::writeWhole(dir / "A.OBS", "old obs").ok);
    {
        core::PendingFile a(dir / "A.OBS"), b(dir / "A.QAV", core::Existing::Keep);
        a.write("new obs");
        b.write("grid");
        std::ofstream(dir / "A.QAV") << "someone else's grid";  // b cannot be placed
        EXPECT_FALSE(core::commitTogether({&a, &b}).ok);
    }
    EXPECT_EQ(slurp(dir / "A.OBS"), "old obs");
    EXPECT_EQ(slurp(dir / "A.QAV"), "someone else's grid");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"A.OBS", "A.QAV"}));
    {
        core::PendingFile a(dir / "B.OBS", core::Existing::Keep), b(dir / "B.QAV", core::Existing::Keep);
        a.write("obs");
        b.write("grid");
        core::setWriteFault(core::WriteFault{ENOSPC, "B.QAV"});
        const auto o = core::commitTogether({&a, &b});
        EXPECT_EQ(o.error, ENOSPC);
    }
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"A.OBS", "A.QAV"}));
    core::setWriteFault(std::nullopt);
    core::PendingFile a(dir / "B.OBS", core::Existing::Keep), b(dir / "B.QAV", core::Existing::Keep);
    a.write("obs");
    b.write("grid");
    EXPECT_TRUE(core::commitTogether({&a, &b}).ok);
    EXPECT_EQ(slurp(dir / "B.OBS") + slurp(dir / "B.QAV"), "obsgrid");
    EXPECT_EQ(namesIn(dir).size(), 4u);
}

}  // namespace
}  // namespace kest
