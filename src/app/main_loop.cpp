#include "app/main_loop.h"

#include "app/menu_commands.h"
#include "app/menu_states.h"
#include "app/panels.h"
#include "app/startup.h"
#include "app/state.h"
#include "command/command_line.h"
#include "command/evaluator.h"
#include "command/line_layout.h"
#include "command/setting_words.h"
#include "command/state.h"
#include "command/status_bar.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "messages/message_rows.h"
#include "messages/state.h"
#include "messages/text_utils.h"
#include "platform/dialogs.h"
#include "platform/menu_dialogs.h"
#include "platform/user_input.h"
#include "platform/waits.h"
#include "sections/state.h"
#include "settings/colour_table.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace kest {

int app::reloadSettings() {
    const int status = PROPERTIESLOAD();
    if (status != kSettingsLoaded) return status;
    LOADCOLOR();
    return status;
}

std::optional<platform::BarMessage> WindowWaits::nextBarMessage() {
    auto* window = appState().window;
    if (!window || !platform::interactive()) return std::nullopt;
    MainLoop::showOnWindow();
    auto m = window->waitForCommandBar();
    // A line sent as an answer is taken: it does not stay in the bar for
    // Enter to run it once more.
    if (m && m->event == platform::BarEvent::Go) window->setCommandField("");
    return m;
}

std::optional<int> WindowWaits::nextKey() {
    auto* window = appState().window;
    if (!window || !platform::interactive()) return std::nullopt;
    MainLoop::showOnWindow();
    return window->waitForKey();
}

void WindowWaits::sleep(double seconds) {
    auto* window = appState().window;
    if (!window) {
        platform::systemTime().sleep(seconds);
        return;
    }
    if (!platform::interactive()) return;
    MainLoop::showOnWindow();
    window->pause(seconds);
}

platform::ClockTime WindowWaits::now() { return platform::systemTime().now(); }

void MainLoop::showOnWindow() {
    auto& app = appState();
    if (!app.window) return;
    const auto& t = settingsState().colourTable;
    app.window->setMessageRows(messagesState().messageArea.rows,
                               Colour(uint32_t(t.StatusTextColour) & 0xFFFFFFu),
                               Colour(uint32_t(t.MapBackgroundColour) & 0xFFFFFFu));
    app.window->setStatusText(core::trimRight(commandState().statusBarField1));
    app.window->refreshPanels();
}

bool MainLoop::running() const {
    const auto& app = appState();
    return app.mainLoopRunning && !app.ended;
}

int MainLoop::enter() {
    if (!beginPass()) return appState().exitStatus;
    appState().mainLoopRunning = true;
    app::followWindowSize();
    showOnWindow();
    return kEnterMainLoop;
}

bool MainLoop::beginPass() {
    auto& app = appState();
    app.CommandStatus = 0;
    command::resetSettingsForNewLine();
    core::logLine(" ** BEGIN LOOP TO PROCESS COMMANDS  ");
    if (app::reloadSettings() != kSettingsLoaded) {
        app::shutdownProgram(kExitStartFailed);
        return false;
    }
    app.CommandLine = std::string(90, ' ');
    app::selectCurrentPanel();
    if (sectionsState().TimeSectionChosenFlag) app::menuStatesTimeSectionChosen();
    app::readGridFileAgainIfReplaced();
    // The file in use may have changed during the last message (a file step,
    // the Change File dialog): its own observations decide the buttons.
    if (const auto& fl = griddataState().flags; fl.FileOpenFlag != 0)
        app::menuStatesObservationButtons(fl.ProfileSourceMode, fl.FrontBulletinFlag != 0);
    return true;
}

void MainLoop::endOfMessage() {
    if (appState().ended) return;
    if (beginPass()) showOnWindow();
}

void MainLoop::commandBarGo(const std::string& fieldText) {
    if (!running()) return;
    auto& app = appState();
    // The line is read in upper case; a path typed after OPEN keeps its case.
    std::string line = command::typedLineInUpperCase(core::fmtA(fieldText, 90));
    // The field is emptied of the line sent; a line held back while another
    // ran left the field already, and what is typed there since stays.
    if (app.window && app.window->commandField() == fieldText) app.window->setCommandField("");

    const Word first(std::string_view(line).substr(0, 4));
    if (command::isExitWord(first)) {
        app::shutdownProgram(kExitDone);
        return;
    }
    // The panel words switch the layout here and then go on to the command
    // processor like any typed line.
    if (first == Word("4PNL") && !graphicsState().FourPanelFlag)
        app::switchToFourPanels();
    else if (first == Word("1PNL") && graphicsState().FourPanelFlag)
        app::switchToOnePanel();

    // The toggle holds through the line (a trajectory reads it); the command
    // processor clears it at the end of the line.
    if (commandState().OverlayToggle) {
        const size_t end = core::trimRight(line).size();
        if (end < line.size()) line[end] = '&';
        line = (" " + line).substr(0, 90);
    }
    app.PreviousCommandLine = " " + line.substr(0, 89);
    app.CommandLine = line;
    // The rows under the command bar belong to the previous command: they
    // go at once, not when the line has run.
    messages::clearMessageArea();
    showOnWindow();
    // A listing typed is shown in its window, as from the menu.
    const std::string whole = core::trim(line);
    const bool listing = whole == "LIST" || whole == "L";
    auto& contents = griddataState().GridFileContentsText;
    if (listing) contents.clear();
    commandState().processor.lineKeptToMend = false;
    app::runPanelCommandLine();
    // A line refused for its length or for its AREA sets goes back into the
    // bar as typed, to be mended, unless the next line is being typed there
    // already.
    if (commandState().processor.lineKeptToMend && app.window && app.window->commandField().empty())
        app.window->setCommandField(core::trimRight(fieldText));
    // A file opened by a typed OPEN makes available what a file opened from
    // the menu does: the toolbar's steps, the map buttons, the listing.
    if (Word(std::string_view(whole).substr(0, 4)) == Word("OPEN") && app.CommandStatus == 0 &&
        griddataState().flags.FileOpenFlag != 0)
        app::menuStatesGridFileOpened(griddataState().flags.ProfileSourceMode,
                                      griddataState().flags.FrontBulletinFlag != 0);
    if (listing && !contents.empty()) platform::showGridFileContents(contents);
    if (DrawSurface* s = platform::currentSurface()) s->setArea(0.0, 0.0, 1.0, 1.0);
    afterDialogButton();
    endOfMessage();
}

void MainLoop::commandBarStop() {
    if (!running()) return;
    if (auto* w = appState().window) w->setCommandField("");
    afterDialogButton();
    endOfMessage();
}

void MainLoop::commandBarHistory() {
    if (!running()) return;
    auto& app = appState();
    int& counter = commandState().processor.HistoryRecallCounter;
    ++counter;
    // Line `counter` of the history; past its end, the last line.
    std::vector<std::string> lines;
    if (core::readLines(core::mapPath("CMDS.LST"), lines)) {
        for (int i = 0; i < counter && size_t(i) < lines.size(); ++i)
            app.CommandLine = core::fmtA(lines[size_t(i)], 90);
    }
    if (app.window) app.window->setCommandField(core::trimRight(app.CommandLine));
    afterDialogButton();
    endOfMessage();
}

void MainLoop::panelsResized() {
    if (!running()) return;
    app::repaintPanels();
    endOfMessage();
}

void MainLoop::exposed() {
    if (!running()) return;
    app::repaintPanels();
    endOfMessage();
}

void MainLoop::closeRequested() {
    if (!running()) return;
    app::shutdownProgram(kExitDone);
}

void MainLoop::menuCommand(int id) {
    if (!running()) return;
    // The menu and toolbar command table and the Products menu (command ids
    // 40006 to 40148, Products entries 50001 to 59998); other ids are ignored.
    // The rows under the command bar belong to the previous command: a menu
    // entry starts with none, while its dialogs or its program run.
    if (app::isMenuCommand(id)) {
        messages::clearMessageArea();
        showOnWindow();
    }
    app::menuCommandEntry(id);
    endOfMessage();
}

void MainLoop::afterDialogButton() {
    // Every dialog button makes the overlay and the map erasure available.
    if (!appState().ended) app::menuStatesOverlayAvailable();
}

}  // namespace kest
