#include "app/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/menu_commands.h"
#include "app/menu_states.h"
#include "app/panels.h"
#include "app/state.h"
#include "command/command_line.h"
#include "command/evaluator.h"
#include "command/history.h"
#include "command/said_texts.h"
#include "command/interfaces.h"
#include "command/set_outcome.h"
#include "command/state.h"
#include "command/status_bar.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/said.h"
#include "core/textio.h"
#include "graphics/application.h"
#include "graphics/device.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "griddata/directory.h"
#include "griddata/level_lists.h"
#include "griddata/state.h"
#include "messages/message_file.h"
#include "messages/message_rows.h"
#include "messages/text_utils.h"
#include "output/label_store.h"
#include "planview/state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "settings/graphics_parameters.h"
#include "settings/initgrid.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest {
namespace {

// Work files deleted at start; the end deletes these and two scratch files
// more, which are left alone at start. The temporary macro of the set-up
// dialogs and of the map zoom and pan is one of them: one left behind would
// run again if "0000." were typed.
const char* const kStartWorkFiles[] = {"DA.BMP",    "DA1.BMP",  "DA2.BMP",         "DA3.BMP", "DA4.BMP",
                                       "PLAN.BMP",  "CROS.BMP", "TIME.BMP",        "MAP.BMP", "TSCTN.OUT",
                                       "XSCTN.OUT", "fort.97",  "MACROS\\0000.CMD"};
const char* const kEndWorkFiles[] = {"fort.98", "fort.946"};

// A reason the run did not end well, on the terminal (standard error): the
// log may lie where nobody looks, or may not be written at all.
void tellTerminal(const std::string& text) {
    std::fprintf(stderr, "KESTOVARN: %s\n", text.c_str());
    std::fflush(stderr);
}

// A reason the program cannot start: on the terminal, in the log where it
// is open, and in a box where a person started the window.
void sayCannotStart(const ProgramStart& start, const std::string& text) {
    if (core::logOpen()) core::logLine("KESTOVARN: " + text);
    tellTerminal(text);
    if (start.displayAvailable && start.arguments.empty())
        platform::messageBox(platform::MessageKind::Error, "Error", text);
}

// The first error said since the count errorsBefore, or the text given.
std::string errorSaidSince(int errorsBefore, const std::string& otherwise) {
    return command::firstErrorSaidAfter(errorsBefore).value_or(otherwise);
}

// Whether the argument names the grid file an earlier argument named: a
// bare name is looked for whatever its case, a path names its file.
bool namedBefore(const std::vector<std::string>& args, size_t i) {
    auto key = [](const std::string& name) {
        if (name.find('/') == std::string::npos) return "NAME " + core::upper(name);
        std::error_code ec;
        const std::filesystem::path p = std::filesystem::weakly_canonical(name, ec);
        return "PATH " + (ec ? name : p.string());
    };
    for (size_t j = 0; j < i; ++j)
        if (key(args[j]) == key(args[i])) return true;
    return false;
}

std::string startTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The work pictures among them are held in memory and never written by
// this program; a file of their name is one an earlier program left behind.
void deleteWorkFiles(bool atEnd) {
    app::forgetWorkPictures();
    for (const char* f : kStartWorkFiles) platform::deleteFile(core::mapPathExact(f));
    if (atEnd)
        for (const char* f : kEndWorkFiles) platform::deleteFile(core::mapPathExact(f));
}

void setInitialValues() {
    core::setTraceFlag(0);
    graphicsState().FourPanelFlag = false;
    griddataState().openFileChoice.AutomaticModeFlag = 0;
    commandState().OverlayToggle = false;
    // The stack is empty: it grows to what the command sets need.
    command::gridStack().clear();
    commandState().processor.CommandWord = Word("CMND");
}

// The work files kept for the run: the map-factor work file and the two
// inventory caches are created when absent (their owners fill them), the
// command journal is started afresh.
void openWorkFiles() {
    for (const char* name : {"MPFLTN.DAT", "GRIDRCTY.DAT", "GRIDGDS.DAT"}) {
        const auto p = core::mapPathExact(name);
        if (std::FILE* f = std::fopen(p.string().c_str(), "ab"))
            std::fclose(f);
        else
            core::logLine(std::string("KESTOVARN: work file ") + name + " cannot be created");
    }
    if (std::FILE* f = std::fopen(core::mapPathExact("CMDS.OUT").string().c_str(), "w"))
        std::fclose(f);
    else
        core::logLine("KESTOVARN: work file CMDS.OUT cannot be created");
}

// Reads USER\INITGRID.SPC into the field selection, the initial
// specification and the section lists. A failure is logged and shown, and
// the program ends.
bool readInitialSpecification() {
    InitialDisplaySpec spec;
    std::string problem;
    const int status = settings::readInitialDisplaySpec(spec, problem);
    if (status != kInitialSpecRead) {
        RDERR("KESTOVARN", "INITGRID.SPC", status);
        core::logLine("KESTOVARN: " + problem);
        platform::messageBox(platform::MessageKind::Error, "Error",
                             "Unable to read INITGRID.SPC file\n" + problem);
        return false;
    }
    griddataState().initialDisplaySpec = spec;
    auto& s = griddataState().initialSpecs;
    s.level = spec.CurrentLevelCode;
    s.layerLevels = {spec.LayerBottom, spec.LayerTop};
    s.forecastHour = spec.ForecastHour;
    s.alwaysZero = 0;
    s.hourPair = {spec.FirstHour, spec.SecondHour};
    s.levelMode = spec.LevelMode;
    s.hourMode = spec.HourMode;
    auto& sel = griddataState().fieldSelection;
    sel.CurrentLevelCode = spec.CurrentLevelCode;
    sel.LayerLevels = {spec.LayerBottom, spec.LayerTop};
    sel.ForecastHour = spec.ForecastHour;
    sel.HourPair = {int16_t(spec.FirstHour), int16_t(spec.SecondHour)};
    sel.LevelMode = spec.LevelMode;
    sel.HourMode = spec.HourMode;
    commandState().processor.forecastHourCopy = spec.ForecastHour;
    return true;
}

void createHistoryFiles() {
    command::initCommandFiles();  // CMDS.LST with 22 blank lines, the journal afresh
    const std::vector<std::string> blank(22, std::string(79, ' '));
    if (!core::writeLinesAtomic(core::mapPathExact("CMDS.CPY"), blank, core::Durability::Work))
        core::logLine("KESTOVARN: CMDS.CPY cannot be created");
}

// Opens one grid file of the command line through the command processor's
// "OPEN"; its opener takes the name from AutoFileName while
// AutomaticModeFlag is set. The command status (0 opened).
//
// A name written with a folder ("/data/runs/GOOD.QAV", "../runs/GOOD.QAV")
// names that file as it stands, relative to the working directory; its
// folder is one the program reads from, like a folder chosen in the Open
// dialog. The opener takes such a name from AutoFileName, case and all, and
// keeps it in the open-file table as it was written. A bare name is looked
// for in the grid data folder, as typed after "OPEN".
int openArgumentFile(const std::string& name) {
    auto& app = appState();
    // A bare name of a file there exactly as written, in small letters
    // ("sample.qav" beside another "SAMPLE.QAV"), is handed over as written,
    // as a path is: "OPEN" would read it in capitals.
    const bool withFolder = name.find('/') != std::string::npos ||
                            (name != core::upper(name) &&
                             platform::fileExists(core::mapPathExact(griddata::gridFilePath(name))));
    griddataState().openFileChoice.AutoFileName = name;
    core::logLine("KESTOVARN AUTOFILE = " + name);
    app.CommandLine = core::fmtA(withFolder ? std::string("OPEN") : "OPEN " + name, 90);
    app.CommandStatus = 0;
    // A file opened for the run comes from the command line.
    commandState().processor.CommandWord = Word("CMND");
    DUFELMAR32(command::gridStack(), app.NX, app.NY, app.CommandLine, app.CommandStatus);
    // As after an open from the menu: the buttons and items that need an
    // open grid file become available.
    if (app.CommandStatus == 0 && griddataState().flags.FileOpenFlag != 0)
        app::menuStatesGridFileOpened(griddataState().flags.ProfileSourceMode,
                                      griddataState().flags.FrontBulletinFlag != 0);
    return app.CommandStatus;
}

// The unattended run: the grid files, then the macro; then the end. It never
// falls back into the interactive loop: a failure is logged and the program
// ends with a status that says what failed.
int runUnattended(const std::vector<std::string>& args) {
    auto& app = appState();
    platform::setInteractive(false);  // nobody is there to answer
    app::selectCurrentPanel();
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        // A file named twice is open once.
        if (namedBefore(args, i)) {
            core::logLine("KESTOVARN AUTOFILE " + args[i] + " IS NAMED AGAIN: IT IS OPEN ALREADY");
            continue;
        }
        const command::SetStart started = command::setStarts();
        const int status = openArgumentFile(args[i]);
        // An open that said an error (a file cut short, a grid no table
        // holds) has not given the file whole.
        if (const auto failure = command::openFailure(started, status)) {
            const std::string& why = *failure;
            core::logLine("KESTOVARN AUTOFILE " + args[i] + " DID NOT OPEN (STATUS " + std::to_string(status) +
                          "): " + why + ": THE MACRO IS NOT RUN");
            tellTerminal("GRID FILE " + args[i] + " DID NOT OPEN: " + why);
            griddataState().openFileChoice.AutomaticModeFlag = 0;
            return app::shutdownProgram(kExitGridFileFailed);
        }
    }

    const std::string& macro = args.back();
    app.AutoMacroName = macro;
    core::logLine("KESTOVARN AUTOMACRO = " + macro);
    // The whole argument: a line longer than the program reads is refused,
    // not cut.
    app.CommandLine = macro.size() > 90 ? macro : core::fmtA(macro, 90);
    graphicsState().plotState.OverlayColourIndex = -1;

    app.CommandStatus = 0;
    DUFELMAR32(command::gridStack(), app.NX, app.NY, app.CommandLine, app.CommandStatus);
    griddataState().openFileChoice.AutomaticModeFlag = 0;

    // Every command set that failed said why; the run fails with each of
    // them. A line that ended otherwise than well without a failed set, and
    // a run that ended without a grid file to work on, fail as well.
    std::vector<std::string> reasons;
    for (const FailedSet& f : commandState().processor.failedSets)
        reasons.push_back((f.set.empty() ? std::string() : f.set + ": ") +
                          (f.reason.empty() ? "NOT DONE (STATUS " + std::to_string(app.CommandStatus) + ")" : f.reason));
    const int status = app.CommandStatus;
    if (reasons.empty() && command::lineStatusFails(status))
        reasons.push_back("THE LINE ENDED WITH STATUS " + std::to_string(status));
    if (reasons.empty() && command::gridFiles().view().FileOpenFlag == 0 && status != 1)
        reasons.push_back("RAN NOTHING: NO GRID FILE IS OPEN");
    if (!reasons.empty()) {
        for (const std::string& why : reasons) {
            core::logLine("KESTOVARN AUTOMACRO " + macro + " FAILED: " + why);
            tellTerminal(why);
        }
        return app::shutdownProgram(kExitMacroFailed);
    }
    return app::shutdownProgram(kExitDone);
}

}  // namespace

ProgramStart app::programStart(const std::vector<std::string>& args, bool displayAvailable) {
    ProgramStart s;
    s.displayAvailable = displayAvailable;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--open" && i + 1 < args.size())
            s.openFirst.push_back(args[++i]);
        else
            s.arguments.push_back(args[i]);
    }
    if (!displayAvailable && s.arguments.empty() && s.openFirst.empty())
        s.arguments = {kSampleGridFile, kSampleMacro};
    return s;
}

int KESTOVARN(const ProgramStart& start, const WindowOpener& openWindow, MainLoop& loop) {
    auto& app = appState();
    const int errorsAtStart = core::errorsSaid();

    // The installation folder must be there: everything the program reads
    // and writes lies in it.
    if (!platform::directoryExists(core::installRoot())) {
        // A name that is there but is no folder (a file) is said as such.
        const bool there = platform::fileExists(core::installRoot());
        const std::string text = "THE INSTALLATION FOLDER " + core::installRoot().string() +
                                 (std::getenv("KESTOVARN_HOME") ? " NAMED BY KESTOVARN_HOME" : "") +
                                 (there ? " IS A FILE, NOT A FOLDER" : " DOES NOT EXIST");
        sayCannotStart(start, text);
        return kExitStartFailed;
    }

    // A folder that is no installation folder is said as such before the
    // program leaves anything in it (no lock, no log). The DATA folder holds
    // the message file, the map backgrounds and the tables every chart
    // reads: without it nothing is drawn as asked.
    if (!platform::directoryExists(core::mapPath("DATA"))) {
        const std::string text = "THE INSTALLATION FOLDER " + core::installRoot().string() +
                                 " HAS NO DATA FOLDER: ITS MESSAGES, MAPS AND TABLES CANNOT BE READ";
        sayCannotStart(start, text);
        return kExitStartFailed;
    }

    // One program at a time in an installation folder: a second one would
    // start the first one's log afresh under it and rewrite its work files.
    if (!platform::lockFolder(core::mapPathExact("KESTOVARN.LCK"))) {
        const std::string text =
            "KESTOVARN is already running in the installation folder " + core::installRoot().string() +
            ": a second program there would overwrite its log and work files. End that one"
            " first, or start this one in another installation folder.";
        std::fprintf(stderr, "%s\n", text.c_str());
        if (start.displayAvailable && start.arguments.empty())
            platform::messageBox(platform::MessageKind::Error, "Error", text);
        return kExitStartFailed;
    }

    // The log and the banner.
    // A folder the program cannot write to keeps no log, no work file, no
    // cache and no picture: nothing could be done as asked. Said here, as
    // there is no log to say it in.
    core::openLog();
    if (!core::logOpen()) {
        const int error = errno;
        const std::string text = "THE LOG " + core::mapPathExact("KESTOVARN.LOG").string() + " CANNOT BE WRITTEN (" +
                                 std::strerror(error) +
                                 "): THE INSTALLATION FOLDER MUST BE ONE THIS USER CAN WRITE TO";
        sayCannotStart(start, text);
        platform::unlockFolder();
        return kExitStartFailed;
    }
    core::logLine(std::string(platform::kMainWindowTitle) + "  STARTED " + startTime());
    // A log that can be written in a folder that cannot (the log file made
    // writable for this user, the folder not): no work file, cache or
    // picture could be made there.
    {
        const auto probe = core::mapPathExact("KESTOVARN.WRT");
        std::FILE* f = std::fopen(probe.string().c_str(), "wx");
        const int error = errno;
        if (f) {
            std::fclose(f);
            platform::deleteFile(probe);
        } else if (error != EEXIST) {
            const std::string text = "THE INSTALLATION FOLDER " + core::installRoot().string() +
                                     " CANNOT BE WRITTEN (" + std::strerror(error) +
                                     "): THE INSTALLATION FOLDER MUST BE ONE THIS USER CAN WRITE TO";
            sayCannotStart(start, text);
            return app::shutdownProgram(kExitStartFailed);
        }
    }
    // Left-over work files of an earlier run.
    deleteWorkFiles(false);
    setInitialValues();

    // The settings and the colour table; without them nothing can start.
    if (app::reloadSettings() != kSettingsLoaded) {
        tellTerminal(errorSaidSince(errorsAtStart, "THE SETTINGS CANNOT BE READ"));
        return app::shutdownProgram(kExitStartFailed);
    }
    // Lines of the settings file that could not be used, and the values taken instead.
    for (const std::string& line : settingsState().unusedSettingsLines) tellTerminal(line);

    // The message file of DATA is part of the installation as the folder is:
    // without it, or with one cut short, the numbered messages are rows of
    // "Message file ... has no message" and the real reason is never said.
    if (std::vector<std::string> lines; !core::readLines(core::mapPath("DATA\\MESSAGES.FTN"), lines)) {
        const std::string text = "THE INSTALLATION FOLDER " + core::installRoot().string() +
                                 " HAS NO MESSAGE FILE DATA/MESSAGES.FTN: ITS MESSAGES CANNOT BE READ";
        sayCannotStart(start, text);
        return app::shutdownProgram(kExitStartFailed);
    } else if (lines.size() < size_t(kMessageCount)) {
        const std::string text =
            "THE MESSAGE FILE DATA/MESSAGES.FTN OF THE INSTALLATION FOLDER " + core::installRoot().string() +
            (lines.empty() ? std::string(" IS EMPTY")
                           : " IS CUT SHORT: IT HOLDS " + std::to_string(lines.size()) + " OF ITS " +
                                 std::to_string(kMessageCount) + " MESSAGES") +
            ": ITS MESSAGES CANNOT BE READ";
        sayCannotStart(start, text);
        return app::shutdownProgram(kExitStartFailed);
    }

    // The main window with panel 1.
    app.window = openWindow ? openWindow() : nullptr;
    app::buildMenuBarAndToolBars();
    app::layOutPanels(1);
    app::setCurrentPanel(1);
    app::panelSurface(1)->clear(app::panelBackground());
    WRITESTATUSBAR();
    LBINIT();
    // The tooltips and start states of the commands, and the Products menu.
    app::setUpMenusAndToolBars();

    if (!start.arguments.empty()) {
        core::logLine("KESTOVARN IN AUTOMATIC MODE " + std::to_string(start.arguments.size()));
        griddataState().openFileChoice.AutomaticModeFlag = -1;
    }

    if (core::trimRight(settingsState().settingsStore.StartupPanelMode) == "4PNL") {
        app::buildFourPanels();
        if (graphicsState().FourPanelFlag) app::menuStatesFourPanels();
    }
    app::setCurrentPanel(1);
    // The drawing kernel's three layers, device first: the line patterns and
    // the special-line table of DATA\spclpatntbl.dat, the application
    // attributes, the driver sizes of the window. The graphics parameters of
    // the window layout then take their place.
    DINIT();
    GINIT();
    HINIT();
    SETGRAPHICSPARMS();
    WINSAVELOAD(1);  // every blank panel is its own backing image
    app::selectCurrentPanel();

    openWorkFiles();
    if (!readInitialSpecification()) {
        tellTerminal(errorSaidSince(errorsAtStart, "USER/INITGRID.SPC CANNOT BE READ"));
        return app::shutdownProgram(kExitStartFailed);
    }
    app.SavedForecastHour = griddataState().fieldSelection.ForecastHour;
    app.SavedLevelCode = griddataState().fieldSelection.CurrentLevelCode;
    createHistoryFiles();

    if (!start.arguments.empty()) return runUnattended(start.arguments);

    // Grid files to open before the interactive loop.
    bool opened = false;
    if (!start.openFirst.empty()) {
        griddataState().openFileChoice.AutomaticModeFlag = -1;
        opened = true;
        for (const std::string& name : start.openFirst) {
            const command::SetStart started = command::setStarts();
            const int status = openArgumentFile(name);
            if (const auto failure = command::openFailure(started, status)) {
                opened = false;
                core::logLine("KESTOVARN AUTOFILE " + name + " DID NOT OPEN (STATUS " + std::to_string(status) +
                              "): " + *failure);
                // Without a display nobody sees a box: the terminal says it.
                if (!start.displayAvailable) tellTerminal("GRID FILE " + name + " DID NOT OPEN: " + *failure);
                platform::messageBox(platform::MessageKind::Error, "Error",
                                     "Unable to open grid file " + name);
                break;
            }
        }
        griddataState().openFileChoice.AutomaticModeFlag = 0;
        // The open wrote no listing, so the level and hour lists that the
        // dialogs and the steps read are written here, as a listing would.
        if (opened) {
            char result = '0';
            SAVLVTM(result);
        }
    }
    if (!start.displayAvailable) {
        // Nobody could type a command: the interactive loop would wait forever.
        core::logLine("KESTOVARN: NO DISPLAY - THE INTERACTIVE LOOP IS NOT ENTERED");
        return app::shutdownProgram(start.openFirst.empty() || opened ? kExitDone : kExitGridFileFailed);
    }

    app::selectCurrentPanel();
    if (!opened) {
        BLQAVLN(0);
        WTQAVLN(2, " PLEASE OPEN GRIDDATA FILE BEFORE ISSUING COMMANDS ");
    }
    commandState().processor.HistoryRecallCounter = 0;
    return loop.enter();
}

int app::shutdownProgram(int exitStatus) {
    auto& app = appState();
    if (app.ended) return app.exitStatus;
    deleteWorkFiles(true);
    core::logLine("KESTOVARN ENDING WITH STATUS " + std::to_string(exitStatus) + " - GOODBYE");
    core::closeLog();
    platform::unlockFolder();
    app.ended = true;
    app.exitStatus = exitStatus;
    if (app.window && app.mainLoopRunning) app.window->endEventLoop(exitStatus);
    return exitStatus;
}

}  // namespace kest
