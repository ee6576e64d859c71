// The frontal-position bulletin reader: word splitting, numbers, the
// resolution test and the decoding of one valid time.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"
#include "observations/front_bulletin.h"
#include "observations/state.h"

namespace kest::test {
namespace {

// The table fixes the rounding rule: 12.5 gives 13 and -2.5 gives -3, so halves go away from zero,
// while 0.4 gives 0. A value past the int32 range, such as 2147483648 or 1E123, gives 0 and not
// the largest int. D works as an exponent letter like E, so 1D2 is 100. Text after a blank is
// ignored ("12 34" gives 12), but a sign must touch its digits ("- 7" gives 0).
TEST(Txtint, ReadsWhatItCanAndGivesZeroForTheRest) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {" 045", 45},      {"-12", -12}, {"1.5E1", 15}, {"12.5", 13},     {"12:00", 0},
        {"3A", 0},         {"", 0},      {"   ", 0},    {"+7", 7},        {"- 7", 0},
        {"$12", 0},        {"1.2.3", 0}, {"12/5", 0},   {"45100", 45100}, {"2147483647", 2147483647},
        {"2147483648", 0}, {"1E", 0},    {"1E123", 0},  {"0.4", 0},       {"-2.5", -3},
        {"12 34", 12},     {"1D2", 100},
    };
    // The quotes around the text make the blank and empty cases readable when they fail.
    for (const Case& c : cases) EXPECT_EQ(TXTINT(c.text), c.value) << '"' << c.text << '"';
}

TEST(Mctokn, SplitsBulletinLinesIntoTwelveCharacterWords) {
    std::vector<std::string> w;
    // A run of blanks is a single separator, so this line gives four words, each padded on the
    // right to the width of 12.
    EXPECT_EQ(MCTOKN("COLD WK  4095 3897", 64, 12, w), 4);
    EXPECT_EQ(w[0], "COLD        ");
    EXPECT_EQ(w[2], "4095        ");
    // A word standing as "X" is a blank word; a longer word is cut.
    EXPECT_EQ(MCTOKN("X ABCDEFGHIJKLMNOP", 64, 12, w), 2);
    EXPECT_EQ(w[0], std::string(12, ' '));
    EXPECT_EQ(w[1], "ABCDEFGHIJKL");
    // A ";" starts a comment; "=" marks the word before it.
    EXPECT_EQ(MCTOKN("A=B ; C D", 64, 12, w), 2);
    // "A=B" splits at the "=" and puts the "=" at the front of the word before it. Everything from
    // ";" on is dropped, so C and D never appear.
    EXPECT_EQ(w[0], "=A          ");
    EXPECT_EQ(w[1], "B           ");
    // More words than room: the count is the room.
    EXPECT_EQ(MCTOKN("1 2 3 4 5", 3, 12, w), 3);
    EXPECT_EQ(MCTOKN("", 64, 12, w), 0);
}

// The last character kept is '~', so the printable range runs up to it. Tab, carriage return and
// byte 0x80 each become one blank, so the length of the string stays the same.
TEST(Cleanc, BlanksEveryCharacterOutsideThePrintableRange) {
    // The literal is split after \x80 because a hex escape would otherwise take the following D as
    // one more hex digit.
    std::string s =
        "A\tB\rC\x80"
        "D~";
    CLEANC(s);
    EXPECT_EQ(s, "A B C D~");
}

// Each test gets a fresh file, an emptied front-position table and a restarted word reader, so no
// words or positions carry over from an earlier test. It returns the same LineFile so calls can be
// chained.
LineFile& openBulletin(LineFile& f, const std::string& text) {
    writeText("B.TXT", text);
    EXPECT_EQ(f.open("B.TXT"), kIoOk);
    observations::clearFrontPositions();
    observations::startWordReader();
    return f;
}

TEST(Cword, HandsOutWordsThenTheEmptyLineWordThenTheEnd) {
    LineFile f;
    openBulletin(f, "VALID\tX 12\n\nTROF\n");
    auto& t = observationsState().frontPositionTable;
    std::string w;
    // The tab splits words like a blank does, and the lone "X" comes out as a blank word. The
    // empty line between "12" and "TROF" comes out as its own word: a carriage return followed by
    // 11 blanks.
    const char* expected[] = {"VALID", "", "12", "\r", "TROF"};
    for (const char* e : expected) {
        CWORD(f, w);
        EXPECT_EQ(t.ReaderStatus, 1);
        // Ordinary words are compared with their 12-column form from core::fmtA.
        EXPECT_EQ(w, std::string(e) == "\r" ? std::string("\r") + std::string(11, ' ') : core::fmtA(e, 12));
    }
    // One call past the last word sets ReaderStatus to -1 and leaves w holding the previous word.
    CWORD(f, w);
    EXPECT_EQ(t.ReaderStatus, -1);
    EXPECT_EQ(w, core::fmtA("TROF", 12));  // left as it was
}

TEST(Cword, ReadsOnlyTheFirst90CharactersOfALine) {
    LineFile f;
    // 85 blanks put "ABC" in columns 86 to 88 and "D" in column 90. The reader stops at column 90,
    // so "DEFG" comes back as "D".
    openBulletin(f, std::string(85, ' ') + "ABC DEFG\n");
    std::string w;
    CWORD(f, w);
    EXPECT_EQ(w, core::fmtA("ABC", 12));
    CWORD(f, w);
    EXPECT_EQ(w, core::fmtA("D", 12));
}

// The first position after HIGHS decides the resolution. Seven digits set the flag, while five or
// four digits clear it. Six digits keep whatever value the flag came in with, since both starting
// values are shown.
TEST(Checkfrntfile, TellsTheResolutionFromTheFirstHigh) {
    struct Case {
        const char* text;
        bool before, after;
    } cases[] = {
        {"VALID 121512Z\nHIGHS 1024 4521005 1030 5000900\n", false, true},
        {"VALID 121512Z\nHIGHS 1024 45100\n", true, false},
        // Published regular bulletins write longitudes below 100 in 4 digits.
        {"VALID 121512Z\nHIGHS 1024 5090\n", true, false},
        {"VALID 121512Z\nHIGHS 1024 451000\n", true, true},  // 6: as before
        {"VALID 121512Z\nHIGHS 1024 451000\n", false, false},
        {"VALID 121512Z\nLOWS 998 4521005\n", true, true},  // no HIGHS line
        {"HIGHS 1024 4521005\n", false, false},             // no VALID
        {"VALID 121512Z\n", true, true},                    // VALID on the last line
    };
    for (const Case& c : cases) {
        LineFile f;
        openBulletin(f, c.text);
        bool flag = c.before;
        CHECKFRNTFILE(f, flag);
        EXPECT_EQ(flag, c.after) << c.text;
        std::string first;
        // The check must leave the file rewound for the decoder that runs next. A read of the
        // first line still succeeds, even in the case where the check reached the end of the file.
        EXPECT_EQ(f.read(first), kIoOk);  // rewound
    }
}

// The bulletin of the fixture folder: two valid times.
std::string codsus() {
    return readText(fixtureDir() / "observations/OBS/RAW/Surface/Front/CODSUS_2005121512.TXT");
}

struct Point {
    float lat, lon;
};

// Points are stored front-major with a stride of 20, the front capacity. Point p of front k sits
// at (k-1) + 20*(p-1); for example, point 3 of front 2 is at 1 + 40 = 41.
std::vector<Point> frontPoints(FrontType type, int front) {
    auto& list = observationsState().frontPositionTable.fronts[size_t(type)];
    const int n = observationsState().frontPositionTable.pointCounts[size_t(type)][size_t(front - 1)];
    std::vector<Point> out;
    for (int p = 1; p <= n; ++p) {
        const size_t at = size_t(front - 1) + 20 * size_t(p - 1);
        out.push_back({list.latitudes()[at], list.longitudes()[at]});
    }
    return out;
}

void expectPoints(const std::vector<Point>& got, const std::vector<Point>& want) {
    // The sizes are asserted first so the loop never indexes past the end of got.
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_FLOAT_EQ(got[k].lat, want[k].lat) << k;
        EXPECT_FLOAT_EQ(got[k].lon, want[k].lon) << k;
    }
}

// READFNT takes the hour, month and day, and returns true when it finds a matching VALID block and
// stores its contents.
TEST(Readfnt, DecodesTheFifteenthAtTwelveZ) {
    LineFile f;
    openBulletin(f, codsus());
    ASSERT_TRUE(READFNT(f, 12, 12, 15));
    const auto& t = observationsState().frontPositionTable;
    EXPECT_EQ(t.highs.count, 3);
    EXPECT_EQ(t.lows.count, 2);
    EXPECT_EQ(t.fronts[kColdFront].count, 2);
    EXPECT_EQ(t.fronts[kWarmFront].count, 1);
    EXPECT_EQ(t.fronts[kOccludedFront].count, 1);
    EXPECT_EQ(t.fronts[kStationaryFront].count, 1);
    EXPECT_EQ(t.fronts[kTrough].count, 1);
    // HIGHS 1024 45100 1030 5090 1021 3278: 45 N 100 W, 50 N 90 W, 32 N 78 W.
    EXPECT_EQ(t.highs.pressure[0], 1024.0f);
    // In low resolution, a position packs two digits of latitude and then the longitude, so 5090
    // is 50 N and 90 W.
    EXPECT_EQ(t.highs.latitude[1], 50.0f);
    EXPECT_EQ(t.highs.longitude[1], 90.0f);
    EXPECT_EQ(t.highs.longitude[2], 78.0f);
    EXPECT_EQ(t.lows.pressure[1], 1006.0f);
    EXPECT_EQ(t.lows.longitude[1], 105.0f);
    // The cold front runs on over the line break; "STG" starts the second.
    expectPoints(frontPoints(kColdFront, 1), {{40, 95}, {38, 97}, {35, 99}, {33, 101}});
    expectPoints(frontPoints(kColdFront, 2), {{48, 90}, {49, 85}});
    expectPoints(frontPoints(kOccludedFront, 1), {{52, 105}, {50, 99}, {48, 95}});
    // The empty line ends the trough.
    expectPoints(frontPoints(kTrough, 1), {{30, 100}, {32, 102}, {34, 104}});
}

TEST(Readfnt, DecodesTheSixteenthAtZeroZ) {
    LineFile f;
    openBulletin(f, codsus());
    // Only the block after the second VALID line is decoded, and its counts are smaller than those
    // of the 15th.
    ASSERT_TRUE(READFNT(f, 0, 12, 16));
    const auto& t = observationsState().frontPositionTable;
    EXPECT_EQ(t.highs.count, 1);
    EXPECT_EQ(t.lows.count, 1);
    EXPECT_EQ(t.fronts[kColdFront].count, 1);
    EXPECT_EQ(t.fronts[kWarmFront].count, 0);
    expectPoints(frontPoints(kColdFront, 1), {{42, 90}, {38, 92}});
}

// Two forms are shown. The packed "MMDDHH" form must match the month, day and hour, with or
// without a trailing Z. The "HHMMZ DD MON" form matches any hour of that day.
TEST(Readfnt, ValidTimesInBothForms) {
    struct Case {
        const char* valid;
        int hour, month, day;
        bool found;
    } cases[] = {
        {"VALID 121512", 12, 12, 15, true},
        {"VALID 121512Z", 12, 12, 15, true},
        {"VALID 121512Z", 18, 12, 15, false},
        {"VALID 121512Z", 12, 11, 15, false},
        // Time of day, day and month name: any hour of that day. In December
        // the "12" of "1200Z" must not be taken for the month.
        {"VALID 1200Z 15 DEC", 12, 12, 15, true},
        {"VALID 1800Z 15 DEC", 3, 12, 15, true},
        {"VALID 1800Z 15 DEC", 18, 12, 16, false},
        {"VALID 1800Z 15 NOV", 18, 12, 15, false},
        {"VALID 0600Z 05 JAN", 6, 1, 5, true},
    };
    for (const Case& c : cases) {
        LineFile f;
        openBulletin(f, std::string(c.valid) + "\nHIGHS 1024 45100\n");
        // Each case writes its own one-block bulletin and opens a new LineFile.
        EXPECT_EQ(READFNT(f, c.hour, c.month, c.day), c.found) << c.valid;
    }
}

// The first block is for the 15th and does not match the 16th, so its HIGHS line is skipped. Only
// the LOWS from the matching second block are counted.
TEST(Readfnt, TheSecondValidTimeIsFoundWhenTheFirstDoesNotMatch) {
    LineFile f;
    openBulletin(f, "VALID 1200Z 15 DEC\nHIGHS 1024 45100\nVALID 121618Z\nLOWS 990 40100 991 41101\n");
    ASSERT_TRUE(READFNT(f, 18, 12, 16));
    EXPECT_EQ(observationsState().frontPositionTable.highs.count, 0);
    EXPECT_EQ(observationsState().frontPositionTable.lows.count, 2);
}

// A seven-digit position is three digits of latitude in tenths, then four digits of longitude in
// tenths. For example, 4521005 gives 45.2 N and 100.5 W.
TEST(Readfnthr, HighResolutionPositionsAreTenthsOfDegrees) {
    LineFile f;
    openBulletin(f, "VALID 121512Z\nHIGHS 1024 4521005 1030 5000900\nTROF 3001000 3201020\n");
    ASSERT_TRUE(READFNTHR(f, 12, 12, 15));
    const auto& t = observationsState().frontPositionTable;
    EXPECT_EQ(t.highs.count, 2);
    EXPECT_FLOAT_EQ(t.highs.latitude[0], 45.2f);
    EXPECT_FLOAT_EQ(t.highs.longitude[0], 100.5f);
    EXPECT_FLOAT_EQ(t.highs.longitude[1], 90.0f);
    expectPoints(frontPoints(kTrough, 1), {{30.0f, 100.0f}, {32.0f, 102.0f}});
    EXPECT_NE(core::logContents().find("READFNT-HR: IHR,IMO,IDY = 12 12 15"), std::string::npos);
}

TEST(Readfnt, NothingForTheTimeIsFalse) {
    LineFile f;
    openBulletin(f, "VALID 121512Z\nFRONTS ONLY TEXT\n");
    // A VALID line with no positions under it still gives false.
    EXPECT_FALSE(READFNT(f, 12, 12, 15));
    LineFile g;
    openBulletin(g, "NO TIME AT ALL\n");
    EXPECT_FALSE(READFNT(g, 12, 12, 15));
}

TEST(Readfnt, StopsStoringAtTheCapacitiesAndSaysSoOnce) {
    // Lines stay within the 90 columns the reader takes.
    std::string text = "VALID 121512Z\nHIGHS\n";
    // 55 highs against room for 50.
    for (int k = 0; k < 55; ++k) text += "1020 45100\n";
    text += "COLD\n";
    // 22 cold fronts of two points each against room for 20.
    for (int f = 0; f < 22; ++f) text += "WK 40100 41101\n";
    text += "WARM WK\n";
    // The warm front gets 120 points, eight to a line, which is 48 columns per line. The empty
    // line after them ends the front.
    for (int p = 0; p < 120; ++p) text += p % 8 == 7 ? "40100\n" : "40100 ";
    text += "\n";
    LineFile f;
    openBulletin(f, text);
    ASSERT_TRUE(READFNT(f, 12, 12, 15));
    const auto& t = observationsState().frontPositionTable;
    EXPECT_EQ(t.highs.count, 50);
    EXPECT_EQ(t.fronts[kColdFront].count, 20);
    // The 20th cold front keeps both of its points, and fronts 21 and 22 are dropped.
    EXPECT_EQ(t.pointCounts[kColdFront][19], 2);
    // The first warm front stops at 100 of its 120 points.
    EXPECT_EQ(t.pointCounts[kWarmFront][0], 100);
    const std::string& log = core::logContents();
    auto count = [&](const std::string& s) {
        size_t n = 0;
        // The search restarts one character past each hit, so every occurrence is counted.
        for (size_t at = log.find(s); at != std::string::npos; at = log.find(s, at + 1)) ++n;
        return n;
    };
    // Each overflow is logged once, not once per dropped item.
    EXPECT_EQ(count("MORE THAN 50 HIGHS"), 1u);
    EXPECT_EQ(count("MORE THAN 20 FRONTS"), 1u);
    EXPECT_EQ(count("MORE THAN 100 POINTS"), 1u);
}

}  // namespace
}  // namespace kest::test
