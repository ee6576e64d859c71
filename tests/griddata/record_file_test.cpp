#include "griddata/record_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_support.h"

namespace kest {
namespace {

std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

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
