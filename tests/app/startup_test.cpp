// Start-up, the unattended run and the shutdown path: the log lines, the
// work files, the settings and the initial display specification, the exit
// statuses.
#include "app/all_state.h"
#include "app_fixture.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "messages/state.h"
#include "planview/state.h"
#include "platform/draw_surface.h"
#include "settings/state.h"

namespace kest::test {
namespace {

const char* const kWorkFiles[] = {"DA.BMP",    "DA1.BMP",  "DA2.BMP",  "DA3.BMP", "DA4.BMP",
                                  "PLAN.BMP",  "CROS.BMP", "TIME.BMP", "MAP.BMP", "TSCTN.OUT",
                                  "XSCTN.OUT", "fort.97",  "fort.98",  "fort.946"};

class Startup : public AppTest {};

TEST_F(Startup, UnattendedRunOpensTheFilesRunsTheMacroAndEnds) {
    // The evaluator draws and saves the picture as the real words would.
    int16_t overlayDuringMacro = 99;
    onSet = [&](const std::string& set) {
        overlayDuringMacro = graphicsState().plotState.OverlayColourIndex;
        if (set == "SAVS H500") platform::currentSurface()->save(scratchDir() / "H500.PNG");
        return 0;
    };
    const int status = start({"SAMPLE.QAV", "S500."}, /*display=*/false, /*withWindow=*/false);

    EXPECT_EQ(status, kExitDone);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "SAMPLE.QAV");
    EXPECT_TRUE(opened[0].automatic);  // the opener takes the name from AutoFileName
    EXPECT_EQ(received, (std::vector<std::string>{"HGHT  500", "SAVS H500"}));
    EXPECT_EQ(overlayDuringMacro, -1);
    EXPECT_TRUE(exists("H500.PNG"));

    const auto lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind(" KESTOVARN Version 3.0", 0), 0u);
    EXPECT_TRUE(logged("KESTOVARN IN AUTOMATIC MODE 2\n"));
    EXPECT_TRUE(logged("KESTOVARN AUTOFILE = SAMPLE.QAV\n"));
    EXPECT_TRUE(logged("KESTOVARN AUTOMACRO = S500.\n"));
    EXPECT_LT(core::logContents().find("AUTOFILE ="), core::logContents().find("AUTOMACRO ="));
    EXPECT_EQ(lines.back(), "KESTOVARN ENDING WITH STATUS 0 - GOODBYE");

    // The unattended part is over: the flag is clear, the loop never ran.
    EXPECT_FALSE(griddataState().openFileChoice.AutomaticModeFlag != 0);
    EXPECT_FALSE(appState().mainLoopRunning);
    for (const char* f : kWorkFiles) EXPECT_FALSE(exists(f)) << f;
}

// The drawing kernel is set up at start: the built-in line patterns, and the
// special-line table of DATA\spclpatntbl.dat (its own message and the
// built-in patterns alone when the table is missing or damaged).
TEST_F(Startup, DrawingKernelLoadsThePatternTablesAtStart) {
    // Line patterns 0 and 9 as the kernel documents them (dash units).
    const std::array<int32_t, 8> pattern0{-3, -3}, pattern9{15, -5, -5};
    // The shipped table, counted here: one entry a "TYPE" line.
    std::vector<std::string> shipped;
    ASSERT_TRUE(core::readLines(sourceDir() / "data/DATA/spclpatntbl.dat", shipped));
    size_t types = 0;
    for (const auto& l : shipped) types += l.rfind("TYPE", 0) == 0;
    ASSERT_GT(types, 0u);

    struct Case {
        const char* name;
        const char* content;  // nullptr: the shipped file; "": no file
        size_t entries;
        int32_t firstType, firstLength;
        const char* logLine;
    } cases[] = {
        {"shipped", nullptr, std::min<size_t>(types, 50), 9001, 1000000, nullptr},
        {"missing", "", 0, 0, 0, "DINIT - UNABLE TO OPEN spclpatntbl.dat"},
        {"cut short", "TYPE 7\n4 -2\n", 1, 7, 4, "DINIT - spclpatntbl.dat ENDS INSIDE TYPE 7"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(scratchDir() / "DATA/spclpatntbl.dat");
        if (!c.content)
            installShipped("DATA/spclpatntbl.dat");
        else if (*c.content)
            writeText("DATA/spclpatntbl.dat", c.content);
        start({}, /*display=*/false, /*withWindow=*/false);

        const auto& k = graphicsState().kernel;
        EXPECT_EQ(k.LinePatternTable[0], pattern0) << c.name;
        EXPECT_EQ(k.LinePatternTable[9], pattern9) << c.name;
        size_t entries = 0;
        for (const auto& e : k.SpecialLinePatternTable) entries += e.type != 0;
        EXPECT_EQ(entries, c.entries) << c.name;
        EXPECT_EQ(k.SpecialLinePatternTable[0].type, c.firstType) << c.name;
        EXPECT_EQ(k.SpecialLinePatternTable[0].lengths[0], c.firstLength) << c.name;
        if (c.logLine) {
            EXPECT_TRUE(logged(c.logLine)) << c.name;
        }
    }
}

TEST_F(Startup, WorkFilesOfAnEarlierRunAreGoneBeforeTheWindowOpensAndAtTheEnd) {
    for (const char* f : kWorkFiles) writeText(f, "left over");
    std::vector<std::string> presentAtWindow, presentDuringMacro;
    bool backingImageDuringMacro = false;
    auto present = [](std::vector<std::string>& out) {
        for (const char* f : kWorkFiles)
            if (exists(f)) out.push_back(f);
    };
    file.FileOpenFlag = -1;  // seen as open: the one-argument macro runs
    bool first = true;
    onSet = [&](const std::string&) {
        if (first) {
            present(presentDuringMacro);
            backingImageDuringMacro = app::workPicture("DA1.BMP") != nullptr;
        }
        first = false;
        return 0;
    };
    ProgramStart s;
    s.arguments = {"S500."};
    const int status = KESTOVARN(
        s,
        [&]() -> platform::ShellWindow* {
            present(presentAtWindow);
            return &window;
        },
        loop);

    EXPECT_EQ(status, kExitDone);
    EXPECT_TRUE(opened.empty());  // one argument: no grid file is opened
    EXPECT_EQ(presentAtWindow, (std::vector<std::string>{"fort.98", "fort.946"}));
    // While the macro runs: the blank panel's backing image (held in memory,
    // never written) and the scratch files that only the end removes.
    EXPECT_EQ(presentDuringMacro, (std::vector<std::string>{"fort.98", "fort.946"}));
    EXPECT_TRUE(backingImageDuringMacro);
    for (const char* f : kWorkFiles) EXPECT_FALSE(exists(f)) << f;
    EXPECT_EQ(app::workPicture("DA1.BMP"), nullptr);
    for (const char* f : {"MPFLTN.DAT", "CMDS.OUT", "GRIDRCTY.DAT", "GRIDGDS.DAT"})
        EXPECT_TRUE(exists(f)) << f;
    EXPECT_EQ(logLines().back(), "KESTOVARN ENDING WITH STATUS 0 - GOODBYE");
}

TEST_F(Startup, InteractiveStartPreparesTheStateAndThePrompt) {
    ASSERT_EQ(start({}), kEnterMainLoop);
    auto& app = appState();
    EXPECT_TRUE(app.mainLoopRunning);
    EXPECT_FALSE(griddataState().openFileChoice.AutomaticModeFlag != 0);
    EXPECT_EQ(windowsOpened, 1);
    EXPECT_EQ(window.layouts, std::vector<int>{1});
    EXPECT_EQ(window.surfaces.size(), 1u);
    EXPECT_EQ(platform::currentSurface(), window.surfaces[0]);
    EXPECT_EQ(row(2), " PLEASE OPEN GRIDDATA FILE BEFORE ISSUING COMMANDS");
    EXPECT_EQ(window.rows, messagesState().messageArea.rows);
    // Nothing has been requested: the status bar shows the empty template.
    EXPECT_EQ(window.status, " LEVEL=****  LAYER=****/****  FHR=***  FHRS=***/***  MODEL=****");

    // USER\INITGRID.SPC: " 500", layer 1000/500, hour 0, hours 0/24.
    const auto& sel = griddataState().fieldSelection;
    EXPECT_EQ(sel.CurrentLevelCode, Word(" 500"));
    EXPECT_EQ(sel.LayerLevels[0], Word("1000"));
    EXPECT_EQ(sel.LayerLevels[1], Word(" 500"));
    EXPECT_EQ(sel.ForecastHour, 0);
    EXPECT_EQ(sel.HourPair[1], 24);
    EXPECT_EQ(app.SavedLevelCode, Word(" 500"));
    EXPECT_EQ(griddataState().initialDisplaySpec.LevelCount, 11);
    EXPECT_EQ(griddataState().initialDisplaySpec.HourCount, 19);

    // The histories are 22 blank lines each; the blank panel is saved.
    for (const char* f : {"CMDS.LST", "CMDS.CPY"}) {
        std::vector<std::string> lines;
        ASSERT_TRUE(core::readLines(scratchDir() / f, lines)) << f;
        EXPECT_EQ(lines.size(), 22u) << f;
        for (const auto& l : lines) EXPECT_TRUE(core::trimRight(l).empty()) << f;
    }
    ASSERT_NE(app::workPicture("DA1.BMP"), nullptr);
    EXPECT_EQ(app::workPicture("DA1.BMP")->pixel(10, 10), app::panelBackground());
    EXPECT_EQ(app::workPicture("DA2.BMP"), nullptr);
    EXPECT_FALSE(exists("DA1.BMP"));  // held in memory only
    // The colour table is loaded: the panel is cleared to the map background.
    EXPECT_EQ(platform::currentSurface()->pixel(10, 10), app::panelBackground());
    EXPECT_EQ(app::panelBackground(), platform::rgbColour(255, 255, 255));
}

TEST_F(Startup, FourPanelStartFromTheSettings) {
    std::vector<std::string> lines;
    ASSERT_TRUE(core::readLines(scratchDir() / "USER/KESTCFG.DAT", lines));
    lines[14] = "4PNL";
    lines[15] = "BANNER";
    ASSERT_TRUE(core::writeLinesAtomic(scratchDir() / "USER/KESTCFG.DAT", lines));

    ASSERT_EQ(start({}), kEnterMainLoop);
    EXPECT_TRUE(graphicsState().FourPanelFlag);
    EXPECT_EQ(window.layouts, (std::vector<int>{1, 4}));
    EXPECT_TRUE(window.lastCaptions);
    EXPECT_EQ(window.surfaces.size(), 4u);
    EXPECT_EQ(platform::currentSurface(), window.surfaces[0]);
    for (const char* f : {"DA1.BMP", "DA2.BMP", "DA3.BMP", "DA4.BMP"})
        EXPECT_NE(app::workPicture(f), nullptr) << f;
    // Symbol sizes are a quarter of the one-panel sizes; the text cells follow
    // the pixels of panel 1 (399 x 299: below 700 pixels high, c 12, K 6).
    const auto& g = settingsState().graphicsParameters;
    EXPECT_FLOAT_EQ(g.barbSize, 5.0f);
    EXPECT_EQ(g.textCellSize, 12);
    EXPECT_EQ(g.cellWidthPixels, 6);
    EXPECT_EQ(g.width, 399);
}

TEST_F(Startup, AGridFileThatDoesNotOpenEndsTheRunWithoutTheMacro) {
    openStatus = 9999;
    const int status = start({"MISSING.QAV", "S500."}, /*display=*/true);

    EXPECT_EQ(status, kExitGridFileFailed);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(logged("KESTOVARN AUTOFILE = MISSING.QAV\n"));
    EXPECT_TRUE(logged("KESTOVARN AUTOFILE MISSING.QAV DID NOT OPEN (STATUS 9999)"));
    EXPECT_FALSE(logged("AUTOMACRO ="));
    EXPECT_EQ(logLines().back(), "KESTOVARN ENDING WITH STATUS 2 - GOODBYE");
    // Never back into the interactive loop.
    EXPECT_FALSE(appState().mainLoopRunning);
    EXPECT_FALSE(griddataState().openFileChoice.AutomaticModeFlag != 0);
}

TEST_F(Startup, AFailingMacroEndsTheRunWithItsOwnStatus) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int failingAnswer;  // the evaluator's answer for "HGHT  500"
        const char* why;
    };
    const Case cases[] = {
        {"macro file missing", {"SAMPLE.QAV", "NONE."}, 0, "NONE.: MACRO FILE MACROS\\NONE.CMD NOT FOUND"},
        {"a command set fails",
         {"SAMPLE.QAV", "S500."},
         301,
         "HGHT 500: HGHT 500 NOT DONE (STATUS 301)"},
        {"no grid file open", {"S500."}, 0, "HGHT 500: Data File Must be Opened First"},
    };
    for (const Case& c : cases) {
        app::resetGlobals();
        SetUp();
        received.clear();
        opened.clear();
        file = GridFileView{};
        onSet = [&](const std::string& set) { return set == "HGHT  500" ? c.failingAnswer : 0; };
        const int status = start(c.args, /*display=*/false, /*withWindow=*/false);
        EXPECT_EQ(status, kExitMacroFailed) << c.what;
        EXPECT_TRUE(logged(std::string("FAILED: ") + c.why)) << c.what << "\n" << core::logContents();
        EXPECT_EQ(logLines().back(), "KESTOVARN ENDING WITH STATUS 3 - GOODBYE") << c.what;
        EXPECT_FALSE(griddataState().openFileChoice.AutomaticModeFlag != 0) << c.what;
    }
}

// A set that makes another file current answers 99 when the new file's grid
// differs from the old one's: the change worked, and the run does too. A 99
// that changed no file is a failure like any other.
TEST_F(Startup, AFileChangeToAnotherGridIsNoFailure) {
    struct Case {
        const char* what;
        bool changesFile;
        int exitStatus;
    };
    const Case cases[] = {{"the file changes", true, kExitDone},
                          {"no file changes", false, kExitMacroFailed}};
    for (const Case& c : cases) {
        app::resetGlobals();
        SetUp();
        received.clear();
        file = GridFileView{};
        writeText("MACROS/TWO.CMD", "HGHT  500\nFIL2\nHGHT  500\nFIL1\nHGHT  500\n");
        onSet = [&](const std::string& set) {
            if (set != "FIL1" && set != "FIL2") return 0;
            if (c.changesFile) file.CurrentFileNumber = set == "FIL1" ? 1 : 2;
            return 99;
        };
        const int status = start({"SAMPLE.QAV", "TWO."}, /*display=*/false, /*withWindow=*/false);
        EXPECT_EQ(status, c.exitStatus) << c.what << "\n" << core::logContents();
        EXPECT_EQ(received.size(), 5u) << c.what;
        EXPECT_EQ(logged("COMMAND SET FAILED: FIL"), !c.changesFile) << c.what;
    }
}

TEST_F(Startup, AMissingSettingsFileEndsBeforeAnyWindowOpens) {
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c : {Case{"USER/KESTCFG.DAT", "Unable to open KESTCFG.DAT file"},
                          Case{"USER/KESTCONTFILLDEF.DAT", "Unable to open KESTCONTFILLDEF.DAT file"}}) {
        app::resetGlobals();
        SetUp();
        windowsOpened = 0;
        std::filesystem::remove(scratchDir() / c.file);
        writeText("DA1.BMP", "left over");

        EXPECT_EQ(start({}), kExitStartFailed) << c.file;
        EXPECT_EQ(windowsOpened, 0) << c.file;
        // Shown (the box, answered by its default when nobody is there) and logged.
        EXPECT_TRUE(logged(std::string("MESSAGE BOX (Error): ") + c.message)) << c.file;
        EXPECT_TRUE(logged(std::string(c.message) + "\n")) << c.file;
        EXPECT_EQ(logLines().back(), "KESTOVARN ENDING WITH STATUS 1 - GOODBYE") << c.file;
        EXPECT_FALSE(exists("DA1.BMP"));
    }
}

TEST_F(Startup, AnUnreadableInitialSpecificationIsShownAndEndsTheProgram) {
    struct Case {
        const char* what;
        std::optional<std::string> text;  // nullopt: no file
        const char* detail;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "INITGRID.SPC: the file cannot be opened"},
        {"empty", std::string(""), "INITGRID.SPC: the file is empty"},
        {"20 level codes", std::string(" 5001000 500   0   0  24   0   0\n20" + std::string(80, '5') + "\n"),
         "INITGRID.SPC line 2"},
    };
    for (const Case& c : cases) {
        app::resetGlobals();
        SetUp();
        std::filesystem::remove(scratchDir() / "USER/INITGRID.SPC");
        if (c.text) writeText("USER/INITGRID.SPC", *c.text);

        EXPECT_EQ(start({}), kExitStartFailed) << c.what;
        EXPECT_TRUE(logged("MESSAGE BOX (Error): Unable to read INITGRID.SPC file")) << c.what;
        EXPECT_TRUE(logged(std::string("KESTOVARN: ") + c.detail)) << c.what << "\n" << core::logContents();
        EXPECT_EQ(logLines().back(), "KESTOVARN ENDING WITH STATUS 1 - GOODBYE") << c.what;
        EXPECT_FALSE(appState().mainLoopRunning) << c.what;
    }
}

TEST_F(Startup, OpenFirstOpensTheFilesAndStaysInteractive) {
    ProgramStart s;
    s.openFirst = {"SAMPLE.QAV"};
    s.displayAvailable = true;
    ASSERT_EQ(startWith(s), kEnterMainLoop);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "SAMPLE.QAV");
    EXPECT_TRUE(opened[0].automatic);
    EXPECT_FALSE(griddataState().openFileChoice.AutomaticModeFlag != 0);  // cleared once the files are open
    EXPECT_NE(row(2), " PLEASE OPEN GRIDDATA FILE BEFORE ISSUING COMMANDS");

    // Without a display nobody could type: the program ends after opening.
    app::resetGlobals();
    SetUp();
    s.displayAvailable = false;
    EXPECT_EQ(startWith(s), kExitDone);
    EXPECT_TRUE(logged("NO DISPLAY - THE INTERACTIVE LOOP IS NOT ENTERED"));
}

TEST(ProgramStartTest, ArgumentsAndTheSampleRun) {
    struct Case {
        std::vector<std::string> args;
        bool display;
        std::vector<std::string> arguments, openFirst;
    };
    const Case cases[] = {
        {{}, false, {"SAMPLE.QAV", "S500."}, {}},
        {{}, true, {}, {}},
        {{"A.QAV", "M."}, false, {"A.QAV", "M."}, {}},
        {{"--open", "A.QAV"}, true, {}, {"A.QAV"}},
        {{"--open", "A.QAV", "--open", "B.QAV"}, false, {}, {"A.QAV", "B.QAV"}},
    };
    for (const Case& c : cases) {
        const ProgramStart s = app::programStart(c.args, c.display);
        EXPECT_EQ(s.arguments, c.arguments);
        EXPECT_EQ(s.openFirst, c.openFirst);
        EXPECT_EQ(s.displayAvailable, c.display);
    }
}

}  // namespace
}  // namespace kest::test
