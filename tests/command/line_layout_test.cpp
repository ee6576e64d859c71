// The fixed word layout of command lines and the reformatting of free typing.
#include <gtest/gtest.h>

#include "command/line_layout.h"
#include "core/textio.h"

namespace kest {
namespace {

// The reformatted line as words and delimiters, trailing blanks dropped.
std::string reformat(const std::string& typed) {
    CommandLineWords l = command::readLineLayout(typed);
    CHSTRP(l);
    std::string s;
    for (int k = 0; k < 16; ++k) s += l.words[size_t(k)].str() + l.delims[size_t(k)];
    return core::trimRight(s);
}

std::string words(std::initializer_list<const char*> cells) {
    std::string s;
    for (const char* c : cells) s += c;
    return core::trimRight(s);
}

TEST(LineLayout, ReadsWordsAndDelimitersFromTheirColumns) {
    std::string text;
    for (int k = 0; k < 16; ++k) text += std::string(4, char('A' + k)) + (k < 15 ? "&" : "");
    text += "XYZ";  // beyond column 79: not part of the layout
    CommandLineWords l = command::readLineLayout(text);
    EXPECT_EQ(l.words[0].str(), "AAAA");
    EXPECT_EQ(l.words[15].str(), "PPPP");
    EXPECT_EQ(l.delims[14], '&');
    EXPECT_EQ(l.delims[15], ' ');
    EXPECT_EQ(command::lineLayoutText(l), text.substr(0, 79));
}

struct ReformatCase {
    const char* typed;
    std::string expected;  // cells of word + delimiter
};

// Test names print the typed text, not the bytes of the case.
void PrintTo(const ReformatCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class Reformatting : public ::testing::TestWithParam<ReformatCase> {};

TEST_P(Reformatting, GivesRightJustifiedWords) { EXPECT_EQ(reformat(GetParam().typed), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Reformatting,
    ::testing::Values(
        ReformatCase{"HGHT,500", words({"HGHT ", " 500"})},
        ReformatCase{"HGHT 500", words({"HGHT ", " 500"})},
        ReformatCase{"HGHT(500)", words({"HGHT ", " 500"})},
        ReformatCase{"HGHT [500]", words({"HGHT ", " 500"})}, ReformatCase{"T", words({"   T"})},
        ReformatCase{"CI.5 HGHT", words({"CI.5 ", "HGHT"})},
        ReformatCase{"SMTH 0.5 HGHT", words({"SMTH ", " 0.5 ", "HGHT"})},
        ReformatCase{"HGHT/TEMP", words({"HGHT&", "TEMP"})},
        ReformatCase{"HGHT & TEMP&", words({"HGHT&", "TEMP&"})},
        ReformatCase{"LV+1 WIND.CMD", words({"LV+1 ", "WIND.", " CMD"})},
        // A word of more than four characters runs on into the cells to its left.
        ReformatCase{"ABCDEFGH", words({" ABCD", "EFGH"})},
        // 15 word-and-delimiter pairs and a 16th word: every word keeps its cell.
        ReformatCase{"AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJ KKKK LLLL MMMM NNNN OOOO PPPP",
                     words({"AAAA ", "BBBB ", "CCCC ", "DDDD ", "EEEE ", "FFFF ", "GGGG ", "HHHH ", "IIII ",
                            "JJJJ ", "KKKK ", "LLLL ", "MMMM ", "NNNN ", "OOOO ", "PPPP"})},
        // Text beyond column 79 is not part of the line.
        ReformatCase{"AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJ KKKK LLLL MMMM NNNN OOOO PPPP QQQQ",
                     words({"AAAA ", "BBBB ", "CCCC ", "DDDD ", "EEEE ", "FFFF ", "GGGG ", "HHHH ", "IIII ",
                            "JJJJ ", "KKKK ", "LLLL ", "MMMM ", "NNNN ", "OOOO ", "PPPP"})},
        // More than 16 words after reformatting: the first ones are dropped.
        ReformatCase{"A B C D E F G H I J K L M N O P Q R",
                     words({"   C ", "   D ", "   E ", "   F ", "   G ", "   H ", "   I ", "   J ", "   K ",
                            "   L ", "   M ", "   N ", "   O ", "   P ", "   Q ", "   R"})},
        // Lines that are not reformatted.
        ReformatCase{"WIND.", words({"WIND."})}, ReformatCase{"TEXT a,b", words({"TEXT ", "a,b"})},
        ReformatCase{"TXT1 x(y)", words({"TXT1 ", "x(y)"})}, ReformatCase{"", ""}),
    [](const ::testing::TestParamInfo<ReformatCase>& param) { return "Case" + std::to_string(param.index); });

TEST(LineLayout, ExitWords) {
    for (const char* w :
         {"   X", "X   ", "   E", "E   ", "END ", "EXIT", "   S", "S   ", "   Q", "Q   ", "QUIT", "STOP"})
        EXPECT_TRUE(command::isExitWord(Word(w))) << w;
    for (const char* w : {"  X ", " END", "EXIX", "HGHT", "    "})
        EXPECT_FALSE(command::isExitWord(Word(w))) << w;
}

}  // namespace
}  // namespace kest
