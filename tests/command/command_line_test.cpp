// The command line processor: sets handed on last first, exit words, the
// journal and the history, prefixes, repeat times, macros and their pauses,
// ensembles, and the refusal to evaluate without a grid file.
#include "command_fixture.h"

#include "app/state.h"
#include "command/line_layout.h"
#include "command/state.h"
#include "messages/message_rows.h"

namespace kest::test {
namespace {

using Cmd = CommandTest;

std::vector<std::string> fileLines(const std::string& name) {
    std::vector<std::string> lines;
    core::readLines(scratchDir() / name, lines);
    return lines;
}

TEST_F(Cmd, SetsSplitAtAmpersandRunLastFirst) {
    EXPECT_EQ(run("HGHT&TEMP"), 0);
    EXPECT_EQ(sets(), (std::vector<std::string>{"TEMP", "HGHT&"}));

    evaluator.received.clear();
    run("hght/temp dwpt,850");  // typed "/" separates sets too
    EXPECT_EQ(sets(), (std::vector<std::string>{"TEMP DWPT  850", "HGHT&"}));
}

TEST_F(Cmd, AFailedSetStopsTheRestOfItsLine) {
    evaluator.answers = {11};
    EXPECT_EQ(run("UGRD&VGRD&TEMP"), 11);
    EXPECT_EQ(sets(), (std::vector<std::string>{"TEMP"}));
    // The next line starts with a one-second wait because this one failed.
    slept = 0;
    EXPECT_EQ(run("HGHT"), 0);
    EXPECT_DOUBLE_EQ(slept, 1.0);
}

TEST_F(Cmd, BlankLineDispatchesNothingAndPrompts) {
    EXPECT_EQ(run(""), 0);
    EXPECT_TRUE(sets().empty());
    EXPECT_EQ(row(1), kPrompt);
    EXPECT_EQ(core::fmtA(commandState().statusBarField1, 100).substr(0, 10), "LEVEL=    ");
}

TEST_F(Cmd, ExitWordsDoNothingAndAreNotJournalled) {
    for (const char* w : {"X", "E", "END", "EXIT", "S", "Q", "QUIT", "STOP", "quit", "   x"}) {
        EXPECT_EQ(run(w), 0) << w;
        EXPECT_EQ(row(1), kPrompt) << w;
    }
    EXPECT_TRUE(sets().empty());
    EXPECT_TRUE(fileLines("CMDS.OUT").empty());
    EXPECT_TRUE(core::trim(fileLines("CMDS.LST").at(0)).empty());
}

TEST_F(Cmd, JournalHoldsTheLineUpperCasedBeforeReformatting) {
    run("hght,500");
    run("TEMP 850&dwpt");
    EXPECT_EQ(fileLines("CMDS.OUT"),
              (std::vector<std::string>{core::fmtA("HGHT,500", 79), core::fmtA("TEMP 850&DWPT", 79)}));
    // The history holds the reformatted line.
    EXPECT_EQ(core::trimRight(fileLines("CMDS.LST").at(0)), "TEMP  850&DWPT");
}

// Section set-ups typed with their end points reach the history as typed,
// not broken into four-character words.
TEST_F(Cmd, TypedSectionLinesKeepTheirNumbers) {
    for (const char* line :
         {"XSCT  40.00  125.00  40.00   70.00", "XSCI  45.00  100.50  30.25   85.00",
          "XSCH  45.00  100.50  30.25   85.00", "TSCI  40.00  100.00", "TSCH  40.00  100.00"}) {
        run(line);
        EXPECT_EQ(core::trimRight(fileLines("CMDS.LST").at(0)), line);
    }
}

TEST_F(Cmd, HistoryKeeps21LinesNewestFirstWithItsCopy) {
    EXPECT_EQ(fileLines("CMDS.LST").size(), 22u);
    for (int i = 1; i <= 22; ++i) run("L" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "Z");
    auto lst = fileLines("CMDS.LST");
    ASSERT_EQ(lst.size(), 21u);
    EXPECT_EQ(core::trimRight(lst[0]), "L22Z");
    EXPECT_EQ(core::trimRight(lst[20]), "L02Z");  // "L01Z" dropped
    auto cpy = fileLines("CMDS.CPY");
    ASSERT_EQ(cpy.size(), 21u);
    EXPECT_EQ(core::trimRight(cpy[0]), "L21Z");
    EXPECT_EQ(core::trimRight(cpy[20]), "L01Z");
}

TEST_F(Cmd, HistoryListingRecallAndShow) {
    for (const char* l : {"HGHT", "TEMP&DWPT", "UGRD"}) run(l);
    auto& got = evaluator.received;

    EXPECT_EQ(run("CMDS"), 1);
    EXPECT_EQ(row(5), " RPT1-UGRD");
    EXPECT_EQ(row(6), " RPT2-TEMP&DWPT");
    EXPECT_EQ(row(13), " RPT9-");
    EXPECT_EQ(row(14), " RPTA-");
    EXPECT_EQ(row(25), " RPTL-");

    got.clear();
    EXPECT_EQ(run("RPT2"), 0);  // runs "TEMP&DWPT" again
    EXPECT_EQ(sets(), (std::vector<std::string>{"DWPT", "TEMP&"}));
    EXPECT_EQ(core::trimRight(fileLines("CMDS.LST").at(0)), "UGRD");  // not added a second time

    got.clear();
    run("RPT3&");  // overlay the recalled display
    EXPECT_EQ(sets(), (std::vector<std::string>{"HGHT&"}));

    got.clear();
    EXPECT_EQ(run("CMD3"), 1);
    EXPECT_TRUE(sets().empty());
    EXPECT_EQ(row(1), kPrompt);
    EXPECT_TRUE(logged("MSG 1:   RPT3-HGHT"));

    // A number outside 1..21 is an ordinary line.
    got.clear();
    run("RPTM");
    EXPECT_EQ(sets(), (std::vector<std::string>{"RPTM"}));
    EXPECT_EQ(core::trimRight(fileLines("CMDS.LST").at(0)), "RPTM");
}

TEST_F(Cmd, PrefixesRunTheLastMacroAtAnotherHour) {
    writeText("MACROS/WIND.CMD", "UGRD VGRD\n");
    writeText("MACROS/!!!!.CMD", "PMSL\n");
    auto& fh = griddataState().fieldSelection.ForecastHour;

    run("<");  // the first line of a run: not a prefix
    EXPECT_EQ(sets(), (std::vector<std::string>{"   <"}));

    run("WIND.");
    EXPECT_EQ(commandState().processor.LastMacroWord, Word("WIND"));
    EXPECT_EQ(fh, 0);
    run("<");  // 0 - 12 is before BEGT: wraps to ENDT
    EXPECT_EQ(fh, 48);
    run(">");  // 48 + 12 is past ENDT: wraps to BEGT
    EXPECT_EQ(fh, 0);
    run(">");
    EXPECT_EQ(fh, 12);
    run("^");
    EXPECT_EQ(fh, 12);
    run(".");
    EXPECT_EQ(sets(), (std::vector<std::string>{"   <", "UGRD VGRD", "UGRD VGRD", "UGRD VGRD", "UGRD VGRD",
                                                "UGRD VGRD", "PMSL"}));
    EXPECT_EQ(commandState().processor.forecastHourCopy, 12);
}

TEST_F(Cmd, RepeatTimes) {
    auto& rt = commandState().processor.RepeatTimes;
    EXPECT_EQ(run("BEGT 6"), 0);
    EXPECT_EQ(rt, (std::array<int, 3>{6, 48, 12}));
    EXPECT_TRUE(logged("MSG 1: Repeat times (begin, end, delta):   6 48 12"));
    EXPECT_DOUBLE_EQ(slept, 3.0);

    goWith("24");
    run("ENDT");  // asks in the command bar
    EXPECT_TRUE(logged("MSG 1: Input repeat time parameter (END)                         or [Q] to quit->"));
    EXPECT_EQ(rt[1], 24);

    goWith("q");
    run("DELT");
    run("DELT X");
    run("DELT");  // nobody answers: unchanged
    EXPECT_EQ(rt, (std::array<int, 3>{6, 24, 12}));
    EXPECT_TRUE(sets().empty());
}

TEST_F(Cmd, MacroPausesBetweenLinesUntilStopped) {
    writeText("MACROS/SEQ.CMD", "HGHT\nTEMP\nDWPT\n");
    goWith("");
    goWith("");
    run("SEQ.");
    EXPECT_EQ(sets(), (std::vector<std::string>{"HGHT", "TEMP", "DWPT"}));
    EXPECT_EQ(barRequests, 2);  // after the first two lines, not after the last
    EXPECT_TRUE(logged("MSG 1: PRESS [Enter] OR CLICK [GO] TO CONTINUE -OR- CLICK [STOP] TO STOP SEQUENCE"));

    evaluator.received.clear();
    bar.push_back({platform::BarEvent::Expose, ""});
    bar.push_back({platform::BarEvent::Stop, ""});
    run("SEQ CMD");
    EXPECT_EQ(sets(), (std::vector<std::string>{"HGHT"}));
    EXPECT_EQ(row(1), kPrompt);
}

TEST_F(Cmd, TheStatusLineFollowsEachLineOfASequenceWhileItWaits) {
    // Each line's set chooses its hour, as "F024" would.
    EvaluatorFunction hours([](CommandSet& set, const CommandLineWords&, std::vector<float>&, int, int,
                               EnsembleAccumulators&, int) {
        griddataState().fieldSelection.ForecastHour = int16_t(std::stoi(set.words[0].str().substr(1)));
        return 0;
    });
    std::vector<std::string> shown;
    kest::test::fakeCommandBar([&]() -> std::optional<platform::BarMessage> {
        shown.push_back(commandState().SpecificationLine);
        return platform::BarMessage{platform::BarEvent::Go, ""};
    });
    writeText("MACROS/HRS.CMD", "H024\nH048\nH072\n");
    run("HRS.");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("FHR= 24"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("FHR= 48"), std::string::npos) << shown[1];
}

TEST_F(Cmd, LoopMacroRunsWithoutPausesAndOverlaysWithColon) {
    writeText("MACROS/LPS.CMD", "LOOP\nHGHT\nTEMP\nENDL\nDWPT\nUGRD\n");
    run("LPS:");
    // The marker lines are not run; with ":" every line overlays the last.
    EXPECT_EQ(sets(), (std::vector<std::string>{"HGHT&", "TEMP&", "DWPT&", "UGRD&"}));
    EXPECT_EQ(barRequests, 2);  // after ENDL and after DWPT

    writeText("MACROS/STPS.CMD", "STOP LOOP\nHGHT\nSTOP COMMAND\nTEMP\n");
    evaluator.received.clear();
    run("STPS.");
    EXPECT_EQ(sets(), (std::vector<std::string>{"HGHT"}));
}

TEST_F(Cmd, LongMacroRunsToItsLastLine) {
    // 10,001 lines: "LOOP", 9,999 height lines and a last line of its own.
    std::string text = "LOOP\n";
    for (int k = 0; k < 9999; ++k) text += "HGHT\n";
    text += "TEMP 850\n";
    writeText("MACROS/LONG.CMD", text);
    run("LONG.");
    ASSERT_EQ(sets().size(), 10000u);
    EXPECT_EQ(sets().back(), "TEMP  850");
    EXPECT_EQ(row(1), kPrompt);
}

TEST_F(Cmd, MacroEndsAtExitWordOrOpenAndGoesOnAfterAFailure) {
    writeText("MACROS/ENDS.CMD", "HGHT\nX\nTEMP\n");
    run("ENDS.");
    EXPECT_EQ(sets(), (std::vector<std::string>{"HGHT"}));
    EXPECT_EQ(row(1), kPrompt);

    writeText("MACROS/OPNS.CMD", "HGHT\nOPEN OTHER.QAV\nTEMP\n");
    evaluator.received.clear();
    run("OPNS.");
    EXPECT_EQ(sets(), (std::vector<std::string>{"HGHT"}));

    writeText("MACROS/FAIL.CMD", "HGHT\nTEMP\n");
    evaluator.received.clear();
    evaluator.answers = {11};
    slept = 0;
    EXPECT_EQ(run("FAIL."), 0);
    EXPECT_EQ(sets(), (std::vector<std::string>{"HGHT", "TEMP"}));
    EXPECT_DOUBLE_EQ(slept, 3.0);  // the wait after the failed line
}

TEST_F(Cmd, MissingMacroGivesStatus10) {
    EXPECT_EQ(run("NONE."), 10);
    EXPECT_TRUE(sets().empty());
    EXPECT_EQ(row(1), kPrompt);
    EXPECT_TRUE(logged(" OPENING COMMAND FILE MACROS\\NONE.CMD"));
    // The log and the message row name the file looked for.
    EXPECT_NE(core::logContents().find(" MACRO FILE MACROS\\NONE.CMD NOT FOUND ("), std::string::npos);
    EXPECT_EQ(core::trimRight(row(2)), " MACRO FILE MACROS\\NONE.CMD NOT FOUND");
    // A macro word that would leave the macro folder is not looked for.
    writeText("X.CMD", "HGHT\n");
    EXPECT_EQ(run("..\\X."), 10);
    EXPECT_TRUE(sets().empty());
    // A line beginning with "." runs the macro "!!!!", which says so.
    EXPECT_EQ(core::trimRight(row(2)),
              " NO MACRO NAMED: A LINE STARTING WITH . RUNS MACROS\\!!!!.CMD (WRITE S500.)");
}

TEST_F(Cmd, AnimationMacroGoesToThePlayer) {
    RecordingAnimations animations;
    writeText("MACROS/ANI.CMD", "ANIM\nHGHT\n");
    run("ANI.");
    ASSERT_EQ(animations.calls.size(), 1u);
    const auto& c = animations.calls[0];
    EXPECT_EQ(c.kind, 1);
    EXPECT_EQ(c.macroModeFlag, 1);
    EXPECT_EQ(c.lineRepeatCount, 9999);
    EXPECT_EQ(c.macroFile, "ANI.CMD");
    EXPECT_EQ(c.memberGridSize, 6u);
    EXPECT_TRUE(sets().empty());
}

TEST_F(Cmd, NothingRunsBeforeAGridFileIsOpen) {
    file.FileOpenFlag = 0;
    EXPECT_EQ(run("HGHT"), 0);
    EXPECT_TRUE(sets().empty());
    // The message stays on the rows; no box takes the next keystrokes.
    EXPECT_FALSE(logged("MESSAGE BOX (Error): Data File Must be Opened First"));
    EXPECT_EQ(core::trimRight(row(1)), " Data File Must be Opened First");
    EXPECT_NE(row(1), kPrompt);
}

TEST_F(Cmd, HelpAndTextWordsGoWholeToTheEvaluator) {
    run("TUTR");
    run("TXT1 hello, world");
    auto& got = evaluator.received;
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].words.size(), 16u);
    EXPECT_EQ(got[0].words[0], "TEXT");
    EXPECT_EQ(got[1].words[0], "TXT1");
    std::string text;
    for (size_t k = 0; k < 16; ++k) text += got[1].words[k] + got[1].delims[k];
    EXPECT_EQ(core::trimRight(text), "TXT1 hello, world");  // not reformatted
}

TEST_F(Cmd, EnsembleRunsOncePerFileAndReturnsToTheCurrentOne) {
    file.OpenFileCount = 3;
    file.CurrentFileNumber = 2;
    std::vector<int> reopened;
    files.onOpen = [&](bool newFile, int& x, int& y) {
        EXPECT_FALSE(newFile);
        reopened.push_back(file.CurrentFileNumber);
        x = 3;
        y = 2;
        return 0;
    };
    EXPECT_EQ(run("EAVG HGHT"), 0);
    EXPECT_EQ(sets().size(), 3u);
    EXPECT_EQ(reopened, (std::vector<int>{1, 2, 3, 2}));  // each member made current, then back
    EXPECT_EQ(file.CurrentFileNumber, 2);
    EXPECT_EQ(commandState().processor.EnsembleMode, 1);
}

// A member that cannot be opened again (moved away during a macro) was
// dropped in silence: the other files were counted in its place and the
// line ended well. The line fails, naming the member and the opener's
// reason, and the file current before stays current.
TEST_F(Cmd, AnEnsembleMemberThatCannotBeReopenedFailsTheLine) {
    file.OpenFileCount = 3;
    file.CurrentFileNumber = 1;
    files.onOpen = [&](bool, int& x, int& y) {
        x = 3;
        y = 2;
        if (file.CurrentFileNumber != 2) return 0;
        messages::sayError("ERROR OPENING FORECAST FILE", "M2.QAV", 1, 0);
        return 999;
    };
    EXPECT_NE(run("EAVG HGHT"), 0);
    EXPECT_EQ(sets().size(), 1u);  // the first member only, never the others twice
    ASSERT_FALSE(commandState().processor.failedSets.empty());
    EXPECT_EQ(commandState().processor.failedSets.back().reason,
              "ENSEMBLE MEMBER 2 NOT REOPENED: ERROR OPENING FORECAST FILE M2.QAV");
    EXPECT_EQ(file.CurrentFileNumber, 1);
}

TEST_F(Cmd, OverlayToggleIsClearedAtTheEnd) {
    commandState().OverlayToggle = true;
    run("HGHT&");
    EXPECT_FALSE(commandState().OverlayToggle);
    EXPECT_EQ(commandState().processor.line.delims[0], ' ');
}

}  // namespace
}  // namespace kest::test
