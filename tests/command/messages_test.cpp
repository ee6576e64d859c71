// Numbered messages, the message rows, the specification line, and what a
// missing or short message file does.
#include "command_fixture.h"
#include "maps/state.h"

#include "app/state.h"
#include "command/spec_line.h"
#include "command/state.h"
#include "griddata/state.h"
#include "messages/message_file.h"
#include "messages/message_rows.h"
#include "messages/state.h"
#include "output/date_texts.h"

namespace kest::test {
namespace {

using Messages = CommandTest;

TEST_F(Messages, NumberedMessagesFromTheShippedFile) {
    EXPECT_EQ(GETMSG(127), core::fmtA("N,S,E,W", 77));
    EXPECT_EQ(GETMSG(20, 10), "LEVEL=,LAY");
    EXPECT_EQ(GETMSG(230, 90), core::fmtA("M,X,T", 90));  // at most 77 characters are used
    EXPECT_EQ(GETMSG(0), std::string(77, ' '));
    EXPECT_TRUE(messagesState().messageFile.open);
    GETMSG(999);
    EXPECT_FALSE(messagesState().messageFile.open);
    EXPECT_EQ(core::trimRight(GETMSG(251)), "PRESS ANY KEY TO CONTINUE");  // opened again
}

TEST_F(Messages, RowsHoldAtMost78Characters) {
    const std::string longText(100, 'x');
    WTQAVLN(0, longText);  // row 0 draws on row 1
    EXPECT_EQ(row(1), std::string(78, 'x'));
    WTQAVLN(4, "  FOUR   ");
    EXPECT_EQ(row(4), "  FOUR");

    // Row 2 is cleared together with row 1.
    WTQAVLN(2, "TWO");
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "TWO");

    BLQAVLN(0);
    EXPECT_EQ(messagesState().messageArea.messageLineCounter, 1);
    BLQAVLN(4);
    EXPECT_EQ(messagesState().messageArea.messageLineCounter, 5);
}

TEST_F(Messages, MessageWithValue) {
    WTQAVMSG("ALPHA", "7", 0, 0);  // row 0 draws on row 1
    EXPECT_EQ(row(1), "ALPHA 7");
    WTQAVMSG("BETA", "   ", 1, 0);  // row 1 draws on row 2; a blank value adds nothing
    EXPECT_EQ(row(2), "BETA");
    WTQAVMSG("GAMMA", "", -1, 0);
    EXPECT_EQ(row(1), "GAMMA");
    // 76 characters and a value: only the value's first character fits.
    WTQAVMSG(std::string(76, 'y'), "XYZ", 3, 0);
    EXPECT_EQ(row(4), std::string(76, 'y') + " X");
}

TEST_F(Messages, MessageModesWaitOrAskForAKey) {
    WTQAVMSG("WAITING", "", 2, 1);
    EXPECT_DOUBLE_EQ(slept, 3.0);

    keys = {'a'};
    WTQAVMSG("ASKING", "", 2, 2);
    EXPECT_EQ(row(3), "ASKING");
    EXPECT_EQ(row(1), "PRESS ANY KEY TO CONTINUE");
    EXPECT_TRUE(keys.empty());  // the key was read

    WTQAVMSG("NOBODY", "", 2, 3);  // no key to read: answered at once
    EXPECT_TRUE(logged("KEY (key): no one to answer, Enter taken"));

    WTQAVMSG("SHORT", "", 4, 4);
    EXPECT_EQ(row(5), "SHORT - PRESS ANY KEY TO CONTINUE");
    slept = 0;
    WTQAVMSG(std::string(60, 'z'), "", 4, 4);  // no room for the prompt: a wait instead
    EXPECT_EQ(row(5), std::string(60, 'z'));
    EXPECT_DOUBLE_EQ(slept, 3.0);
}

TEST_F(Messages, WrtmsgShowsTheMessageAndTheAppendedText) {
    // The prompt asks for Enter: the keys before it are passed over, the
    // ones after it are left for later.
    keys = {'a', 0, 72, 13, 'b'};
    WRTMSG(3, 2, 12, 1, 1, "TEMP MGRDLST   29", 17);
    EXPECT_EQ(row(3), "ERROR OPENING WORK FILE: TEMP MGRDLST   29");
    EXPECT_EQ(row(4), "PRESS [Enter] TO CONTINUE");
    EXPECT_EQ(keys, std::deque<int>{'b'});
    keys.clear();
    keys = {'c'};
    WRTMSG(6, 0, 12, 0, 0, "SAVLVTM READ/OPEN ERROR", 23);  // message 0: the text alone
    EXPECT_EQ(row(6), "SAVLVTM READ/OPEN ERROR");
    EXPECT_EQ(keys, std::deque<int>{'c'});  // no wait asked for
    EXPECT_FALSE(messagesState().messageFile.open);
}

TEST_F(Messages, SpecificationLineForAFieldSelection) {
    auto& sel = griddataState().fieldSelection;
    sel.CurrentLevelCode = Word(" 500");
    sel.LayerLevels = {Word("1000"), Word(" 500")};
    sel.ForecastHour = 24;
    sel.HourPair = {12, 24};
    // The date is that of the open file's run, as the label lines read it.
    griddataState().flags.FileOpenFlag = -1;
    auto& cf = griddataState().currentGridFile;
    cf.runYear = 1987;
    cf.runMonth = 1;
    cf.runDay = 2;
    WTSPECLN();
    const std::string expected =
        "LEVEL= 500 LAYER=1000/ 500 FHR= 24 FHRS= 12/ 24 MODEL=GFS   2 JAN 1987 M/1 SAMPLE.QAV";
    EXPECT_EQ(commandState().SpecificationLine, core::fmtA(expected, 100));
    EXPECT_EQ(commandState().statusBarField1, core::fmtA(expected, 100));

    // Held while a forecast-file word runs inside a longer set.
    sel.ForecastHour = 36;
    commandState().StatusLineHold = 1;
    WTSPECLN();
    EXPECT_EQ(commandState().statusBarField1, core::fmtA(expected, 100));

    // A cross section at thinning step 16.
    commandState().StatusLineHold = 0;
    griddataState().retrievalWindow.step = 16;
    mapsState().sectionAndDisplayState.CrossSectionMode = 9;
    WTSPECLN();
    EXPECT_NE(commandState().statusBarField1.find("FHR= 36"), std::string::npos);
    EXPECT_NE(commandState().statusBarField1.find("1987 X/A SAMPLE.QAV"), std::string::npos);
}

TEST_F(Messages, SpecificationLineBeforeAnyFileShowsNoDate) {
    file = GridFileView{};
    WTSPECLN();
    EXPECT_EQ(core::trimRight(commandState().SpecificationLine),
              "LEVEL=     LAYER=    /     FHR=  0 FHRS=  0/  0 MODEL= M/1");
}

TEST_F(Messages, MissingMessageFileIsReportedNotFatal) {
    std::filesystem::remove(scratchDir() / "DATA/MESSAGES.FTN");
    commandState().statusBarField1 = "previous";
    EXPECT_EQ(GETMSG(20), std::string(77, ' '));
    EXPECT_TRUE(logged("Message file DATA\\MESSAGES.FTN cannot be opened"));
    EXPECT_EQ(row(3), "Message file DATA\\MESSAGES.FTN cannot be opened");

    WTSPECLN();
    EXPECT_EQ(commandState().statusBarField1, "previous");  // the status bar keeps its text
    EXPECT_TRUE(logged("MSG 3: Message file /DATA/MESSAGES.FTN is in error"));

    // A whole command line runs through without waiting for anyone.
    EXPECT_EQ(run("HGHT"), 0);
    EXPECT_EQ(sets(), (std::vector<std::string>{"HGHT"}));
    EXPECT_EQ(row(1), kPrompt);
}

TEST_F(Messages, ShortMessageFileIsReportedNotFatal) {
    writeText("DATA/MESSAGES.FTN", "ONE\nTWO\n");
    EXPECT_EQ(GETMSG(2), core::fmtA("TWO", 77));
    EXPECT_EQ(GETMSG(20), std::string(77, ' '));
    EXPECT_TRUE(logged("Message file DATA\\MESSAGES.FTN has no message 20"));
    WTSPECLN();
    EXPECT_TRUE(logged("MSG 3: Message file /DATA/MESSAGES.FTN is in error"));
    EXPECT_TRUE(logged("Message #= 325  Error=  -1"));
    EXPECT_EQ(FMTDAT(3, 0), std::string(40, ' '));  // no date words: the (blank) message 102
}

TEST_F(Messages, CountdownWait) {
    TWAIT(5);
    EXPECT_DOUBLE_EQ(slept, 5.0);
    for (int s = 5; s >= 1; --s)
        EXPECT_TRUE(
            logged("MSG 1:  PAUSING " + core::fmtI(s, 2) + " SECONDS ----- THE CURRENT TIME IS   9: 5: 7"))
            << s;
    const size_t before = core::logContents().size();
    TWAIT(-3);
    EXPECT_DOUBLE_EQ(slept, 8.0);
    EXPECT_EQ(core::logContents().size(), before);  // nothing shown
}

}  // namespace
}  // namespace kest::test
