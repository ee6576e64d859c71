// Saved map areas in MAPFIL: the index records byte for byte, the copies of
// the segment files, the list line, repeats, deletion and reuse; and the
// keyed list files.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/test_support.h"
#include "core/binio.h"
#include "core/log.h"
#include "core/textio.h"
#include "maps/keyed_list.h"
#include "maps/saved_maps.h"
#include "maps/state.h"
#include "messages/state.h"
#include "platform/dialogs.h"
#include "settings/state.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

// Reads the whole file into a byte vector so that index records and segment copies can be compared
// byte for byte.
std::vector<uint8_t> bytesOf(const fs::path& p) {
    std::vector<uint8_t> b;
    core::readWholeFile(p, b);
    return b;
}

// Index records are 36 bytes each, and record n starts at (n - 1) * 36, so record 2 covers bytes
// 36 to 71. An index too short to hold the whole record gives an empty vector, which lets a test
// check that a record was never written.
std::vector<uint8_t> savedRecord(int n) {
    const auto all = bytesOf(scratchDir() / "MAPFIL" / "MAP.IDX");
    const size_t at = size_t(n - 1) * 36;
    if (all.size() < at + 36) return {};
    return {all.begin() + std::ptrdiff_t(at), all.begin() + std::ptrdiff_t(at + 36)};
}

// Each int is cut to one byte, so expected records can be written as the bytes of little-endian
// floats.
std::vector<uint8_t> bytes(std::initializer_list<int> v) {
    std::vector<uint8_t> out;
    for (int b : v) out.push_back(uint8_t(b));
    return out;
}
// The characters only, with no terminator, as fixed-width text fields sit in a record.
std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }
// Joins byte pieces so that an expected record reads field by field.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first message row with trailing blanks removed, or an empty string when no message was
// written.
std::string row1() {
    const auto& rows = messagesState().messageArea.rows;
    return rows.empty() ? std::string() : core::trimRight(rows[0]);
}

class SavedMaps : public ::testing::Test {
  protected:
    // The two segment files get different contents, so each copy in MAPFIL can be matched to its
    // own source.
    void SetUp() override {
        writeText("QCONTEMP.OUT", "map segments\n");
        writeText("QCONLTLN.OUT", "net segments, longer\n");
        setArea(40.0f, 100.0f, 30.0f);
        mapsState().mapProjection.ProjectionCode = Word("LTLN");
        mapsState().mapProjection.ORIENT = 0.0f;
        settingsState().settingsStore.mapFileSelection.MapName = "WORLD";
    }
    static void setArea(float lat, float lon, float size) { mapsState().planArea = {lat, lon, size}; }
    static bool exists(const std::string& name) { return fs::exists(scratchDir() / "MAPFIL" / name); }
};

TEST_F(SavedMaps, TheFirstSaveGoesToRecordTwoAsNumber001) {
    ASSERT_FALSE(fs::exists(scratchDir() / "MAPFIL"));  // made when missing
    // The expected record is 12 bytes of three floats (latitude, longitude, size), 4 of
    // projection, 4 of ORIENT (0.0f is all zero), 8 of blank-padded name, 3 of number and 5 zero
    // bytes, which makes 36. Record 1 is not the first saved map.
    LSDMAP(0);
    // 40.0f = 0x42200000, 100.0f = 0x42C80000, 30.0f = 0x41F00000.
    const auto expected = bytes({0, 0, 0x20, 0x42, 0, 0, 0xC8, 0x42, 0, 0, 0xF0, 0x41}) + text("LTLN") +
                          bytes({0, 0, 0, 0}) + text("WORLD   ") + text("001") + bytes({0, 0, 0, 0, 0});
    EXPECT_EQ(savedRecord(2), expected);
    EXPECT_EQ(row1(), " 001      40.0 N    100.0 W     30.0     LTLN          0.0 W   WORLD");
    EXPECT_NE(core::logContents().find(" 001      40.0 N    100.0 W"), std::string::npos);
    EXPECT_EQ(bytesOf(scratchDir() / "MAPFIL" / "QCONTEMP.001"), bytesOf(scratchDir() / "QCONTEMP.OUT"));
    EXPECT_EQ(bytesOf(scratchDir() / "MAPFIL" / "QCONLTLN.001"), bytesOf(scratchDir() / "QCONLTLN.OUT"));
}

TEST_F(SavedMaps, ARepeatChangesNothingAndANearbyAreaIsANewMap) {
    LSDMAP(0);
    const auto index = bytesOf(scratchDir() / "MAPFIL" / "MAP.IDX");
    // 40.009 differs from 40.0 by less than 0.01, so the index must come back unchanged; 40.011
    // further down does not.
    setArea(40.009f, 100.0f, 30.0f);  // within 0.01: the same map
    LSDMAP(0);
    EXPECT_EQ(bytesOf(scratchDir() / "MAPFIL" / "MAP.IDX"), index);
    EXPECT_EQ(row1(), "SVMP: MAP ALREADY SAVED AS 001");
    setArea(40.011f, 100.0f, 30.0f);
    LSDMAP(0);
    const auto r3 = savedRecord(3);
    ASSERT_EQ(r3.size(), 36u);
    // Bytes 28 to 30 hold the number, and the second map goes to record 3 as 002.
    EXPECT_EQ(std::string(r3.begin() + 28, r3.begin() + 31), "002");
    EXPECT_TRUE(exists("QCONTEMP.002"));
    // A longitude of 200 W is kept as 160 E: -160.0f = 0xC3200000.
    setArea(40.0f, 200.0f, 30.0f);
    LSDMAP(0);
    const auto r4 = savedRecord(4);
    ASSERT_EQ(r4.size(), 36u);
    // Bytes 4 to 7 are the stored longitude.
    EXPECT_EQ(std::vector<uint8_t>(r4.begin() + 4, r4.begin() + 8), bytes({0, 0, 0x20, 0xC3}));
    EXPECT_NE(row1().find("160.0 E"), std::string::npos);
}

TEST_F(SavedMaps, DeletionFreesTheRecordRemovesItsCopiesOnlyAndTheNextSaveReusesIt) {
    LSDMAP(0);
    setArea(50.0f, 100.0f, 30.0f);
    LSDMAP(0);
    // This name only starts like a copy of map 001, so it must survive the deletion.
    writeText("MAPFIL/QCONTEMP.0010", "not a copy of map 001");
    int status = -1;
    DELMAP(2, status);
    EXPECT_EQ(status, 0);
    // 9999.99f = 0x461C3FF6.
    const auto freed = savedRecord(2);
    ASSERT_EQ(freed.size(), 36u);
    // A freed record has 9999.99 as its first float and its next 16 bytes cleared.
    EXPECT_EQ(std::vector<uint8_t>(freed.begin(), freed.begin() + 4), bytes({0xF6, 0x3F, 0x1C, 0x46}));
    EXPECT_EQ(std::vector<uint8_t>(freed.begin() + 4, freed.begin() + 20), std::vector<uint8_t>(16, 0));
    EXPECT_FALSE(exists("QCONTEMP.001"));
    EXPECT_FALSE(exists("QCONLTLN.001"));
    EXPECT_TRUE(exists("QCONTEMP.0010"));
    EXPECT_TRUE(exists("QCONTEMP.002"));
    setArea(60.0f, 100.0f, 30.0f);
    LSDMAP(0);
    const auto reused = savedRecord(2);
    ASSERT_EQ(reused.size(), 36u);
    EXPECT_EQ(std::string(reused.begin() + 28, reused.begin() + 31), "001");
    EXPECT_TRUE(exists("QCONTEMP.001"));
    // The reused record 2 takes the new map, so no record 4 is appended.
    EXPECT_TRUE(savedRecord(4).empty());
}

TEST_F(SavedMaps, NumbersAreHexadecimalAndAFullIndexIsRefused) {
    // The number is record minus one in three hexadecimal digits: record 17 gives 16, written
    // "010", and record 4096 gives "FFF".
    EXPECT_EQ(maps::savedMapNumber(2), "001");
    EXPECT_EQ(maps::savedMapNumber(17), "010");
    EXPECT_EQ(maps::savedMapNumber(4096), "FFF");
    // An index with records 1 to 4096 taken: 4095 saved maps.
    std::string index;
    for (int n = 1; n <= 4096; ++n) {
        maps::SavedMapRecord r;
        r.FLAT = float(n);
        r.projection = "LTLN";
        r.mapName = "WORLD";
        r.number = maps::savedMapNumber(n);
        const auto b = maps::encodeSavedMap(r);
        index.append(b.begin(), b.end());
    }
    fs::create_directories(scratchDir() / "MAPFIL");
    writeText("MAPFIL/MAP.IDX", index);
    setArea(-45.0f, 100.0f, 30.0f);
    // With all 4096 records taken, the save returns 2, and the size check below shows nothing was
    // appended.
    EXPECT_EQ(SAVMAP(0), 2);
    EXPECT_EQ(row1(), "SVMP: MAP INDEX FULL (4095 MAPS)");
    EXPECT_EQ(bytesOf(scratchDir() / "MAPFIL" / "MAP.IDX").size(), 4096u * 36u);
}

TEST_F(SavedMaps, AnIndexThatCannotBeWrittenIsReported) {
    // A directory named MAP.IDX makes writing the index fail, which SAVMAP reports as 3.
    fs::create_directories(scratchDir() / "MAPFIL" / "MAP.IDX");  // a folder in its place
    EXPECT_EQ(SAVMAP(0), 3);
    EXPECT_EQ(row1().rfind("SVMP: CANNOT", 0), 0u) << row1();
}

TEST(KeyedList, KeysGoInOrderAndARepeatIsRefused) {
    const std::vector<std::string> records = {"AAA line", "CCC line", "EEE line"};
    struct Case {
        const char* key;
        int position;
    };
    // Keys are compared over 4 characters. "CCC " matches the record "CCC line" and gives 0, a
    // repeat. "CC" sorts before "CCC" and goes to position 2.
    for (const Case c :
         {Case{"BBB", 2}, Case{"0", 1}, Case{"ZZZ", 4}, Case{"CCC", 0}, Case{"CC", 2}, Case{"CCC ", 0}})
        EXPECT_EQ(maps::keyedPosition(records, c.key, 4), c.position) << c.key;
    EXPECT_EQ(maps::keyedPosition({}, "ANY", 4), 1);  // an empty list: position 1
}

TEST(KeyedList, NobodyToAnswerInsertsNothingAndDeletionMovesRecordsBack) {
    // With no one to answer, the insertion returns 1 and neither the count nor the file changes.
    platform::setInteractive(false);
    const auto file = scratchDir() / "LIST.DAT";
    int nrec = 0;
    EXPECT_EQ(INSRTLK(file, nrec, 4, {"LINE"}, 8, 1), 1);
    EXPECT_EQ(nrec, 0);
    EXPECT_FALSE(fs::exists(file));

    // Three 12-character records, each a 4-character key followed by 8 characters of text.
    writeText("LIST.DAT", "AAA first   BBB second  CCC third   ");
    nrec = 3;
    std::string key;
    // Deleting record 1 moves the later records back one place and marks the freed last slot
    // "***DELETED**". Here the key returned is the one now last, "CCC".
    EXPECT_EQ(DELETLK(1, file, nrec, 4, key, 8, 1), 0);
    EXPECT_EQ(nrec, 2);
    EXPECT_EQ(readText(file), "BBB second  CCC third   ***DELETED**");
    EXPECT_EQ(core::trimRight(key), "CCC");
    // A position outside the list is refused.
    EXPECT_EQ(DELETLK(5, file, nrec, 4, key, 8, 1), 999);
    EXPECT_EQ(nrec, 2);
}

}  // namespace
}  // namespace kest::test
