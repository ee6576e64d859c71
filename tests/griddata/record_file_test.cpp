#include "griddata/record_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "common/test_support.h"

namespace kest {
namespace {

std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A record file on a small disk that fills up and is freed again: the
// error of the write that failed is its state only until a write succeeds,
// so that a later failure of another cache file is not blamed on this one.
TEST(RecordFile, AnErrorIsClearedByTheNextWriteThatSucceeds) {
    namespace fs = std::filesystem;
    const fs::path disk = test::scratchDir() / "SMALL";
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no file system can be mounted here (" << std::strerror(errno) << ")";
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{disk};
    RecordFile f;
    ASSERT_TRUE(f.openOrCreate(disk / "GRIDRCTY.DAT", 512));
    {
        std::ofstream filler(disk / "FILLER", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    const std::vector<uint8_t> record(512, 7);
    EXPECT_FALSE(f.write(200, record));
    EXPECT_EQ(f.lastError(), ENOSPC);
    fs::remove(disk / "FILLER");
    ASSERT_TRUE(f.write(1, record));
    EXPECT_EQ(f.lastError(), 0);
    // Opened afresh, too.
    EXPECT_FALSE(f.write(100000, record));
    EXPECT_NE(f.lastError(), 0);
    ASSERT_TRUE(f.openOrCreate(disk / "GRIDRCTY.DAT", 512));
    EXPECT_EQ(f.lastError(), 0);
}

TEST(RecordFile, RecordsWrittenAnywhereReadBackWithGapsOfZeros) {
    const auto p = test::scratchDir() / "R.DAT";
    {
        RecordFile f;
        ASSERT_TRUE(f.openOrCreate(p, 4));
        EXPECT_EQ(f.recordCount(), 0);
        const std::string third = "wxyz", first = "ab", second = "123456";
        ASSERT_TRUE(f.write(3, reinterpret_cast<const uint8_t*>(third.data()), third.size()));
        EXPECT_EQ(f.recordCount(), 3);  // records 1 and 2 are there, zeros
        ASSERT_TRUE(f.write(1, reinterpret_cast<const uint8_t*>(first.data()), first.size()));
        ASSERT_TRUE(f.write(2, reinterpret_cast<const uint8_t*>(second.data()), second.size()));  // cut to 4
        std::vector<uint8_t> r;
        ASSERT_TRUE(f.read(1, r));
        EXPECT_EQ(text(r), std::string("ab\0\0", 4));
        ASSERT_TRUE(f.read(2, r));
        EXPECT_EQ(text(r), "1234");
        EXPECT_FALSE(f.read(4, r));
        EXPECT_FALSE(f.read(0, r));

        // What another writer puts in the file is what the next read gives.
        test::writeText("R.DAT", std::string("ab\0\0", 4) + "1234" + "WXYZ");
        ASSERT_TRUE(f.read(3, r));
        EXPECT_EQ(text(r), "WXYZ");
    }
    // Opened again: the records are kept, nothing is cut.
    RecordFile g;
    ASSERT_TRUE(g.openOrCreate(p, 4));
    EXPECT_EQ(g.recordCount(), 3);
    EXPECT_EQ(test::readText(p), std::string("ab\0\0", 4) + "1234" + "WXYZ");
    EXPECT_FALSE(g.openOrCreate(test::scratchDir(), 4));  // a folder is no record file
}

}  // namespace
}  // namespace kest
