// The station table: the shipped DATA\STNID.DAT and the three lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "common/menu_dialogs_fake.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "observations/station_lookup.h"
#include "platform/station_dialog.h"

namespace kest::test {
namespace {

// A small table whose lines the cases below are worked out from.
// DEN appears only in its three-letter form; BOS both as KBOS and " BOS" with
// different positions; SEA has a negative longitude written without a
// decimal point (two implied decimals).
const char* kTable =
    "KBOS 42.36 -71.01    6        BOSTON LOGAN                   MA US\n"
    " DEN 39.77-104.87 1611  72469 DENVER                         CO US\n"
    " BOS 42.00 -71.00             BOSTON THREE-LETTER            MA US\n"
    "KSEA  4745 -12231  137  72793 SEATTLE                        WA US\n"
    "EGLL 51.48  -0.45             LONDON HEATHROW                   GB\n";

class StationTable : public ::testing::Test {
  protected:
    void SetUp() override { writeText("DATA/STNID.DAT", kTable); }
};

TEST(ShippedStationTable, IsAsciiOf66ColumnsWithTheRadiosondeNumbers) {
    std::vector<std::string> lines;
    ASSERT_TRUE(core::readLines(sourceDir() / "data/DATA/STNID.DAT", lines));
    ASSERT_GT(lines.size(), 5000u);
    std::string koun;
    for (const std::string& l : lines) {
        ASSERT_EQ(l.size(), 66u) << l;
        for (char c : l) ASSERT_TRUE(c >= 32 && c < 127) << l;
        if (l.compare(0, 4, "KOUN") == 0) koun = l;
    }
    EXPECT_EQ(koun, "KOUN 35.22 -97.45  345  72357 NORMAN / MAX WESTHEIMER        OK US");
    // Sorted by identifier, and the priority list is exactly the numbered
    // lines, each as the table writes it: the priority pass of STWX knows a
    // station by its identifier and its exact position, so a line of the
    // list that kept an older position (VHHH at 22.33 114.18 beside the
    // table's airport at 22.31 113.92) loses its priority without a word.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return a.substr(0, 4) < b.substr(0, 4);
    }));
    std::vector<std::string> prime, numbered;
    ASSERT_TRUE(core::readLines(sourceDir() / "data/DATA/STNID-PRIME.DAT", prime));
    for (const std::string& l : lines)
        if (core::columns(l, 25, 29) != "     ") numbered.push_back(l);
    ASSERT_GT(numbered.size(), 300u);
    EXPECT_EQ(prime.size(), numbered.size());
    for (size_t k = 0; k < std::min(prime.size(), numbered.size()); ++k)
        EXPECT_EQ(prime[k], numbered[k]) << "line " << k + 1 << " of STNID-PRIME.DAT";
}

TEST(ShippedStationTable, AnswersTheLookupsOfTheIssue) {
    installShipped("DATA/STNID.DAT");
    float lat = -1.0f, lon = -1.0f;
    int32_t status = -1;
    // Denver's radiosonde has no ICAO line: found in the second pass as " DNR".
    STLTLN(Word("KDNR"), lat, lon, status);
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(lat, 39.77f);
    EXPECT_FLOAT_EQ(lon, 104.87f);
    STLTLN(Word("ZZZZ"), lat, lon, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lat, 0.0f);
    EXPECT_EQ(lon, 0.0f);

    std::string id = "    ";
    StationInfo info;
    STNIDINFO(3, id, "72357 ", info, lat, lon, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(info.foundIdentifier, "KOUN");
    EXPECT_EQ(info.foundWmo, "72357 ");
    EXPECT_EQ(info.name, "NORMAN / MAX WESTHEIMER       ");
    EXPECT_EQ(info.state, "OK");
    EXPECT_EQ(info.country, "US");
    EXPECT_FLOAT_EQ(lat, 35.22f);
    EXPECT_FLOAT_EQ(lon, 97.45f);

    id = "KDNR";
    STNIDINFO(2, id, "", info, lat, lon, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(id, " DNR");
}

TEST_F(StationTable, StltlnFindsIdentifiersAsTheTableStoresThem) {
    struct Case {
        const char* id;
        int status;
        float lat, lon;
    } cases[] = {
        {"KDEN", 0, 39.77f, 104.87f},  // only the three-letter line: second pass
        {"DEN ", 0, 39.77f, 104.87f},  // three characters: right-justified
        {"KBOS", 0, 42.00f, 71.00f},   // both lines: the three-letter line wins
        {"KSEA", 0, 47.45f, 122.31f},  // implied decimals; the sign reversed
        {"EGLL", 0, 51.48f, 0.45f},   {"KXYZ", 1, 0.0f, 0.0f}, {"    ", 1, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        float lat = 9.0f, lon = 9.0f;
        int32_t status = -1;
        STLTLN(Word(c.id), lat, lon, status);
        EXPECT_EQ(status, c.status) << c.id;
        EXPECT_FLOAT_EQ(lat, c.lat) << c.id;
        EXPECT_FLOAT_EQ(lon, c.lon) << c.id;
    }
}

TEST_F(StationTable, StltlnWithoutATableIsNotFound) {
    std::filesystem::remove(scratchDir() / "DATA/STNID.DAT");
    float lat = 9.0f, lon = 9.0f;
    int32_t status = 0;
    STLTLN(Word("KBOS"), lat, lon, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lat, 0.0f);
    EXPECT_EQ(lon, 0.0f);
}

TEST_F(StationTable, StnidinfoByPositionIdentifierAndNumber) {
    struct Case {
        int mode;
        const char* id;
        const char* wmo;
        float lat, lon;  // in for mode 1
        int status;
        const char* idAfter;
        const char* found;
        const char* foundWmo;
        float latOut, lonOut;
    } cases[] = {
        {2, "KDEN", "", 0, 0, 0, " DEN", " DEN", "72469 ", 39.77f, 104.87f},
        {2, "KBOS", "", 0, 0, 0, "KBOS", "KBOS", "      ", 42.36f, 71.01f},  // first match wins
        {3, "", "72793 ", 0, 0, 0, "", "KSEA", "72793 ", 47.45f, 122.31f},
        {3, "", "72793", 0, 0, 0, "", "KSEA", "72793 ", 47.45f, 122.31f},
        {1, "", "", 39.77f, 104.87f, 0, "", " DEN", "72469 ", 39.77f, 104.87f},
        {1, "", "", 39.77f, -104.87f, 999, "", "    ", "      ", 39.77f, -104.87f},  // east: no match
        {1, "", "", 39.78f, 104.87f, 999, "", "    ", "      ", 39.78f, 104.87f},
        {2, "KXYZ", "", 5.0f, 6.0f, 999, " XYZ", "    ", "      ", 5.0f, 6.0f},  // unchanged position
    };
    for (const Case& c : cases) {
        std::string id = core::fmtA(c.id, 4);
        StationInfo info;
        float lat = c.lat, lon = c.lon;
        int32_t status = -1;
        STNIDINFO(c.mode, id, c.wmo, info, lat, lon, status);
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.id + " " + c.wmo);
        EXPECT_EQ(status, c.status);
        if (c.mode == 2) {
            EXPECT_EQ(id, c.idAfter);
        }
        EXPECT_EQ(info.foundIdentifier, c.found);
        EXPECT_EQ(info.foundWmo, c.foundWmo);
        EXPECT_FLOAT_EQ(lat, c.latOut);
        EXPECT_FLOAT_EQ(lon, c.lonOut);
    }
}

TEST_F(StationTable, StnidinfoWithoutATableSaysSo) {
    std::filesystem::remove(scratchDir() / "DATA/STNID.DAT");
    std::string id = "KBOS";
    StationInfo info;
    float lat = 0, lon = 0;
    int32_t status = 0;
    STNIDINFO(2, id, "", info, lat, lon, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(core::logContents().find(" ****ERROR OPENING DATA\\STNID.DAT"), std::string::npos);
}

// The dialog's answers in turn; every call is recorded.
struct DialogScript {
    std::vector<std::optional<platform::StationIds>> answers;
    std::vector<int> counts;
    size_t next = 0;
    test::MenuDialogsFake dialogs;
    void install() {
        dialogs.stationIdAnswer = [this](int count, const platform::StationIds&) {
            counts.push_back(count);
            return next < answers.size() ? answers[next++] : std::nullopt;
        };
    }
};

TEST_F(StationTable, StnidlkupWritesTheDegreeTextsOfBothStations) {
    DialogScript d;
    // Lines in the table in the reverse order of the identifiers typed.
    d.answers = {platform::StationIds{"ksea", "den"}};
    d.install();
    std::array<std::string, 8> e;
    int32_t status = -1;
    STNIDLKUP(2, e, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(d.counts, std::vector<int>{2});
    // The stored longitude (east positive) in letter convention 2.
    const std::array<std::string, 8> expected = {"47.45", "N", "122.31", "W", "39.77", "N", "104.87", "W"};
    EXPECT_EQ(e, expected);
}

TEST_F(StationTable, StnidlkupAsksAgainUntilTheStationsAreKnownAndDifferent) {
    DialogScript d;
    d.answers = {platform::StationIds{"KBOS", "KBOS"},  // the same twice
                 platform::StationIds{"KXYZ", "KBOS"},  // unknown
                 platform::StationIds{"    ", "KBOS"},  // blank
                 platform::StationIds{"egll", "kbos"}};
    d.install();
    std::array<std::string, 8> e;
    int32_t status = -1;
    STNIDLKUP(2, e, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(d.counts.size(), 4u);
    EXPECT_EQ(e[0], "51.48");
    EXPECT_EQ(e[2], "  0.45");
    EXPECT_EQ(e[3], "W");
    // KBOS as typed: the first line with that identifier.
    EXPECT_EQ(e[4], "42.36");
}

TEST_F(StationTable, StnidlkupCancelledOrWithoutATable) {
    DialogScript d;
    d.answers = {std::nullopt};
    d.install();
    std::array<std::string, 8> e;
    e.fill("x");
    int32_t status = -1;
    STNIDLKUP(1, e, status);
    EXPECT_EQ(status, 999);
    for (const auto& s : e) EXPECT_EQ(s, "");
    EXPECT_EQ(d.counts, std::vector<int>{1});

    installShipped("DATA/MESSAGES.FTN");
    std::filesystem::remove(scratchDir() / "DATA/STNID.DAT");
    DialogScript d2;
    d2.answers = {platform::StationIds{"KBOS", ""}};
    d2.install();
    STNIDLKUP(1, e, status);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, 999);
    EXPECT_NE(core::logContents().find("ERROR OPENING WORK FILE:"), std::string::npos) << core::logContents();
    EXPECT_NE(core::logContents().find("DATA\\STNID.DAT STNIDLKUP 0001"), std::string::npos)
        << core::logContents();
}

}  // namespace
}  // namespace kest::test
