// The main loop's passes: typed lines and exit words, the panel words, the
// overlay toggle, the command history, STOP, the settings read before every
// message, the close request; and the keystroke reader.
#include "app/all_state.h"
#include "app_fixture.h"
#include "command/state.h"
#include "command/status_bar.h"
#include "common/platform_fakes.h"
#include "graphics/state.h"
#include "messages/keyboard.h"
#include "settings/state.h"

namespace kest::test {
namespace {

class MainLoopTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        file.FileOpenFlag = -1;  // a grid file is seen as open
        ASSERT_EQ(start({}), kEnterMainLoop);
    }
    void type(const std::string& text) {
        window.field = text;
        loop.commandBarGo(text);
    }
    void setSettingsLine(int n, const std::string& text) {
        std::vector<std::string> lines;
        ASSERT_TRUE(core::readLines(scratchDir() / "USER/KESTCFG.DAT", lines));
        lines[size_t(n - 1)] = text;
        ASSERT_TRUE(core::writeLinesAtomic(scratchDir() / "USER/KESTCFG.DAT", lines));
    }
};

TEST_F(MainLoopTest, ATypedLineReachesTheCommandProcessorUpperCased) {
    type("hght 500");
    EXPECT_EQ(received, std::vector<std::string>{"HGHT  500"});
    EXPECT_EQ(window.field, "");  // the field is cleared
    EXPECT_EQ(appState().PreviousCommandLine, core::fmtA(" HGHT 500", 90));
    EXPECT_FALSE(appState().ended);
    // The command processor's end: the prompt, the status bar, the picture.
    EXPECT_EQ(core::trimRight(window.rows.at(0)), "INPUT 4 CHARACTER COMMANDS AND DELIMITERS OR EXIT");
    EXPECT_EQ(window.status.rfind("LEVEL= 500", 0), 0u) << window.status;
    EXPECT_NE(app::workPicture("DA1.BMP"), nullptr);
}

TEST_F(MainLoopTest, ExitWordsEndTheProgram) {
    struct Case {
        const char* typed;
        bool ends;
    };
    const Case cases[] = {{"exit", true}, {"   Q", true}, {"EXITS", true}, {"x", true},
                          {"quit", true}, {"Stop", true}, {"E", true},     {"end", true},
                          {"  S", false}, {"XX", false},  {"EXAM", false}, {"QQ", false}};
    for (const Case& c : cases) {
        app::resetGlobals();
        SetUp();
        received.clear();
        type(c.typed);
        EXPECT_EQ(appState().ended, c.ends) << c.typed;
        if (c.ends) {
            EXPECT_EQ(appState().exitStatus, kExitDone);
            EXPECT_EQ(window.endedWith, std::optional<int>(kExitDone));
            EXPECT_TRUE(received.empty()) << c.typed;
            EXPECT_EQ(logLines().back(), "KESTOVARN ENDING WITH STATUS 0 - GOODBYE");
            EXPECT_FALSE(exists("DA1.BMP"));
            EXPECT_EQ(app::workPicture("DA1.BMP"), nullptr);
        }
        window.endedWith.reset();
    }
}

TEST_F(MainLoopTest, OverlayToggleAppendsTheAmpersandToTheNextTypedLineOnly) {
    commandState().OverlayToggle = true;
    type("HGHT TEMP");
    type("HGHT TEMP");
    // The first line ends in "&" (drawn over the previous display).
    EXPECT_EQ(received, (std::vector<std::string>{"HGHT TEMP&", "HGHT TEMP"}));
    EXPECT_FALSE(commandState().OverlayToggle);
}

// The toggle holds while its line runs (the trajectory word reads it there)
// and is cleared when the line is done.
TEST_F(MainLoopTest, OverlayToggleHoldsWhileItsLineRuns) {
    std::vector<bool> duringLine;
    onSet = [&](const std::string&) {
        duringLine.push_back(commandState().OverlayToggle);
        return 0;
    };
    commandState().OverlayToggle = true;
    type("HGHT TEMP");
    type("HGHT TEMP");
    EXPECT_EQ(duringLine, (std::vector<bool>{true, false}));
    EXPECT_FALSE(commandState().OverlayToggle);
}

TEST_F(MainLoopTest, CommandHistoryRecallsTheLinesOneByOne) {
    for (int i = 0; i < 3; ++i) loop.commandBarHistory();
    EXPECT_EQ(commandState().processor.HistoryRecallCounter, 3);
    EXPECT_EQ(window.field, "");  // blank lines right after a start

    type("TEMP");
    type("HGHT");
    EXPECT_EQ(commandState().processor.HistoryRecallCounter, 0);
    loop.commandBarHistory();
    EXPECT_EQ(window.field, "HGHT");
    loop.commandBarHistory();
    EXPECT_EQ(window.field, "TEMP");
    // Past the last line of the file, the last line again.
    for (int i = 0; i < 30; ++i) loop.commandBarHistory();
    std::vector<std::string> lines;
    ASSERT_TRUE(core::readLines(scratchDir() / "CMDS.LST", lines));
    EXPECT_EQ(window.field, core::trimRight(core::fmtA(lines.back(), 80)));
}

TEST_F(MainLoopTest, StopClearsTheFieldAndRunsNothing) {
    window.field = "HGHT";
    loop.commandBarStop();
    EXPECT_EQ(window.field, "");
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(appState().ended);
}

TEST_F(MainLoopTest, PanelWordsSwitchTheLayoutAndGoOnToTheCommandProcessor) {
    type("4PNL");
    EXPECT_TRUE(graphicsState().FourPanelFlag);
    ASSERT_EQ(window.surfaces.size(), 4u);
    const std::vector<DrawSurface*> four = window.surfaces;
    type("4pnl");  // shown already: nothing is rebuilt
    EXPECT_EQ(window.surfaces, four);
    type("1PNL");
    EXPECT_FALSE(graphicsState().FourPanelFlag);
    EXPECT_EQ(window.surfaces.size(), 1u);
    EXPECT_EQ(window.animationAt, std::make_pair(1000, 0));
    EXPECT_EQ(received, (std::vector<std::string>{"4PNL", "4PNL", "1PNL"}));
}

TEST_F(MainLoopTest, SettingsAreReadAgainBeforeEveryMessage) {
    EXPECT_EQ(settingsState().colourTable.MapBackgroundColour, 0xFFFFFF);
    setSettingsLine(41, "  10  20  30");
    loop.commandBarStop();
    EXPECT_EQ(settingsState().colourTable.MapBackgroundColour, 10 + 256 * 20 + 65536 * 30);

    // A line that holds no numbers takes the colour of a fresh installation
    // (white, not black), and the program goes on.
    setSettingsLine(41, "white as snow");
    loop.commandBarStop();
    EXPECT_EQ(settingsState().colourTable.MapBackgroundColour, 0xFFFFFF);
    EXPECT_FALSE(appState().ended);

    // A settings file that disappears ends the program at the next message.
    std::filesystem::remove(scratchDir() / "USER/KESTCFG.DAT");
    loop.commandBarStop();
    EXPECT_TRUE(appState().ended);
    EXPECT_EQ(appState().exitStatus, kExitStartFailed);
    EXPECT_EQ(window.endedWith, std::optional<int>(kExitStartFailed));
    EXPECT_TRUE(logged("Unable to open KESTCFG.DAT file\n"));
    EXPECT_EQ(logLines().back(), "KESTOVARN ENDING WITH STATUS 1 - GOODBYE");
    // Nothing is handled after the end.
    type("HGHT");
    EXPECT_TRUE(received.empty());
}

TEST_F(MainLoopTest, ACloseRequestTakesTheShutdownPath) {
    writeText("TSCTN.OUT", "section");
    loop.closeRequested();
    EXPECT_TRUE(appState().ended);
    EXPECT_EQ(window.endedWith, std::optional<int>(kExitDone));
    EXPECT_FALSE(exists("TSCTN.OUT"));
    EXPECT_FALSE(exists("DA1.BMP"));
    EXPECT_EQ(app::workPicture("DA1.BMP"), nullptr);
    EXPECT_EQ(logLines().back(), "KESTOVARN ENDING WITH STATUS 0 - GOODBYE");
}

TEST_F(MainLoopTest, TheProgramWaitsOnTheWindowOnlyWhileAPersonCanAnswer) {
    clearPlatformFakes();  // the program's own bindings
    ASSERT_NE(dynamic_cast<WindowWaits*>(platform::userInput()), nullptr);
    ASSERT_NE(dynamic_cast<WindowWaits*>(&platform::timeSource()), nullptr);
    // A run without a display: every wait takes its default at once and the
    // window is never asked.
    EXPECT_EQ(platform::nextCommandBarMessage("test bar"), std::nullopt);
    EXPECT_EQ(platform::readRawKeyChar("test key"), 13);
    platform::sleepSeconds(30.0);
    EXPECT_EQ(window.waits, 0);
    EXPECT_TRUE(logged("COMMAND BAR (test bar): no one to answer, default taken"));
    EXPECT_TRUE(logged("KEY (test key): no one to answer, Enter taken"));
    // The clock is the platform's.
    const platform::ClockTime t = platform::wallClock();
    EXPECT_TRUE(t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60) << t.hour << ":" << t.minute;
}

TEST_F(AppTest, KeystrokesTellCharactersFromExtendedKeys) {
    std::deque<int> keys{'A', 224, 72, 0, 59};
    kest::test::fakeKeys([&]() -> std::optional<int> {
        if (keys.empty()) return std::nullopt;
        const int k = keys.front();
        keys.pop_front();
        return k;
    });
    int code = -1, extended = -1;
    DIRIKEYS(code, extended);
    EXPECT_EQ(code, 65);
    EXPECT_EQ(extended, 0);
    DIRIKEYS(code, extended);
    EXPECT_EQ(code, 72);
    EXPECT_EQ(extended, 1);
    DIRIKEYS(code, extended);
    EXPECT_EQ(code, 59);
    EXPECT_EQ(extended, 1);
    // Nobody to press a key: Enter.
    DIRIKEYS(code, extended);
    EXPECT_EQ(code, 13);
    EXPECT_EQ(extended, 0);
}

}  // namespace
}  // namespace kest::test
