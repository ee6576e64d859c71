// A file the program keeps is never replaced by a cut, empty or wrong one:
// when a write fails (a full disk, a folder that refuses it) or the work it
// records failed, the old file stays byte for byte as it was, no temporary
// is left beside it, the run says the system's reason naming the file, and
// it ends with the status of a failed macro. The program runs as a process
// in a fresh installation folder with the shipped sample, as a forecaster's
// unattended run does; the writing routine's seam (KEST_WRITE_FAULT) makes
// the write fail where the system would, and where the test may mount one,
// a real small file system is filled up and then made read-only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_run.h"
#include "common/test_support.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWriteDone = 0, kWriteStartFailed = 1, kWriteGridFileFailed = 2, kWriteMacroFailed = 3;

class WriteFailure : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
        installFreshFolder();
    }
    // Runs the sample with a macro of the given lines; `fault` is the
    // writing routine's seam for the run ("" none). The exit status.
    int runMacro(const std::string& lines, const std::string& fault = "") {
        writeText("MACROS/RUN.CMD", lines);
        return runArguments({"SAMPLE.QAV", "RUN."}, fault);
    }
    // Runs the program with the arguments as they stand.
    int runArguments(const std::vector<std::string>& args, const std::string& fault = "") {
        fs::remove(scratchDir() / "KESTOVARN.LOG");
        if (!fault.empty()) setenv("KEST_WRITE_FAULT", fault.c_str(), 1);
        const auto r = runProgramUnattended(args);
        unsetenv("KEST_WRITE_FAULT");
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.crashed) << r.output;
        output = r.output;
        log = readText(scratchDir() / "KESTOVARN.LOG");
        return r.exitCode;
    }
    bool logHas(const std::string& text) const { return log.find(text) != std::string::npos; }
    bool outputHas(const std::string& text) const { return output.find(text) != std::string::npos; }
    // The temporaries the writing routine leaves beside a target it failed
    // to write: there must be none anywhere in the folder.
    static std::vector<std::string> temporariesLeft() {
        std::vector<std::string> left;
        for (const auto& e : fs::recursive_directory_iterator(scratchDir()))
            if (e.path().filename().string().find(".tmp~") != std::string::npos ||
                e.path().filename().string().ends_with(".tmp"))
                left.push_back(e.path().string());
        return left;
    }
    static std::string bytesOf(const std::string& relative) { return readText(scratchDir() / relative); }
    // A good page, recorded by the line that will fail afterwards.
    std::string recordGoodPage() {
        EXPECT_EQ(runMacro("SAVE WX1 HGHT 500\n"), kWriteDone) << log;
        const std::string good = bytesOf("PRTFIL/WX1.SVG");
        EXPECT_GT(good.size(), 1000u);
        return good;
    }
    // The reasons of the failed sets, as the log keeps them.
    std::vector<std::string> failedSets() const {
        std::vector<std::string> out;
        for (size_t at = log.find("COMMAND SET FAILED: "); at != std::string::npos;
             at = log.find("COMMAND SET FAILED: ", at + 1))
            out.push_back(log.substr(at, log.find('\n', at) - at));
        return out;
    }

    std::string log, output;
};

struct FaultCase {
    const char* lines;   // the macro
    const char* fault;   // KEST_WRITE_FAULT ("" none)
    const char* kept;    // the file that must stay as it was
    const char* reason;  // said in the log (the message rows are logged)
};

// A page on a full disk or in a folder that refuses it, and a set that
// fails while it records the page: the good page stays, the set says why,
// the run fails.
TEST_F(WriteFailure, APageIsReplacedOnlyWhenItsSetSucceededAndItWasWritten) {
    const FaultCase cases[] = {
        {"SAVE WX1 HGHT 500\n", "ENOSPC:WX1.SVG", "PRTFIL/WX1.SVG",
         "MSG 2:  CANNOT WRITE PRTFIL\\WX1.SVG: NO SPACE LEFT ON THE DISK"},
        {"SAVE WX1 HGHT 500\n", "EACCES:WX1.SVG", "PRTFIL/WX1.SVG",
         "PAGE FILE PRTFIL\\WX1.SVG CANNOT BE WRITTEN: PERMISSION DENIED"},
        {"SAVE WX1 HGHT 500\n", "EROFS:WX1.SVG", "PRTFIL/WX1.SVG",
         "PAGE FILE PRTFIL\\WX1.SVG CANNOT BE WRITTEN: THE DISK IS READ-ONLY"},
        // Sets that fail while they draw into the page.
        {"SAVE WX1 HGHT 500 C020\n", "", "PRTFIL/WX1.SVG", "PAGE PRTFIL\\WX1.SVG NOT SAVED: ITS SET FAILED"},
        {"SAVE WX1 TEMP 850 CI.5\n", "", "PRTFIL/WX1.SVG", "PAGE PRTFIL\\WX1.SVG NOT SAVED: ITS SET FAILED"},
        {"SAVE WX1 CTFC CFCZ TEMP 850\n", "", "PRTFIL/WX1.SVG",
         "PAGE PRTFIL\\WX1.SVG NOT SAVED: ITS SET FAILED"},
        // A set that fails after the page was recorded by a line before it
        // leaves the page as that line recorded it.
        {"SAVE WX1 HGHT 500\nHGHT 500 C020\n", "", "PRTFIL/WX1.SVG",
         "PAGE PRTFIL\\WX1.SVG KEPT AS IT WAS BEFORE THE SET THAT FAILED"},
    };
    const std::string good = recordGoodPage();
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(std::string(c.lines) + " " + c.fault);
        writeText("PRTFIL/WX1.SVG", good);
        EXPECT_EQ(runMacro(c.lines, c.fault), kWriteMacroFailed) << log;
        EXPECT_TRUE(logHas(c.reason)) << log;
        EXPECT_TRUE(bytesOf(c.kept) == good) << "the page was replaced";
        EXPECT_EQ(temporariesLeft(), std::vector<std::string>{});
    }
}

// The printer page: a full disk or a folder that refuses it fails the set
// that starts it, and no page (not even an empty one) is left.
TEST_F(WriteFailure, ThePrinterPageThatCannotBeWrittenFailsItsSet) {
    const FaultCase cases[] = {
        {"HGHT 500&POPT P\n", "ENOSPC:&PRT.SVG", "", "CANNOT WRITE PRTFIL\\&PRT.SVG: NO SPACE LEFT ON THE DISK"},
        {"HGHT 500&POPT P\n", "EACCES:&PRT.SVG", "",
         "PAGE FILE PRTFIL\\&PRT.SVG CANNOT BE WRITTEN: PERMISSION DENIED"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(runMacro(c.lines, c.fault), kWriteMacroFailed) << log;
        EXPECT_TRUE(logHas(c.reason)) << log;
        EXPECT_FALSE(fs::exists(scratchDir() / "PRTFIL" / "&PRT.SVG"));
        EXPECT_EQ(temporariesLeft(), std::vector<std::string>{});
    }
    // Written, the same line ends well.
    EXPECT_EQ(runMacro("HGHT 500&POPT P\n"), kWriteDone) << log;
    EXPECT_TRUE(fs::exists(scratchDir() / "PRTFIL" / "&PRT.SVG"));
}

// Pictures, a profile file, the grid dump and a saved map on a full disk or
// in a folder that refuses them: each keeps the old file and says why.
TEST_F(WriteFailure, EveryWriterKeepsTheOldFileAndSaysWhy) {
    const FaultCase cases[] = {
        {"HGHT 500\nSAVS H500\n", "ENOSPC:H500.PNG", "PRTFIL/H500.PNG",
         "PICTURE NOT WRITTEN: H500.PNG: NO SPACE LEFT ON THE DISK"},
        {"HGHT 500\nSAVS H500\n", "EACCES:H500.PNG", "PRTFIL/H500.PNG",
         "PICTURE NOT WRITTEN: H500.PNG: PERMISSION DENIED"},
        {"BUFK LAT35.00N LON97.50W\n", "ENOSPC:.buf", "BUFKIT/GLB_35.00N 97.50W.buf",
         "CANNOT WRITE BUFKIT\\GLB_35.00N 97.50W.buf: NO SPACE LEFT ON THE DISK"},
        {"BUFK LAT35.00N LON97.50W\n", "EACCES:.buf", "BUFKIT/GLB_35.00N 97.50W.buf",
         "CANNOT WRITE BUFKIT\\GLB_35.00N 97.50W.buf: PERMISSION DENIED"},
        {"HGHT 500 DUMP\n", "ENOSPC:GRIDS.OUT", "GRIDS.OUT", "CANNOT WRITE GRIDS.OUT: NO SPACE LEFT ON THE DISK"},
        {"HGHT 500\nSVMP\n", "ENOSPC:MAP.IDX", "MAPFIL/MAP.IDX",
         "SVMP: MAP NOT SAVED: CANNOT WRITE MAPFIL\\MAP.IDX: NO SPACE LEFT ON THE DISK"},
        // The printed screen without a printer, and the picture it prints;
        // PRNT after the set that draws prints what the set drew.
        {"HGHT 500\nPRNT\n", "ENOSPC:Screen.pdf", "Screen.pdf",
         "SCREEN NOT PRINTED: CANNOT WRITE Screen.pdf: NO SPACE LEFT ON THE DISK"},
        {"HGHT 500\nPRNT\n", "EACCES:Screen.pdf", "Screen.pdf",
         "SCREEN NOT PRINTED: CANNOT WRITE Screen.pdf: PERMISSION DENIED"},
        {"HGHT 500&PRNT\n", "ENOSPC:Screen.pdf", "Screen.pdf",
         "SCREEN NOT PRINTED: CANNOT WRITE Screen.pdf: NO SPACE LEFT ON THE DISK"},
        {"HGHT 500\nPRNT\n", "ENOSPC:Screen.bmp", "Screen.bmp",
         "SCREEN NOT PRINTED: CANNOT WRITE Screen.bmp: NO SPACE LEFT ON THE DISK"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(std::string(c.lines) + " " + c.fault);
        fs::remove_all(scratchDir() / "MAPFIL");
        fs::create_directories(scratchDir() / "MAPFIL");
        // The good file, from the same lines run once as they should; the
        // map index as one that holds no map yet (the same map is never
        // saved twice).
        if (std::string(c.kept) == "MAPFIL/MAP.IDX") {
            writeText(c.kept, std::string(36, '\0'));
        } else {
            ASSERT_EQ(runMacro(c.lines), kWriteDone) << log;
        }
        const std::string good = bytesOf(c.kept);
        ASSERT_FALSE(good.empty());
        const auto filesBefore = std::distance(fs::recursive_directory_iterator(scratchDir() / "MAPFIL"),
                                               fs::recursive_directory_iterator());
        EXPECT_EQ(runMacro(c.lines, c.fault), kWriteMacroFailed) << log;
        EXPECT_TRUE(logHas(c.reason)) << log;
        // The failed set is failed by the write, not by a notice said after it.
        const auto failed = failedSets();
        ASSERT_FALSE(failed.empty()) << log;
        EXPECT_NE(failed.front().find(c.reason), std::string::npos) << failed.front();
        EXPECT_TRUE(bytesOf(c.kept) == good) << c.kept << " was replaced";
        EXPECT_EQ(temporariesLeft(), std::vector<std::string>{});
        // A map that is not saved leaves none of its copies either.
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(scratchDir() / "MAPFIL"),
                                fs::recursive_directory_iterator()),
                  filesBefore);
    }
}

// The area kept for the next start: an area asked for that cannot be kept
// fails its set, naming the file and the system's reason, and the area
// kept before stays. Opening a grid file only reads the area: the same
// refusal does not stop the open.
TEST_F(WriteFailure, AnAreaThatCannotBeKeptFailsItsSet) {
    ASSERT_EQ(runMacro("AREA 40.00 -100.00 30.00\nHGHT 500\n"), kWriteDone) << log;
    const std::string kept = bytesOf("INITMAP.CRD");
    ASSERT_FALSE(kept.empty());
    for (const char* fault : {"EACCES:INITMAP.CRD", "ENOSPC:INITMAP.CRD"}) {
        SCOPED_TRACE(fault);
        EXPECT_EQ(runMacro("AREA 10.00 -60.00 40.00\nHGHT 500\n", fault), kWriteMacroFailed) << log;
        const auto failed = failedSets();
        ASSERT_FALSE(failed.empty()) << log;
        EXPECT_NE(failed.front().find("AREA NOT KEPT FOR THE NEXT START: CANNOT WRITE "), std::string::npos)
            << failed.front();
        EXPECT_NE(failed.front().find("INITMAP.CRD: "), std::string::npos) << failed.front();
        EXPECT_TRUE(bytesOf("INITMAP.CRD") == kept) << "the kept area was replaced";
        EXPECT_EQ(temporariesLeft(), std::vector<std::string>{});
    }
    EXPECT_EQ(runMacro("HGHT 500\n", "EACCES:INITMAP.CRD"), kWriteDone) << log;
    EXPECT_TRUE(logHas("CTOUR PLOT")) << log;
}

// A picture saved after a line that failed while it drew (or cleared) the
// screen is not saved: the good picture stays and the set says why. The
// macro goes on with its lines as always; a line that draws well makes the
// screen worth saving again.
TEST_F(WriteFailure, APictureOfAScreenAFailedLineDrewIsNotSaved) {
    ASSERT_EQ(runMacro("TEMP 850\nSAVS H500\n"), kWriteDone) << log;
    const std::string older = bytesOf("PRTFIL/H500.PNG");
    ASSERT_GT(older.size(), 1000u);
    EXPECT_EQ(runMacro("HGHT 1234\nSAVS H500\n"), kWriteMacroFailed) << log;
    EXPECT_TRUE(
        logHas("MSG 1:  PICTURE NOT WRITTEN: H500.PNG: NO CHART DRAWN SINCE A LINE FAILED"))
        << log;
    EXPECT_TRUE(bytesOf("PRTFIL/H500.PNG") == older) << "the good picture was replaced";
    // A good line after the failed one: the picture is of it.
    EXPECT_EQ(runMacro("HGHT 1234\nHGHT 500\nSAVS H500\n"), kWriteMacroFailed) << log;
    EXPECT_FALSE(logHas("PICTURE NOT WRITTEN")) << log;
    EXPECT_FALSE(bytesOf("PRTFIL/H500.PNG") == older);
}

// A page of no record at all, shown with "WX1;": nothing to show, said, and
// the run fails.
TEST_F(WriteFailure, AnEmptyPageIsNotShownAsIfItHeldAChart) {
    writeText("PRTFIL/WX1.SVG", "");
    EXPECT_EQ(runMacro("HGHT 500\nWX1;\n"), kWriteMacroFailed) << log;
    EXPECT_TRUE(logHas("MSG 2:  PAGE PRTFIL\\WX1.SVG IS EMPTY: NOTHING TO SHOW")) << log;
}

// A page the user set up as a link into a folder of his own, or as a
// private file: the run writes the page where the link leads, the link
// stays a link, and the page keeps its mode.
TEST_F(WriteFailure, APageKeepsTheLinkAndTheModeTheUserGaveIt) {
    struct Case {
        const char* page;  // below PRTFIL
        bool link;         // a link to SHARED/<page>
        unsigned mode;     // of the file written to
    } cases[] = {{"WX1.SVG", true, 0644},   {"WX2.SVG", false, 0600},  {"WX3.SVG", true, 0600},
                 // Every bit the owner may keep: set-group-id, sticky.
                 {"WX4.SVG", false, 02755}, {"WX5.SVG", true, 02750}, {"WX6.SVG", false, 01644}};
    fs::create_directories(scratchDir() / "SHARED");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const fs::path page = scratchDir() / "PRTFIL" / c.page;
        const fs::path file = c.link ? scratchDir() / "SHARED" / c.page : page;
        writeText(fs::relative(file, scratchDir()).string(), "an old page");
        if (c.link) fs::create_symlink(fs::path("..") / "SHARED" / c.page, page);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        const std::string name = fs::path(c.page).stem().string();
        EXPECT_EQ(runMacro("SAVE " + name + " HGHT 500\n"), kWriteDone) << log;
        EXPECT_EQ(fs::is_symlink(page), c.link);
        const std::string written = readText(file);
        EXPECT_GT(written.size(), 1000u);  // the page, not the 11 bytes before
        struct stat st;
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(temporariesLeft(), std::vector<std::string>{});
    }
}

// A disk without hard links and without an atomic "rename unless there"
// (FAT, exFAT, many network shares): a map is saved, its index replacing
// the one there, as on any disk.
TEST_F(WriteFailure, AMapIsSavedOnADiskWithoutHardLinks) {
    fs::create_directories(scratchDir() / "MAPFIL");
    writeText("MAPFIL/MAP.IDX", std::string(36, '\0'));
    EXPECT_EQ(runMacro("HGHT 500\nSVMP\n", "EINVAL@RENAMEAT2,EPERM@LINK"), kWriteDone) << log;
    EXPECT_GT(bytesOf("MAPFIL/MAP.IDX").size(), 36u);
    EXPECT_EQ(temporariesLeft(), std::vector<std::string>{});
}

// A temporary a crashed run left beside a page is removed by the next run
// that writes into the folder, once it is old; the page is written.
TEST_F(WriteFailure, TheTemporaryOfACrashedRunIsCleared) {
    const fs::path left = scratchDir() / "PRTFIL" / "WX1.SVG.k3Jd9Q.tmp~";
    writeText("PRTFIL/WX1.SVG.k3Jd9Q.tmp~", "<svg half a page");
    const struct utimbuf dayAgo = {::time(nullptr) - 86400, ::time(nullptr) - 86400};
    ASSERT_EQ(::utime(left.c_str(), &dayAgo), 0);
    EXPECT_EQ(runMacro("SAVE WX1 HGHT 500\n"), kWriteDone) << log;
    EXPECT_FALSE(fs::exists(left));
    EXPECT_GT(bytesOf("PRTFIL/WX1.SVG").size(), 1000u);
}

// Files made in the test's own folder that are no plain files: a named pipe
// and a device node (the "full" device: every write says the disk is full).
// False, and the reason, when the system does not let the test make one.
bool makeNamedPipe(const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }
bool makeDeviceNode(const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0; }
bool isNamedPipe(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}
bool isDeviceNode(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == ::makedev(1, 7);
}

// A target that is a named pipe or a device, itself or where its link
// leads, is never replaced nor written into: the write is refused, naming
// what stands there, and the pipe or device stays as it was.
TEST_F(WriteFailure, APipeOrADeviceInTheTargetsPlaceIsRefusedByName) {
    struct Case {
        const char* lines;
        const char* target;  // below the installation folder
        bool link;           // a link to SPECIAL/<node>, else the node itself
        bool device;         // a device node, else a named pipe
        const char* reason;
    } cases[] = {
        {"HGHT 500\nSAVS H500\n", "PRTFIL/H500.PNG", true, false,
         "PICTURE NOT WRITTEN: H500.PNG: IT IS A NAMED PIPE, NOT A FILE"},
        {"HGHT 500 DUMP\n", "GRIDS.OUT", false, false, "CANNOT WRITE GRIDS.OUT: IT IS A NAMED PIPE, NOT A FILE"},
        {"SAVE WX1 HGHT 500\n", "PRTFIL/WX1.SVG", true, false,
         "PAGE FILE PRTFIL\\WX1.SVG CANNOT BE WRITTEN: IT IS A NAMED PIPE, NOT A FILE"},
        {"BUFK LAT35.00N LON97.50W\n", "BUFKIT/GLB_35.00N 97.50W.buf", true, false,
         "CANNOT WRITE BUFKIT\\GLB_35.00N 97.50W.buf: IT IS A NAMED PIPE, NOT A FILE"},
        {"HGHT 500 DUMP\n", "GRIDS.OUT", true, true, "CANNOT WRITE GRIDS.OUT: IT IS A DEVICE, NOT A FILE"},
        {"HGHT 500\nSAVS H500\n", "PRTFIL/H500.PNG", false, true,
         "PICTURE NOT WRITTEN: H500.PNG: IT IS A DEVICE, NOT A FILE"},
    };
    fs::create_directories(scratchDir() / "SPECIAL");
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lines) + " " + c.target);
        const fs::path target = scratchDir() / c.target;
        const fs::path node = c.link ? scratchDir() / "SPECIAL" / ("NODE" + std::to_string(++k)) : target;
        fs::remove(target);
        if (!(c.device ? makeDeviceNode(node) : makeNamedPipe(node))) {
            std::cout << "[ SKIPPED  ] no " << (c.device ? "device node" : "named pipe")
                      << " can be made here (" << std::strerror(errno) << ")\n";
            continue;
        }
        if (c.link) fs::create_symlink(fs::relative(node, target.parent_path()), target);
        EXPECT_EQ(runMacro(c.lines), kWriteMacroFailed) << log;
        EXPECT_TRUE(logHas(c.reason)) << log;
        EXPECT_TRUE(c.device ? isDeviceNode(node) : isNamedPipe(node)) << node << " was replaced";
        EXPECT_EQ(fs::is_symlink(target), c.link);
        EXPECT_EQ(temporariesLeft(), std::vector<std::string>{});
        fs::remove(target);
        fs::remove(node);
    }
}

// A file of a second name (a hard link) is replaced as any other: the name
// written gets the new file, the other name keeps the old one.
TEST_F(WriteFailure, AFileOfASecondNameIsReplacedAndItsOtherNameKeepsTheOld) {
    writeText("PRTFIL/WX1.SVG", "an old page");
    fs::create_hard_link(scratchDir() / "PRTFIL" / "WX1.SVG", scratchDir() / "KEPT.SVG");
    EXPECT_EQ(runMacro("SAVE WX1 HGHT 500\n"), kWriteDone) << log;
    EXPECT_GT(bytesOf("PRTFIL/WX1.SVG").size(), 1000u);
    EXPECT_EQ(bytesOf("KEPT.SVG"), "an old page");
}

// Sets the immutable flag of a file or folder (the system then refuses any
// change to it, also to root). False when the disk has no such flag.
bool setImmutable(const fs::path& p, bool on) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// A picture that is a link into a folder that takes no new files, whose
// own file may be written: the refusal names that folder.
TEST_F(WriteFailure, ALinkIntoAFolderThatRefusesNewFilesSaysThatFolder) {
    fs::create_directories(scratchDir() / "SHARED");
    writeText("SHARED/H500.PNG", "an old picture");
    fs::create_symlink("../SHARED/H500.PNG", scratchDir() / "PRTFIL" / "H500.PNG");
    if (!setImmutable(scratchDir() / "SHARED", true))
        GTEST_SKIP() << "this disk cannot make a folder refuse new files (" << std::strerror(errno) << ")";
    const int status = runMacro("HGHT 500\nSAVS H500\n");
    setImmutable(scratchDir() / "SHARED", false);
    EXPECT_EQ(status, kWriteMacroFailed) << log;
    EXPECT_TRUE(logHas("PICTURE NOT WRITTEN: H500.PNG: PERMISSION DENIED: THE FOLDER " +
                       (scratchDir() / "SHARED").string() + " TAKES NO NEW FILES"))
        << log;
    EXPECT_EQ(bytesOf("SHARED/H500.PNG"), "an old picture");
}

// The new file is in place but its folder could not be synced: the write
// is done, and the log says that a power cut may take it.
TEST_F(WriteFailure, AFolderThatCannotBeSyncedAfterTheRenameSaysThePictureWasWritten) {
    ASSERT_EQ(runMacro("TEMP 850\nSAVS H500\n"), kWriteDone) << log;
    const std::string older = bytesOf("PRTFIL/H500.PNG");
    EXPECT_EQ(runMacro("HGHT 500\nSAVS H500\n", "EIO@FOLDERSYNC:H500.PNG"), kWriteDone) << log;
    EXPECT_FALSE(logHas("PICTURE NOT WRITTEN")) << log;
    EXPECT_TRUE(logHas("H500.PNG WAS WRITTEN, BUT ITS FOLDER COULD NOT BE SYNCED (INPUT/OUTPUT ERROR): IT MAY "
                       "NOT SURVIVE A POWER CUT"))
        << log;
    EXPECT_TRUE(logHas("MSG 3:  PICTURE H500.PNG WRITTEN, FOLDER NOT SYNCED: A POWER CUT MAY TAKE IT"))
        << log;
    EXPECT_GT(bytesOf("PRTFIL/H500.PNG").size(), 1000u);
    EXPECT_FALSE(bytesOf("PRTFIL/H500.PNG") == older);
}

// Animation frames are written as any picture the user keeps: a frame the
// disk does not take leaves the one there as it was, a frame that is a
// link stays one, a private frame stays private.
TEST_F(WriteFailure, AnimationFramesKeepTheOldFrameTheLinkAndTheMode) {
    const fs::path frames = scratchDir() / "KESTOVARN" / "ANIMATE";
    fs::create_directories(frames);
    fs::create_directories(scratchDir() / "SHARED");
    writeText("KESTOVARN/ANIMATE/001.BMP", "an old frame");
    EXPECT_EQ(runArguments({"SAMPLE.QAV", "HGHT 500&ANIM"}, "ENOSPC:001.BMP"), kWriteMacroFailed) << log;
    EXPECT_TRUE(logHas("ANIMATION FRAME 001.BMP NOT SAVED: NO SPACE LEFT ON THE DISK")) << log;
    EXPECT_EQ(bytesOf("KESTOVARN/ANIMATE/001.BMP"), "an old frame");
    EXPECT_EQ(temporariesLeft(), std::vector<std::string>{});

    fs::remove(frames / "001.BMP");
    writeText("SHARED/001.BMP", "a frame of mine");
    fs::create_symlink("../../SHARED/001.BMP", frames / "001.BMP");
    writeText("KESTOVARN/ANIMATE/002.BMP", "an old frame");
    ASSERT_EQ(::chmod((frames / "002.BMP").c_str(), 0600), 0);
    writeText("KESTOVARN/ANIMATE/099.BMP", "a frame of an earlier animation");
    EXPECT_EQ(runArguments({"SAMPLE.QAV", "HGHT 500&ANIM"}), kWriteDone) << log;
    EXPECT_TRUE(fs::is_symlink(frames / "001.BMP"));
    EXPECT_GT(bytesOf("SHARED/001.BMP").size(), 1000u);
    EXPECT_GT(bytesOf("KESTOVARN/ANIMATE/002.BMP").size(), 1000u);
    struct stat st;
    ASSERT_EQ(::stat((frames / "002.BMP").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // A frame the whole new animation did not write is of the one before.
    EXPECT_FALSE(fs::exists(frames / "099.BMP"));
}

// Whether the page folder takes the page is asked of the system: a set
// that fails before the page goes in place leaves the folder untouched
// (no file made and removed in it, which would also sweep it).
TEST_F(WriteFailure, APageFolderIsAskedNotWrittenIntoBeforeThePageIsWhole) {
    const fs::path folder = scratchDir() / "PRTFIL";
    const struct utimbuf dayAgo = {::time(nullptr) - 86400, ::time(nullptr) - 86400};
    ASSERT_EQ(::utime(folder.c_str(), &dayAgo), 0);
    EXPECT_EQ(runMacro("SAVE WX1 HGHT 500 C020\n"), kWriteMacroFailed) << log;
    struct stat st;
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, dayAgo.modtime) << "a file was made in the page folder";
}

// The level and hour lists that cannot be written name the file and the
// system's reason.
TEST_F(WriteFailure, TheLevelListThatCannotBeWrittenNamesItsFileAndTheReason) {
    EXPECT_EQ(runMacro("HGHT 500\n", "ENOSPC:CURRLEV.DSP"), kWriteGridFileFailed) << log;
    EXPECT_TRUE(outputHas("SAVLVTM READ/OPEN ERROR: CURRLEV.DSP: NO SPACE LEFT ON THE DISK")) << output;
}

// Replaces line n (from 1) of the settings file.
void replaceSettingsLine(int n, const std::string& value) {
    std::vector<std::string> lines;
    std::istringstream in(readText(scratchDir() / "USER" / "KESTCFG.DAT"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    lines.at(size_t(n - 1)) = value;
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    writeText("USER/KESTCFG.DAT", out);
}

// Folder lines and the picture type written in small letters are the
// folders that are there and the type as the program names its files; a
// grid data folder line without its closing "\" gets it, and says so.
TEST_F(WriteFailure, SettingsLinesInSmallLettersAreTheFoldersThatAreThere) {
    struct Case {
        int line;
        const char* value;
        const char* lines;
        const char* written;  // the file the run writes
        const char* notWritten;
        const char* said;  // on standard error ("" nothing)
    } cases[] = {
        {6, "prtfil\\", "HGHT 500\nSAVS H500\n", "PRTFIL/H500.PNG", "prtfil", ""},
        {7, "bufkit\\", "BUFK LAT35.00N LON97.50W\n", "BUFKIT/GLB_35.00N 97.50W.buf", "bufkit", ""},
        {10, ".png", "HGHT 500\nSAVS H500\n", "PRTFIL/H500.PNG", "PRTFIL/H500.png", ""},
        // The folder with its "\" added, and said: the grid file is not in it.
        {5, "OBS", "HGHT 500\nSAVS H500\n", "", "",
         "KESTCFG.DAT LINE 5 (GRID DATA FOLDER) \"OBS\" DOES NOT END IN \\: OBS\\ TAKEN INSTEAD"},
    };
    const std::string shipped = bytesOf("USER/KESTCFG.DAT");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " " + c.value);
        writeText("USER/KESTCFG.DAT", shipped);
        replaceSettingsLine(c.line, c.value);
        if (*c.written) fs::remove(scratchDir() / c.written);
        EXPECT_EQ(runMacro(c.lines), *c.written ? kWriteDone : kWriteGridFileFailed) << log << output;
        if (*c.written) {
            EXPECT_TRUE(fs::exists(scratchDir() / c.written));
        }
        if (*c.notWritten) {
            EXPECT_FALSE(fs::exists(scratchDir() / c.notWritten));
        }
        if (*c.said) {
            EXPECT_TRUE(outputHas(c.said)) << output;
        }
    }
}

// An installation folder whose message file is empty or cut short, and a
// folder that is no installation folder at all, cannot start: each says
// why, ends 1, and a folder that is no installation keeps nothing of the
// run (no lock, no log).
TEST_F(WriteFailure, AnInstallationWithoutItsMessagesOrItsDataFolderDoesNotStart) {
    const std::string messages = bytesOf("DATA/MESSAGES.FTN");
    writeText("DATA/MESSAGES.FTN", "");
    EXPECT_EQ(runArguments({"SAMPLE.QAV", "S500."}), kWriteStartFailed) << output;
    EXPECT_TRUE(outputHas("MESSAGES.FTN OF THE INSTALLATION FOLDER " + scratchDir().string() + " IS EMPTY"))
        << output;
    // The first hundred lines.
    size_t cut = 0;
    for (int k = 0; k < 100; ++k) cut = messages.find('\n', cut) + 1;
    writeText("DATA/MESSAGES.FTN", messages.substr(0, cut));
    EXPECT_EQ(runArguments({"SAMPLE.QAV", "S500."}), kWriteStartFailed) << output;
    EXPECT_TRUE(outputHas("IS CUT SHORT: IT HOLDS 100 OF ITS 333 MESSAGES")) << output;

    for (const auto& e : fs::directory_iterator(scratchDir())) fs::remove_all(e.path());
    writeText("NOTES.TXT", "not an installation");
    EXPECT_EQ(runArguments({"SAMPLE.QAV", "S500."}), kWriteStartFailed) << output;
    EXPECT_TRUE(outputHas("THE INSTALLATION FOLDER " + scratchDir().string() + " HAS NO DATA FOLDER")) << output;
    EXPECT_FALSE(fs::exists(scratchDir() / "KESTOVARN.LCK"));
    EXPECT_FALSE(fs::exists(scratchDir() / "KESTOVARN.LOG"));
}

// A FAT disk mounted through FUSE keeps no modes and has no hard links:
// pictures, profile files and saved maps are written there again and
// again as on any disk. Where the machine has no FUSE or no fusefat, the
// test says so and is skipped.
class FatDisk : public WriteFailure {
  protected:
    void SetUp() override {
        WriteFailure::SetUp();
        if (IsSkipped()) return;
        if (::access("/dev/fuse", R_OK | W_OK) != 0)
            GTEST_SKIP() << "no /dev/fuse here: the writer is not tried on a FUSE FAT disk";
        if (std::system("command -v fusefat >/dev/null 2>&1 && command -v mkfs.vfat >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "fusefat or mkfs.vfat is not installed (scripts/setup.sh installs them): the writer "
                            "is not tried on a FUSE FAT disk";
    }
    void TearDown() override {
        for (const auto& m : mounted)
            std::system(("fusermount -u '" + m.string() + "' >/dev/null 2>&1").c_str());
    }
    // A fresh FAT image mounted on the folder (emptied first).
    bool mountFat(const std::string& relative) {
        const fs::path folder = scratchDir() / relative;
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path image = scratchDir() / (relative + ".img");
        const std::string make = "truncate -s 16M '" + image.string() + "' && mkfs.vfat '" + image.string() +
                                 "' >/dev/null 2>&1 && fusefat -o rw+ '" + image.string() + "' '" +
                                 folder.string() + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return false;
        mounted.push_back(folder);
        return true;
    }
    std::vector<fs::path> mounted;
};

TEST_F(FatDisk, PicturesProfilesAndMapsAreWrittenAgainOnAFatDisk) {
    if (!mountFat("PRTFIL") || !mountFat("BUFKIT") || !mountFat("MAPFIL"))
        GTEST_SKIP() << "a FAT image could not be mounted through fusefat here";
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(runMacro("HGHT 500\nSAVS H500\n"), kWriteDone) << log;
        EXPECT_GT(bytesOf("PRTFIL/H500.PNG").size(), 1000u);
        EXPECT_EQ(runMacro("BUFK LAT35.00N LON97.50W\n"), kWriteDone) << log;
        EXPECT_GT(bytesOf("BUFKIT/GLB_35.00N 97.50W.buf").size(), 1000u);
        EXPECT_EQ(runMacro(pass == 1 ? "HGHT 500\nSVMP\n" : "TEMP 850\nAREA 40.00 -100.00 30.00\nSVMP\n"),
                  kWriteDone)
            << log;
        EXPECT_GT(bytesOf("MAPFIL/MAP.IDX").size(), 36u);
        EXPECT_EQ(temporariesLeft(), std::vector<std::string>{});
    }
}

// A real small file system on the page folder (where the test may mount
// one): filled up, the page that does not fit is not written and the old
// one stays; made read-only, the page is still shown, and a new one is
// refused with the system's reason.
class SmallDisk : public WriteFailure {
  protected:
    void SetUp() override {
        WriteFailure::SetUp();
        if (IsSkipped()) return;
        folder = scratchDir() / "PRTFIL";
        fs::create_directories(folder);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "no file system can be mounted here (" << std::strerror(errno)
                         << "): the writing routine's seam stands in for a full disk";
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
    }
    // Fills the file system up to its last byte.
    void fill() {
        std::ofstream f(folder / "FILLER.DAT", std::ios::binary);
        const std::string block(4096, 'x');
        while (f.write(block.data(), std::streamsize(block.size())) && f.flush()) {
        }
    }
    fs::path folder;
    bool mounted = false;
};

TEST_F(SmallDisk, AFullOrReadOnlyPageFolderKeepsTheGoodPage) {
    const std::string good = recordGoodPage();
    fill();
    EXPECT_EQ(runMacro("SAVE WX1 HGHT 500\n"), kWriteMacroFailed) << log;
    EXPECT_TRUE(logHas("CANNOT WRITE PRTFIL\\WX1.SVG: NO SPACE LEFT ON THE DISK")) << log;
    EXPECT_TRUE(bytesOf("PRTFIL/WX1.SVG") == good) << "the page was cut";
    EXPECT_EQ(temporariesLeft(), std::vector<std::string>{});
    // Read-only: the page is shown, a new one refused.
    fs::remove(folder / "FILLER.DAT");
    ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k"), 0)
        << std::strerror(errno);
    EXPECT_EQ(runMacro("HGHT 500\nWX1;\n"), kWriteDone) << log;
    EXPECT_FALSE(logHas("NOT FOUND")) << log;
    EXPECT_EQ(runMacro("HGHT 500&POPT P\n"), kWriteMacroFailed) << log;
    EXPECT_TRUE(logHas("PAGE FILE PRTFIL\\&PRT.SVG CANNOT BE WRITTEN: THE DISK IS READ-ONLY")) << log;
    EXPECT_EQ(runMacro("HGHT 500\nSAVS H500\n"), kWriteMacroFailed) << log;
    EXPECT_TRUE(logHas("PICTURE NOT WRITTEN: H500.PNG: THE DISK IS READ-ONLY")) << log;
    EXPECT_TRUE(bytesOf("PRTFIL/WX1.SVG") == good);
}

}  // namespace
}  // namespace kest::test
