// The files of the sections: list names, user level and hour lists, the
// preset level sets and the saved definitions XSCT.INF and TSCT.INF.
#include <gtest/gtest.h>

#include <vector>

#include "common/test_support.h"
#include "sections/section_files.h"
#include "sections/section_setup.h"
#include "sections/state.h"

namespace kest {
namespace {

using test::writeText;

// Every word is four characters. Trailing blanks pad a short name, and a leading blank is accepted
// too. A blank inside a name, an all-blank word, lower-case letters and path characters such as
// dot, slash and backslash are refused.
TEST(SectionListNames, OnlyOneToFourLettersOrDigitsNameAList) {
    struct Case {
        const char* word;
        bool accepted;
    };
    const Case cases[] = {{"SMPL", true},   {"HR06", true},  {"A   ", true},  {"12  ", true},
                          {"..\\X", false}, {"    ", false}, {" ABC", true}, {"AB.C", false},
                          {"ab  ", false},  {"A B ", false}, {"A/  ", false}};
    for (const auto& c : cases) EXPECT_EQ(sections::isListWord(Word(c.word)), c.accepted) << c.word;
    EXPECT_EQ(sections::listFileName(Word("MYLV"), "LVL"), "USER\\MYLV.LVL");
    EXPECT_EQ(sections::listFileName(Word("A   "), "HRS"), "USER\\A.HRS");
}

TEST(SectionListFiles, BlankAndZeroLevelCodesBecomeTheSurface) {
    // The file is written by its forward-slash path and read by the backslash form that
    // listFileName builds. After the count " 4" come four fields of four characters: "    ",
    // "1000", "   0" and " 500". The blank field and the zero both read as " SFC".
    writeText("USER/TEST.LVL", " 4    1000   0 500\n");
    std::vector<Word> codes;
    ASSERT_TRUE(sections::userLevels("USER\\TEST.LVL", codes));
    const std::vector<Word> expected{Word(" SFC"), Word("1000"), Word(" SFC"), Word(" 500")};
    EXPECT_EQ(codes, expected);
}

TEST(SectionListFiles, AnHourIncrementBelowOneBecomesOne) {
    // The count " 3" is followed by four-character hour fields "  12", "  18" and "  24".
    std::string line = " 3";
    for (int h : {12, 18, 24}) line += "  " + std::to_string(h);
    while (line.size() < 78) line += "   0";
    // The increment sits in the two characters after the 78th; here it is " 0", which is read as
    // 1.
    line = line.substr(0, 78) + " 0";
    writeText("USER/TEST.HRS", line + "\n");
    std::vector<int16_t> hours;
    // This starts at 99 so the test can see that the read replaces it.
    int increment = 99;
    ASSERT_TRUE(sections::userHours("USER\\TEST.HRS", hours, increment));
    EXPECT_EQ(hours, (std::vector<int16_t>{12, 18, 24}));
    EXPECT_EQ(increment, 1);
    // A list file that does not exist gives false.
    EXPECT_FALSE(sections::userHours("USER\\NONE.HRS", hours, increment));
}

TEST(SectionLevelSets, IsentropicAndHeightSets) {
    std::vector<Word> codes;
    std::vector<float> values;
    // There are fourteen isentropic codes, I270 to I400, in steps of 10, so the fourth value is
    // 300.
    sections::isentropicLevels(codes, values);
    ASSERT_EQ(codes.size(), 14u);
    EXPECT_EQ(codes.front(), Word("I270"));
    EXPECT_EQ(codes.back(), Word("I400"));
    EXPECT_EQ(values[3], 300.0f);

    // The metre set has twelve codes, H020 to H240, each with value h/10. For example, k = 0 gives
    // h = 20, code H020 and value 2.0.
    sections::heightLevels(false, codes, values);
    ASSERT_EQ(codes.size(), 12u);
    for (size_t k = 0; k < 12; ++k) {
        const int h = 20 * int(k + 1);
        // Heights below 100 get one leading zero so that every code has three digits.
        const std::string digits = (h < 100 ? "0" : "") + std::to_string(h);
        EXPECT_EQ(codes[k], Word("H" + digits));
        EXPECT_FLOAT_EQ(values[k], float(h) / 10.0f);
    }

    // The feet set has fourteen codes, from H005 (value 0.5) to H650 (value 65).
    sections::heightLevels(true, codes, values);
    const std::vector<Word> feet{Word("H005"), Word("H050"), Word("H100"), Word("H150"), Word("H200"),
                                 Word("H250"), Word("H300"), Word("H350"), Word("H400"), Word("H450"),
                                 Word("H500"), Word("H550"), Word("H600"), Word("H650")};
    EXPECT_EQ(codes, feet);
    EXPECT_FLOAT_EQ(values.front(), 0.5f);
    EXPECT_FLOAT_EQ(values.back(), 65.0f);
}

// Each definition is written to XSCT.INF and read back, and every field must come back the same.
TEST(SectionDefinitions, CrossDefinitionRoundTrip) {
    struct Case {
        const char* what;
        sections::CrossDefinition d;
    };
    sections::CrossDefinition byLatLon;
    byLatLon.ends = {40.0f, 125.0f, 40.0f, 70.0f};
    byLatLon.levelChoice = 2;
    byLatLon.levelCount = 7;
    sections::CrossDefinition byStations;
    byStations.ends = {39.87f, 104.67f, 40.78f, 73.88f};
    byStations.levelChoice = 10;
    byStations.levelCount = 5;
    byStations.levelListWord = Word("MYLV");
    byStations.stations = {Word("KDEN"), Word("KJFK")};
    const Case cases[] = {{"latitude and longitude, blank list word", byLatLon},
                          {"stations and a list word", byStations}};
    for (const auto& c : cases) {
        ASSERT_TRUE(sections::writeCrossDefinition(c.d)) << c.what;
        sections::CrossDefinition r;
        // The read must overwrite this non-blank word, which shows that a blank list word is read
        // back as blanks and not left alone.
        r.levelListWord = Word("XXXX");
        // A full file reads as 3; the short file in the next test reads as 1.
        EXPECT_EQ(sections::readCrossDefinition(r), 3) << c.what;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(r.ends[size_t(k)], c.d.ends[size_t(k)], 1e-4f) << c.what;
        EXPECT_EQ(r.levelChoice, c.d.levelChoice) << c.what;
        EXPECT_EQ(r.levelCount, c.d.levelCount) << c.what;
        EXPECT_EQ(r.levelListWord, c.d.levelListWord) << c.what;
        EXPECT_EQ(r.stations, c.d.stations) << c.what;
    }
    // The blank ids are written as two quoted four-blank words.
    ASSERT_TRUE(sections::writeCrossDefinition(byLatLon));
    // The ends go on the first line and the level fields on the second. The station ids follow,
    // each as a quoted four-character word, even when they are blank.
    const std::string text = test::readText(test::scratchDir() / "XSCT.INF");
    EXPECT_NE(text.find("'    ' '    '"), std::string::npos) << text;
}

TEST(SectionDefinitions, OlderFilesWithoutApostrophesAreRead) {
    // An unquoted list word such as MYLV is accepted as well as a quoted one.
    writeText("XSCT.INF", "  40.0 125.0 40.0 70.0\n 10 5 MYLV\n 'KDEN' 'KJFK'\n");
    sections::CrossDefinition r;
    EXPECT_EQ(sections::readCrossDefinition(r), 3);
    EXPECT_EQ(r.levelListWord, Word("MYLV"));
    EXPECT_EQ(r.stations[1], Word("KJFK"));
    // A short file keeps what it does not hold.
    writeText("XSCT.INF", "  41.0 100.0 30.0 80.0\n");
    r.levelChoice = 4;
    EXPECT_EQ(sections::readCrossDefinition(r), 1);
    EXPECT_FLOAT_EQ(r.ends[0], 41.0f);
    EXPECT_EQ(r.levelChoice, 4);
}

// This is the same round trip for TSCT.INF: the point, the level and hour choices, the level
// count, both list words and the station.
TEST(SectionDefinitions, TimeDefinitionRoundTrip) {
    sections::TimeDefinition d;
    d.point = {40.0f, 100.0f};
    d.levelChoice = 10;
    d.hourChoice = 10;
    d.levelCount = 7;
    d.levelListWord = Word("SMPL");
    d.hourListWord = Word("HR06");
    d.station = Word("KDEN");
    ASSERT_TRUE(sections::writeTimeDefinition(d));
    sections::TimeDefinition r;
    EXPECT_EQ(sections::readTimeDefinition(r), 3);
    EXPECT_FLOAT_EQ(r.point[1], 100.0f);
    EXPECT_EQ(r.levelChoice, 10);
    EXPECT_EQ(r.hourChoice, 10);
    EXPECT_EQ(r.levelCount, 7);
    EXPECT_EQ(r.levelListWord, Word("SMPL"));
    EXPECT_EQ(r.hourListWord, Word("HR06"));
    EXPECT_EQ(r.station, Word("KDEN"));
}

TEST(SectionFrameSets, RecordsInTheCommandLineLayoutOrTheBuiltInSets) {
    // With no user file, the built-in sets are used: five records for cross sections and four for
    // time sections. Each record splits into four-character words, and a trailing '&' is kept as
    // the delimiter of the word it ends.
    const auto cross = sections::frameSets(false);
    ASSERT_EQ(cross.size(), 5u);
    EXPECT_EQ(cross[0].words[0], Word("NLBL"));
    EXPECT_EQ(cross[0].words[1], Word("XLTN"));
    EXPECT_EQ(cross[0].delims[1], '&');
    EXPECT_EQ(cross[4].words[3], Word("DATT"));
    EXPECT_EQ(sections::frameSets(true).size(), 4u);

    // Once USER/CROSSSECTION.DAT exists, its lines replace the built-in cross sets, one record per
    // line.
    writeText("USER/CROSSSECTION.DAT", "NCLB NLBL PRES&\nXLBB SCL0 NLBL ALAT&\n");
    const auto own = sections::frameSets(false);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[1].words[3], Word("ALAT"));
    EXPECT_EQ(own[1].delims[3], '&');
    // A line of four words leaves the fifth word blank.
    EXPECT_TRUE(own[1].words[4].isBlank());
}

}  // namespace
}  // namespace kest
