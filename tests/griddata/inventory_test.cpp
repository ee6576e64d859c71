// Field inventory lookups: list pages and limits, the slot matrix pages, the
// lookup statuses, and inventories of more than 10,000 slots.
#include <gtest/gtest.h>

#include <cstdio>

#include "fixtures.h"
#include "griddata/directory.h"
#include "griddata/inventory_cache.h"

namespace kest {
namespace {

class Inventory : public ::testing::Test {
  protected:
    void SetUp() override { test::installShipped("GRIB/GRID.DAT"); }
    const FieldInventory& inv() { return griddataState().fieldInventory; }
};

std::string code4(const char* fmt, int n) {
    char b[8];
    std::snprintf(b, sizeof b, fmt, n);
    return b;
}

TEST_F(Inventory, EmptyInventoryAnswers9999) {
    std::vector<int16_t> hours;
    std::vector<Word> codes;
    std::array<uint16_t, 64> page{};
    int32_t slot = 7;
    EXPECT_EQ(GDFHRS(hours, 2000), 9999);
    EXPECT_EQ(SETFHRFL(hours, 0, 2000), 9999);
    EXPECT_EQ(SETLVLFL(codes, Word(" 500"), 2000), 9999);
    EXPECT_EQ(SETPRMFL(codes, Word("HGHT"), page, 2000, slot), 9999);
    EXPECT_EQ(slot, 0);
}

TEST_F(Inventory, SeventyHoursFillTwoHourPagesAndTheLimitCutsTheList) {
    std::vector<test::FieldKey> keys;
    for (int h = 0; h < 70; ++h) keys.push_back({"HGHT", " 500", int16_t(3 * h)});
    auto f = test::fixtureFile(2, 40, 30, keys);
    test::writeFixture(f, "H70.QAV");
    ASSERT_EQ(test::openNew("H70.QAV"), 0);
    ASSERT_EQ(inv().hourCount, 70);

    std::vector<int16_t> hours;
    EXPECT_EQ(GDFHRS(hours, 64), 64);
    ASSERT_EQ(hours.size(), 64u);
    EXPECT_EQ(hours[63], 189);
    EXPECT_EQ(GDFHRS(hours, 2000), 0);
    ASSERT_EQ(hours.size(), 70u);
    EXPECT_EQ(hours[69], 207);
    // Hour 207 lies beyond a limit of 64: not found, status the hour count.
    EXPECT_EQ(SETFHRFL(hours, 207, 64), 70);
    EXPECT_EQ(SETFHRFL(hours, 207, 2000), 0);
    EXPECT_EQ(inv().hourIndex, 70);
    EXPECT_EQ(inv().currentHour, 207);
    // The second hour page sits right after the first.
    std::array<uint8_t, kPageLength> page{};
    ASSERT_TRUE(griddata::readPage(inv().pageBase + 1, page));
    EXPECT_EQ(page[0] | (page[1] << 8), 192);  // hour 65 = 3 * 64
}

TEST_F(Inventory, Level33LiesOnTheSecondLevelPage) {
    std::vector<test::FieldKey> keys;
    std::vector<std::string> names;
    for (int l = 1; l <= 40; ++l) names.push_back(code4("%4d", 10 * l));
    for (const auto& n : names) keys.push_back({"TEMP", n.c_str(), 0});
    auto f = test::fixtureFile(2, 40, 30, keys);
    auto layout = test::writeFixture(f, "L40.QAV");
    ASSERT_EQ(test::openNew("L40.QAV"), 0);
    // Levels: " SFC" of ALAT, then the 40 of TEMP; level 33 is " 320".
    std::vector<Word> levels;
    EXPECT_EQ(SETLVLFL(levels, Word(" 320"), 2000), 0);
    EXPECT_EQ(inv().levelIndex, 33);
    std::array<uint8_t, kPageLength> page{};
    ASSERT_TRUE(griddata::readPage(inv().pageBase + 1 + 1, page));  // one hour page, then level page 2
    EXPECT_EQ(Word::fromBytes(reinterpret_cast<const char*>(page.data())), Word(" 320"));
    test::expectEveryFieldFound(f, layout, "L40.QAV");
}

TEST_F(Inventory, Parameter65LiesInTheSecondMatrixPage) {
    std::vector<test::FieldKey> keys;
    std::vector<std::string> names;
    for (int p = 1; p <= 70; ++p) names.push_back(code4("P%03d", p));
    for (const auto& n : names) keys.push_back({n.c_str(), " SFC", 0});
    auto f = test::fixtureFile(2, 40, 30, keys);
    auto layout = test::writeFixture(f, "P70.QAV");
    ASSERT_EQ(test::openNew("P70.QAV"), 0);
    // "ALAT" is parameter 1, so "P064" is parameter 65.
    std::vector<int16_t> hours;
    std::vector<Word> codes;
    std::array<uint16_t, 64> page{};
    int32_t slot = 0;
    ASSERT_EQ(SETFHRFL(hours, 0, 2000), 0);
    ASSERT_EQ(SETLVLFL(codes, Word(" SFC"), 2000), 0);
    ASSERT_EQ(SETPRMFL(codes, Word("P064"), page, 2000, slot), 0);
    EXPECT_EQ(inv().parameterIndex, 65);
    EXPECT_EQ(slot, layout.placements[64].slot);
    EXPECT_EQ(page[0], slot);  // first cell of the second page
    EXPECT_EQ(page[1], layout.placements[65].slot);
    // The matrix starts after one hour page, one level page and three
    // parameter pages: its second page is record base + 5 + 1.
    std::array<uint8_t, kPageLength> raw{};
    ASSERT_TRUE(griddata::readPage(inv().pageBase + 5 + 1, raw));
    EXPECT_EQ(raw[0] | (raw[1] << 8), slot);
}

TEST_F(Inventory, LookupStatusesTellWhatIsMissing) {
    auto f = test::fixtureFile(2, 40, 30, {{"HGHT", " 500", 0}, {"TEMP", " 850", 6}});
    auto layout = test::writeFixture(f, "S.QAV");
    ASSERT_EQ(test::openNew("S.QAV"), 0);
    std::vector<int16_t> hours;
    std::vector<Word> codes;
    std::array<uint16_t, 64> page{};
    int32_t slot = 99;
    EXPECT_EQ(SETFHRFL(hours, 12, 2000), 2);            // no such hour: the hour count
    EXPECT_EQ(SETLVLFL(codes, Word(" 700"), 2000), 3);  // no such level: the level count
    ASSERT_EQ(SETFHRFL(hours, 6, 2000), 0);
    ASSERT_EQ(SETLVLFL(codes, Word(" 500"), 2000), 0);
    EXPECT_EQ(SETPRMFL(codes, Word("OMGA"), page, 2000, slot), 3);  // no such parameter
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(SETPRMFL(codes, Word("HGHT"), page, 2000, slot), -3);  // not stored at hour 6, 500
    EXPECT_EQ(slot, 0);
    ASSERT_EQ(SETLVLFL(codes, Word(" 850"), 2000), 0);
    EXPECT_EQ(SETPRMFL(codes, Word("TEMP"), page, 2000, slot), 0);
    EXPECT_EQ(slot, layout.placements[2].slot);
    EXPECT_FALSE(inv().HybridLevelFlag);
}

TEST_F(Inventory, AnyLevelBeginningWithYMarksAHybridFile) {
    auto f = test::fixtureFile(2, 40, 30, {{"TEMP", "Y001", 0}, {"TEMP", " 500", 0}});
    test::writeFixture(f, "Y.QAV");
    ASSERT_EQ(test::openNew("Y.QAV"), 0);
    std::vector<Word> codes;
    EXPECT_EQ(SETLVLFL(codes, Word(" 500"), 2000), 0);
    EXPECT_TRUE(inv().HybridLevelFlag);
}

TEST_F(Inventory, MoreThanTenThousandSlotsKeepTheirNumbers) {
    // 101 parameters x 10 levels x 10 hours: the field list runs on in EXTRA.GRD.
    std::vector<std::string> params, levels;
    for (int p = 1; p <= 101; ++p) params.push_back(code4("Q%03d", p));
    for (int l = 1; l <= 10; ++l) levels.push_back(code4("%4d", 100 * l));
    std::vector<const char*> pp, ll;
    for (auto& s : params) pp.push_back(s.c_str());
    for (auto& s : levels) ll.push_back(s.c_str());
    std::vector<int16_t> hrs;
    for (int h = 0; h < 10; ++h) hrs.push_back(int16_t(12 * h));
    auto f = test::fixtureFile(2, 10, 8, test::combinations(pp, ll, hrs));
    for (auto& fl : f.fields) fl.packing = qav::Packing::Base100;
    auto layout = test::writeFixture(f, "BIG.QAV");
    ASSERT_EQ(test::openNew("BIG.QAV"), 0);
    const int64_t slots = int64_t(layout.directoryRecords) * layout.nent;
    ASSERT_GT(slots, kFieldListLimit);
    EXPECT_EQ(std::filesystem::file_size(test::scratchDir() / "EXTRA.GRD"),
              uint64_t(slots - kFieldListLimit) * 10);
    test::expectEveryFieldFound(f, layout, "BIG.QAV");
}

}  // namespace
}  // namespace kest
