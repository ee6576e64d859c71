#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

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

// The permission bits of a file.
unsigned modeOf(const std::filesystem::path& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0xFFFFu;
}
std::filesystem::path freshFolder(const std::string& name) {
    const auto dir = test::scratchDir() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
// Names of the writing routine's temporaries anywhere below a folder.
std::vector<std::string> temporariesBelow(const std::filesystem::path& d) {
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(d))
        if (e.path().filename().string().find(".tmp~") != std::string::npos)
            left.push_back(e.path().string());
    return left;
}

// A target that is a symbolic link (relative, absolute, a chain, one that
// leads nowhere yet, one into another folder): the link stays a link and
// the file it leads to gets the new content.
TEST(FileWriter, ALinkStaysALinkAndItsFileGetsTheContent) {
    namespace fs = std::filesystem;
    const auto dir = freshFolder("fw_links");
    fs::create_directories(dir / "pages" / "kept");
    struct Case {
        const char* link;     // below dir
        const char* leadsTo;  // what the link holds
        const char* file;     // the file it finally names, below dir
        bool fileThere;
    } cases[] = {
        {"pages/WX1.SVG", "kept/WX1.SVG", "pages/kept/WX1.SVG", true},
        {"pages/WX2.SVG", "../mine/WX2.SVG", "mine/WX2.SVG", true},
        {"pages/WX3.SVG", "WX3.LINK", "pages/kept/WX3.SVG", true},  // WX3.LINK is a link too
        {"pages/WX4.SVG", "kept/WX4.SVG", "pages/kept/WX4.SVG", false},
        {"pages/WX5.SVG", "", "mine/WX5.SVG", true},  // absolute
    };
    fs::create_directories(dir / "mine");
    fs::create_symlink("kept/WX3.SVG", dir / "pages/WX3.LINK");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        if (c.fileThere) std::ofstream(dir / c.file) << "old";
        fs::create_symlink(*c.leadsTo ? fs::path(c.leadsTo) : dir / c.file, dir / c.link);
        const auto o = core::writeWhole(dir / c.link, "new");
        ASSERT_TRUE(o.ok) << o.message;
        EXPECT_TRUE(fs::is_symlink(dir / c.link));
        EXPECT_EQ(slurp(dir / c.file), "new");
    }
    EXPECT_TRUE(fs::is_symlink(dir / "pages/WX3.LINK"));
    EXPECT_EQ(temporariesBelow(dir), std::vector<std::string>{});
    // A link that names a file already there is kept by Existing::Keep;
    // links that lead round in a circle are refused, and named.
    EXPECT_EQ(core::writeWhole(dir / "pages/WX1.SVG", "other", core::Existing::Keep).error, EEXIST);
    EXPECT_EQ(slurp(dir / "pages/kept/WX1.SVG"), "new");
    fs::create_symlink("LOOP.B", dir / "pages/LOOP.A");
    fs::create_symlink("LOOP.A", dir / "pages/LOOP.B");
    const auto loop = core::writeWhole(dir / "pages/LOOP.A", "x");
    EXPECT_EQ(loop.error, ELOOP);
    EXPECT_TRUE(fs::is_symlink(dir / "pages/LOOP.A"));
    EXPECT_EQ(temporariesBelow(dir), std::vector<std::string>{});
}

// A file that is there keeps its permission bits (a private 0600 file stays
// private) and, where the system lets us, its owner; a new file gets what
// the process's umask allows, as any created file does.
TEST(FileWriter, AFileKeepsItsModeAndOwner) {
    namespace fs = std::filesystem;
    const auto dir = freshFolder("fw_modes");
    for (const unsigned mode : {0600u, 0640u, 0644u, 0444u, 0755u, 0664u}) {
        SCOPED_TRACE(mode);
        const auto file = dir / "KESTCFG.DAT";
        fs::remove(file);
        std::ofstream(file) << "old";
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        const auto o = core::writeWhole(file, "new");
        ASSERT_TRUE(o.ok) << o.message;
        EXPECT_EQ(modeOf(file), mode);
        EXPECT_EQ(slurp(file), "new");
    }
    // The umask, read without changing it.
    unsigned mask = 0xFFFF;
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Umask:", 0) == 0) mask = unsigned(std::stoul(line.substr(6), nullptr, 8));
    }
    ASSERT_NE(mask, 0xFFFFu);
    ASSERT_TRUE(core::writeWhole(dir / "NEW.DAT", "n").ok);
    EXPECT_EQ(modeOf(dir / "NEW.DAT"), 0666u & ~mask);
    // Another user's file, which only the superuser may give back to him.
    if (::geteuid() == 0) {
        const auto file = dir / "THEIRS.DAT";
        std::ofstream(file) << "old";
        ASSERT_EQ(::chown(file.c_str(), 4321, 4322), 0);
        ASSERT_TRUE(core::writeWhole(file, "new").ok);
        struct stat st;
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
}

// A file that must not replace one there is put in place by renameat2
// (RENAME_NOREPLACE); where the disk cannot (EINVAL), by link(); where it
// has no hard links (EPERM: FAT, exFAT, network shares), by claiming the
// name with an exclusive create. Each way still keeps a file that is there.
TEST(FileWriter, AFileKeptIsPlacedOnEveryKindOfDisk) {
    FaultCleared cleared;
    struct Case {
        int renameError, linkError;
        bool someoneElsesFile;  // a file of that name appears meanwhile
        int expected;           // 0: written
    } cases[] = {
        {0, EIO, false, 0},         // renameat2 does it: link() is never asked
        {EINVAL, 0, false, 0},      // link() does it
        {EINVAL, EIO, false, EIO},  // link() is the second way
        {EINVAL, EPERM, false, 0},  // the exclusive create does it
        {ENOSYS, EOPNOTSUPP, false, 0},
        {0, 0, true, EEXIST},
        {EINVAL, 0, true, EEXIST},
        {EINVAL, EPERM, true, EEXIST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.renameError << " " << c.linkError << " " << c.someoneElsesFile);
        const auto dir = freshFolder("fw_disks");
        const auto obs = dir / "DEC1512.OBS";
        core::setWriteFault(core::WriteFault{0, "", c.renameError, c.linkError});
        core::PendingFile f(obs, core::Existing::Keep);
        f.write("ours");
        if (c.someoneElsesFile) std::ofstream(obs) << "theirs";
        const auto o = f.commit();
        EXPECT_EQ(o.error, c.expected) << o.message;
        EXPECT_EQ(slurp(obs), c.someoneElsesFile ? "theirs" : c.expected == 0 ? "ours" : "");
        EXPECT_EQ(namesIn(dir), c.someoneElsesFile || c.expected == 0
                                    ? std::vector<std::string>{"DEC1512.OBS"}
                                    : std::vector<std::string>{});
    }
}

// A pair written on a disk without hard links: the old file that is
// replaced is kept aside by a copy, and put back when the second fails.
TEST(FileWriter, APairIsWholeOrNotAtAllOnADiskWithoutHardLinks) {
    FaultCleared cleared;
    core::setWriteFault(core::WriteFault{0, "", EINVAL, EPERM});
    const auto dir = freshFolder("fw_fat_pair");
    ASSERT_TRUE(core::writeWhole(dir / "A.QAV", "old grid").ok);
    ASSERT_EQ(::chmod((dir / "A.QAV").c_str(), 0640), 0);
    {
        core::PendingFile a(dir / "A.QAV"), b(dir / "A.DAT", core::Existing::Keep);
        a.write("new grid");
        b.write("obs");
        std::ofstream(dir / "A.DAT") << "edited obs";
        EXPECT_EQ(core::commitTogether({&a, &b}).error, EEXIST);
    }
    EXPECT_EQ(slurp(dir / "A.QAV"), "old grid");
    EXPECT_EQ(modeOf(dir / "A.QAV"), 0640u);
    EXPECT_EQ(slurp(dir / "A.DAT"), "edited obs");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"A.DAT", "A.QAV"}));
    std::filesystem::remove(dir / "A.DAT");
    core::PendingFile a(dir / "A.QAV"), b(dir / "A.DAT", core::Existing::Keep);
    a.write("new grid");
    b.write("obs");
    ASSERT_TRUE(core::commitTogether({&a, &b}).ok);
    EXPECT_EQ(slurp(dir / "A.QAV") + "|" + slurp(dir / "A.DAT"), "new grid|obs");
    EXPECT_EQ(modeOf(dir / "A.QAV"), 0640u);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"A.DAT", "A.QAV"}));
}

// Names as long as a folder takes (255 bytes), plain or of two-byte
// characters, leave room for the temporary's own name; a second commit is
// harmless, one after giving up says so; a folder whose sync fails fails a
// file the user keeps, not a work file (which is never synced).
TEST(FileWriter, LongNamesSecondCommitsAndTheFolderSync) {
    FaultCleared cleared;
    const auto dir = freshFolder("fw_edges");
    std::string accented;
    for (int k = 0; k < 124; ++k) accented += "\xC3\xA9";  // e acute
    for (const std::string& name :
         {std::string(246, 'A') + ".SVG", accented + ".SVG", std::string(255, 'B')}) {
        SCOPED_TRACE(name.size());
        const auto o = core::writeWhole(dir / name, "long");
        EXPECT_TRUE(o.ok) << o.message;
        EXPECT_EQ(slurp(dir / name), "long");
    }
    EXPECT_EQ(temporariesBelow(dir), std::vector<std::string>{});

    core::PendingFile f(dir / "GRIDS.OUT");
    f.write("dump");
    EXPECT_TRUE(f.commit().ok);
    EXPECT_TRUE(f.commit().ok);
    EXPECT_EQ(slurp(dir / "GRIDS.OUT"), "dump");
    core::PendingFile g(dir / "GRIDS.OUT");
    g.write("half");
    g.abandon();
    const auto late = g.commit();
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.reason, "THE WRITE WAS GIVEN UP BEFORE IT WAS FINISHED");
    EXPECT_EQ(slurp(dir / "GRIDS.OUT"), "dump");
    core::setWriteFault(core::WriteFault{ENOSPC, "GRIDS.OUT"});
    core::PendingFile h(dir / "GRIDS.OUT");
    EXPECT_EQ(h.commit().error, ENOSPC);
    EXPECT_EQ(h.commit().error, ENOSPC);

    // The folder that cannot be synced after the rename: the new file is in
    // place, and the outcome says it may not survive a power cut.
    core::setWriteFault(core::WriteFault{0, "", 0, 0, EIO});
    const auto kept = core::writeWhole(dir / "PAGE.SVG", "page");
    EXPECT_TRUE(kept.ok);
    EXPECT_EQ(slurp(dir / "PAGE.SVG"), "page");
    EXPECT_EQ(kept.warning, (dir / "PAGE.SVG").string() +
                                " WAS WRITTEN, BUT ITS FOLDER COULD NOT BE SYNCED (INPUT/OUTPUT ERROR): IT MAY NOT "
                                "SURVIVE A POWER CUT");
    EXPECT_TRUE(
        core::writeWhole(dir / "CURRLEV.DSP", "500", core::Existing::Replace, core::Durability::Work).ok);
    core::setWriteFault(core::WriteFault{0, "", 0, 0, EIO});
    core::PendingFile a(dir / "A.DAT"), b(dir / "B.DAT");
    a.write("a");
    b.write("b");
    EXPECT_EQ(core::commitTogether({&a, &b}).error, EIO);
    EXPECT_FALSE(std::filesystem::exists(dir / "A.DAT"));
    EXPECT_FALSE(std::filesystem::exists(dir / "B.DAT"));
}

// A FAT disk mounted through FUSE refuses chmod, chown and link() with
// ENOSYS or EPERM: a file is replaced there again and again, keeps what
// the disk can keep, a file that must not be replaced says it exists, and
// files written together go in place together. Skipped, and said, where
// the machine has no FUSE or no fusefat.
TEST(FileWriter, ADiskThatKeepsNoModesTakesFilesAsAnyOther) {
    FaultCleared cleared;
    if (::access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/fuse here: no FUSE FAT disk is tried";
    if (std::system("command -v fusefat >/dev/null 2>&1 && command -v mkfs.vfat >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "fusefat or mkfs.vfat is not installed (scripts/setup.sh installs them)";
    const auto dir = freshFolder("fw_fat");
    const auto image = test::scratchDir() / "fw_fat.img";
    if (std::system(("truncate -s 8M '" + image.string() + "' && mkfs.vfat '" + image.string() +
                     "' >/dev/null 2>&1 && fusefat -o rw+ '" + image.string() + "' '" + dir.string() +
                     "' >/dev/null 2>&1")
                        .c_str()) != 0)
        GTEST_SKIP() << "a FAT image could not be mounted through fusefat here";
    struct Unmount {
        std::filesystem::path p;
        ~Unmount() { std::system(("fusermount -u '" + p.string() + "' >/dev/null 2>&1").c_str()); }
    } unmount{dir};
    for (const char* content : {"first", "second", "third"}) {
        const auto o = core::writeWhole(dir / "H500.PNG", content);
        EXPECT_TRUE(o.ok) << o.message;
        EXPECT_EQ(slurp(dir / "H500.PNG"), content);
    }
    const auto kept = core::writeWhole(dir / "H500.PNG", "not this", core::Existing::Keep);
    EXPECT_EQ(kept.reason, "THE FILE EXISTS ALREADY");
    EXPECT_EQ(slurp(dir / "H500.PNG"), "third");
    core::PendingFile a(dir / "H500.PNG"), b(dir / "MAP.IDX");
    a.write("fourth");
    b.write("index");
    EXPECT_TRUE(core::commitTogether({&a, &b}).ok);
    EXPECT_EQ(slurp(dir / "H500.PNG") + slurp(dir / "MAP.IDX"), "fourthindex");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"H500.PNG", "MAP.IDX"}));
}

// Temporaries a crash left: the first write into their folder removes those
// of our name that are an hour old and that nobody holds; a live writer's
// (held), a fresh one, a file of another name and a link stay.
TEST(FileWriter, TemporariesOfACrashAreRemovedOnlyWhenSurelyDead) {
    namespace fs = std::filesystem;
    const auto dir = freshFolder("fw_crash_left");
    const auto make = [&dir](const std::string& name, bool old) {
        std::ofstream(dir / name) << "left";
        if (old) {
            const struct utimbuf twoDaysAgo = {::time(nullptr) - 2 * 86400, ::time(nullptr) - 2 * 86400};
            ::utime((dir / name).c_str(), &twoDaysAgo);
        }
    };
    make("WX1.SVG.aB3dE9.tmp~", true);   // dead: goes
    make("H500.PNG.Zz09Qq.tmp~", true);  // dead, of another target: goes
    make("WX1.SVG.Fresh1.tmp~", false);  // may be a live writer's
    make("WX1.SVG.Held22.tmp~", true);   // held by a live writer
    make("WX1.SVG.notes.tmp~", true);    // not our pattern
    make("NOTES.TXT", true);
    fs::create_symlink("NOTES.TXT", dir / "WX1.SVG.Link33.tmp~");
    const int held = ::open((dir / "WX1.SVG.Held22.tmp~").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_TRUE(core::writeWhole(dir / "WX1.SVG", "page").ok);
    ::close(held);
    EXPECT_EQ(namesIn(dir),
              (std::vector<std::string>{"NOTES.TXT", "WX1.SVG", "WX1.SVG.Fresh1.tmp~", "WX1.SVG.Held22.tmp~",
                                        "WX1.SVG.Link33.tmp~", "WX1.SVG.notes.tmp~"}));
}

}  // namespace
}  // namespace kest
