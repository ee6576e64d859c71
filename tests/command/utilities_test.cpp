// Text, number and word utilities, key codes, date texts, and outside
// programs run without a shell.
#include "command_fixture.h"

#include <cmath>

#include "command/line_layout.h"
#include "command/shell.h"
#include "messages/keyboard.h"
#include "messages/text_utils.h"
#include "messages/word_utils.h"
#include "output/date_texts.h"
#include "platform/names.h"
#include "platform/process.h"

namespace kest::test {
namespace {

TEST(NumberWords, ValuesOfTheIntervalAndLimitFamilies) {
    struct Case {
        const char* word;
        double value;
    };
    for (auto c : std::vector<Case>{{"CI+2", 100},
                                    {"CI.5", 0.5},
                                    {"CIN5", 5},
                                    {"C5+3", 5000},
                                    {"C-25", -25},
                                    {"CI-1", 0.1},
                                    {"CI25", 25},
                                    {"C250", 250},
                                    {"C5-1", 0.5},
                                    {"GT+3", 1000},
                                    {"G-10", -10},
                                    {"LT.7", 0.7},
                                    {"L500", 500},
                                    {"CINX", 0.0},
                                    {"GTXX", -9.0E31},
                                    {"LTXX", 9.0E31},
                                    {"C5+X", 0.0}}) {
        auto v = messages::familyNumberWord(Word(c.word));
        ASSERT_TRUE(v) << c.word;
        EXPECT_NEAR(*v, c.value, std::fabs(c.value) * 1e-12 + 1e-12) << c.word;
    }
    for (const char* w : {"COLR", "GRID", "LIST", "HGHT", "CTLN"})
        EXPECT_FALSE(messages::familyNumberWord(Word(w))) << w;
}

TEST(WordUtilities, DigitValuesAndSplits) {
    std::array<char, 4> ch{};
    std::array<int, 4> v{};
    // Letters count on from 10 after the digits, so R gives 10 + 17 = 27 and A gives 10; the
    // lower-case a and the blank give 9999, while Z gives 35.
    CCHSUB(Word("RPTA"), ch, v);
    EXPECT_EQ(v, (std::array<int, 4>{27, 25, 29, 10}));
    CCHSUB(Word("a1 Z"), ch, v);
    EXPECT_EQ(v, (std::array<int, 4>{9999, 1, 9999, 35}));
    // ICHSUB works the other way, unpacking the word's int32 value back into its four characters
    // and giving each its digit value, so '3' gives 3.
    ICHSUB(int32_t(Word("LV+3").value), ch, v);
    EXPECT_EQ(ch, (std::array<char, 4>{'L', 'V', '+', '3'}));
    EXPECT_EQ(v[3], 3);

    CommandLineWords l = command::readLineLayout("HGHT&TEMP");
    // Clearing word 0 changes nothing, while clearing word 1 blanks HGHT and its '&' delimiter,
    // five columns in all, and leaves TEMP in place.
    CLRCMD(l.words.data(), l.delims.data(), 0);
    EXPECT_EQ(command::lineLayoutText(l).substr(0, 9), "HGHT&TEMP");
    CLRCMD(l.words.data(), l.delims.data(), 1);
    EXPECT_EQ(command::lineLayoutText(l).substr(0, 9), "     TEMP");

    char suffix = '?';
    Word name;
    // With no marker in the word, the name stays whole and the suffix keeps its old value; in
    // "AB:C" the colon becomes the suffix and the name is blanked from it on.
    CMDCHR(Word("WIND"), suffix, name);
    EXPECT_EQ(name, Word("WIND"));
    EXPECT_EQ(suffix, '?');
    CMDCHR(Word("AB:C"), suffix, name);
    EXPECT_EQ(name, Word("AB  "));
    EXPECT_EQ(suffix, ':');
}

TEST(WordUtilities, FieldEditingKeys) {
    std::string field = "ABCD ";
    FieldCursor c;
    // The cursor starts at column 1, where a left arrow answers '1'; the right arrow then answers
    // '0' and reaches column 2.
    EXPECT_EQ(CSRCNTRL(c, "LA", field, 5), '1');
    EXPECT_EQ(CSRCNTRL(c, "RA", field, 5), '0');
    EXPECT_EQ(c.cursorColumn, 2);
    // Deleting at column 2 drops B, pulls C and D left and pads the end with a blank.
    EXPECT_EQ(CSRCNTRL(c, "DE", field, 5), '0');
    EXPECT_EQ(field, "ACD  ");
    c.insert = true;
    EXPECT_EQ(CSRCNTRL(c, "BS", field, 5), '0');  // steps left, then deletes
    EXPECT_EQ(field, "CD   ");
    EXPECT_EQ(c.cursorColumn, 1);
    c.cursorColumn = 5;
    // The field is five wide, so a right arrow at column 5 answers '2'.
    EXPECT_EQ(CSRCNTRL(c, "RA", field, 5), '2');
    c.fieldMode = 2;
    field = "  123";
    c.cursorColumn = 4;
    EXPECT_EQ(CSRCNTRL(c, "DE", field, 5), '0');  // right-justified: the front moves right
    // At column 4 of "  123" the 2 goes, and the 1 with its blanks shifts right by one.
    EXPECT_EQ(field, "   13");
    // F6 empties the field and also puts the mode back to 0 and the cursor back to column 1.
    EXPECT_EQ(CSRCNTRL(c, "F6", field, 5), '0');
    EXPECT_EQ(field, "     ");
    EXPECT_EQ(c.fieldMode, 0);
    EXPECT_EQ(c.cursorColumn, 1);
    EXPECT_EQ(CSRCNTRL(c, "1F", field, 5), '3');
}

TEST(TextUtilities, Parse1Fields) {
    std::vector<std::string> f;
    // The arguments are the text, the length scanned, the fields wanted and their width.
    EXPECT_EQ(PARSE1("N,S,E,W", 78, 4, 1, f), '0');
    EXPECT_EQ(f, (std::vector<std::string>{"N", "S", "E", "W"}));
    EXPECT_EQ(PARSE1(" A , B,C ,D", 78, 4, 3, f), '0');  // blanks before a field are skipped
    // Each field is padded with blanks to the width of 3.
    EXPECT_EQ(f, (std::vector<std::string>{"A  ", "B  ", "C  ", "D  "}));
    // Going by the cases below, a fifth field answers '3' and a field wider than 1 answers '1'
    // with its first character kept. Too few fields answers '2', a wide field with too few answers
    // '4', and a wide field with too many answers '5'.
    EXPECT_EQ(PARSE1("N,S,E,W,X", 78, 4, 1, f), '3');
    EXPECT_EQ(PARSE1("N,SO,E,W", 78, 4, 1, f), '1');
    EXPECT_EQ(f[1], "S");
    EXPECT_EQ(PARSE1("N,S,E", 78, 4, 1, f), '2');
    EXPECT_EQ(PARSE1("NN,S", 78, 4, 1, f), '4');
    EXPECT_EQ(PARSE1("NN,S,E,W,X", 78, 4, 1, f), '5');
    EXPECT_EQ(PARSE1("N,S,E,W,X", 7, 4, 1, f), '0');  // only the given length is scanned
    EXPECT_EQ(PARSE1("   ", 3, 1, 4, f), '0');        // one empty field
}

TEST(TextUtilities, Substr) {
    std::string t = "ab  cd";
    int start = 0, end = 0;
    // The text is upper-cased in place, and start and end come back as the 1-based columns of the
    // first blank-free token, 1 and 2 here.
    EXPECT_EQ(SUBSTR(t, start, end), 0);
    EXPECT_EQ(t, "AB  CD");
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 2);
    start = end + 1;
    // Searching from column 3 finds the last token at columns 5 and 6, and the answer is 1.
    EXPECT_EQ(SUBSTR(t, start, end), 1);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 6);
    std::string blank = "    ";
    start = 1;
    end = 42;
    // An all-blank text answers 2 and leaves end as it was.
    EXPECT_EQ(SUBSTR(blank, start, end), 2);
    EXPECT_EQ(end, 42);
}

TEST(TextUtilities, UpperCaseAndNumberText) {
    std::string t = "ab-cé{z";
    // The count is how many characters to convert, so 0 changes nothing; with the whole length,
    // only a to z change, while é and { stay.
    UPRCS1(t, 0);
    EXPECT_EQ(t, "ab-cé{z");
    UPRCS1(t, int(t.size()));
    EXPECT_EQ(t, "AB-Cé{Z");
    // The number is right-justified in four columns, and 0 gives four blanks. A value needing more
    // than four columns keeps its last four characters, so 12345 gives "2345" and -1234 loses its
    // sign.
    EXPECT_EQ(IN2CHR(-12), " -12");
    EXPECT_EQ(IN2CHR(0), "    ");
    EXPECT_EQ(IN2CHR(7), "   7");
    EXPECT_EQ(IN2CHR(12345), "2345");
    EXPECT_EQ(IN2CHR(-1234), "1234");
    // The file name loses its leading blanks and is padded to 21 columns, the routine name to 9,
    // and the line number is zero-filled to four digits, 34 columns in all. A negative line leaves
    // the number out.
    EXPECT_EQ(RDERR("GETMSG", "  DATA\\MESSAGES.FTN", 29),
              core::fmtA("DATA\\MESSAGES.FTN    GETMSG   0029", 34));
    EXPECT_EQ(RDERR("GETMSG", "F", -1), core::fmtA("F                    GETMSG", 34));
}

class In2rl : public CommandTest {
  protected:
    void SetUp() override { CommandTest::SetUp(); }
    char read(std::string text, int n) {
        // Every slot is reset to -1 first, so a slot the read never wrote still shows -1.
        values = {-1, -1, -1, -1};
        return IN2RL(text, n, values.data());
    }
    std::array<float, 4> values{};
};

TEST_F(In2rl, PlainNumbers) {
    // Exactly n numbers are wanted: too few, too many, a bad character or an empty text all answer
    // '1'.
    EXPECT_EQ(read("40 100.5 25", 3), '0');
    EXPECT_EQ(values, (std::array<float, 4>{40, 100.5, 25, -1}));
    EXPECT_EQ(read("40 100", 3), '1');
    EXPECT_EQ(read("40 100 25 3", 3), '1');
    EXPECT_EQ(read("40 1x0", 2), '1');
    EXPECT_EQ(read("", 2), '1');
}

TEST_F(In2rl, DegreeTextsInAnyOrder) {
    // Numbers with N or S go first, then those with E or W, then plain numbers, whatever order
    // they were typed in.
    EXPECT_EQ(read("45n 100w 20", 3), '0');
    EXPECT_EQ(values, (std::array<float, 4>{45, 100, 20, -1}));
    EXPECT_EQ(read("20 100W 45N", 3), '0');
    EXPECT_EQ(values, (std::array<float, 4>{45, 100, 20, -1}));
    EXPECT_EQ(read("30S 60E 40N 80W", 4), '0');
    // S and E make the value negative; two pairs fill all four slots as latitude, longitude,
    // latitude, longitude.
    EXPECT_EQ(values, (std::array<float, 4>{-30, -60, 40, 80}));
    // A lettered value without its partner, two values of the same kind, or a letter with no
    // number answers '1'.
    EXPECT_EQ(read("45N 20", 2), '1');
    EXPECT_EQ(read("45N 46N", 2), '1');
    EXPECT_EQ(read("N 100W", 2), '1');
    EXPECT_EQ(read("45N", 1), '1');
}

TEST_F(CommandTest, KeyCodes) {
    struct Case {
        std::vector<int> raw;
        int mode;
        const char* code;
    };
    for (const auto& c : std::vector<Case>{{{27}, 0, "4F"},
                                           {{0, 62}, 0, "4F"},
                                           {{0, 59}, 0, "1F"},
                                           {{0, 68}, 0, "0F"},
                                           {{0, 93}, 0, "0S"},
                                           {{0, 15}, 0, "BT"},
                                           {{224, 133}, 0, "BF"},
                                           {{224, 134}, 0, "CF"},
                                           {{224, 75}, 0, "LA"},
                                           {{0, 30}, 0, "AA"},
                                           {{0, 44}, 0, "AZ"},
                                           {{13}, 0, "RE"},
                                           {{8}, 0, "BS"},
                                           {{9}, 0, "TB"},
                                           {{'a'}, 0, "A "},
                                           {{'a'}, 1, "a "},
                                           {{0, 70, 'x'}, 0, "X "},  // no code: a beep and the next key
                                           {{0, 2, 0, 94, 0, 72}, 0, "UA"},
                                           {{}, 0, "RE"}}) {  // nobody at the keyboard
        // After each case the queue must be empty, so one call reads every key of its sequence,
        // extended-key prefixes and skipped keys included.
        keys.assign(c.raw.begin(), c.raw.end());
        // Mode 1 keeps the lower-case letter, while mode 0 upper-cases it.
        EXPECT_EQ(GETCHAR(c.mode), c.code) << c.code;
        EXPECT_TRUE(keys.empty()) << c.code;
    }
}

TEST_F(CommandTest, CommandBarReply) {
    int st = -1;
    // The queued Stop and Other events come before the reply, and their texts are not returned.
    bar.push_back({platform::BarEvent::Stop, "ignored"});
    bar.push_back({platform::BarEvent::Other, "ignored"});
    goWith("reply text");
    // The reply is padded with blanks to 80 columns and the status set to 0.
    EXPECT_EQ(GETCOMMAND(st), core::fmtA("reply text", 80));
    EXPECT_EQ(st, 0);
    goWith("");
    // An empty reply and a missing answer both give 80 blanks, and the missing answer also leaves
    // the log line checked below.
    EXPECT_EQ(GETCOMMAND(st), std::string(80, ' '));
    EXPECT_EQ(GETCOMMAND(st), std::string(80, ' '));  // nobody answers
    EXPECT_TRUE(logged("COMMAND BAR (GetCommand): no one to answer, default taken"));
}

TEST_F(CommandTest, ShellCommandsAndPrograms) {
    // The shell's exit status is returned; a nonzero status is also logged as an error box.
    EXPECT_EQ(CR_SYSTM("exit 3   "), 3);
    EXPECT_TRUE(logged("MESSAGE BOX (Error): ERROR RETURN FROM SYSTEM IER=   3"));
    EXPECT_EQ(CR_SYSTM("test -d DATA"), 0);  // runs in the installation folder

    // Arguments of a program are passed as they are: nothing in them is run.
    auto r = platform::runProgram("/bin/echo", {"$(touch pwned); touch pwned2"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "$(touch pwned); touch pwned2\n");
    EXPECT_FALSE(std::filesystem::exists(scratchDir() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(scratchDir() / "pwned2"));

    // A program that cannot be started gives -1 and the same logged error.
    EXPECT_EQ(CR_PROGRAM("/nonexistent/program", {}), -1);
    EXPECT_TRUE(logged("ERROR RETURN FROM SYSTEM IER=  -1"));
    // A program that waits for input gets none and ends.
    EXPECT_EQ(platform::runProgram("/bin/cat", {}).exitCode, 0);
}

TEST(Names, PlainNamesStayInTheirFolder) {
    // Blanks inside a name, a leading "..", or digits and punctuation alone still make a plain
    // name.
    for (const char* n : {"WORLD", "WRLD1", "!!!!", "A B", "..X", "0000"})
        EXPECT_TRUE(platform::isPlainName(n)) << n;
    // Empty or blank names, "." and "..", even with blanks around them, and any slash, backslash
    // or drive colon are refused.
    for (const char* n : {"", "   ", ".", "..", " .. ", "../X", "..\\X", "A/B", "C:X", "\\X"})
        EXPECT_FALSE(platform::isPlainName(n)) << n;
}

}  // namespace
}  // namespace kest::test
