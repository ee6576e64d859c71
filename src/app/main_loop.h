// The main loop: the program's only interactive loop. Every message of the
// main window starts a pass: the shared state is prepared, the settings and
// the colour table are read again, and the message becomes at most one
// command line for the command processor (the command bar) or a window
// operation (resize, expose, close). Between messages the window's event
// loop waits; the command processor's own waits (the pause between macro
// lines, a key, a timed wait) run on the window through WindowWaits, which
// the program binds at start-up.
#pragma once
#include <string>

#include "platform/shell_window.h"
#include "platform/user_input.h"
#include "platform/waits.h"

namespace kest {

namespace app {
// Reads both settings files and rebuilds the colour table and the kernel's
// colours from them; the status of PROPERTIESLOAD (0 loaded).
int reloadSettings();
}  // namespace app

// The command processor's waits on the main window: while a person can
// answer, the next command-bar button and key come from the window and a
// pause runs the window's events; a run without one takes the defaults at
// once (nothing to give, the pause takes no time). Before the window opens
// the platform's own clock and sleep apply.
class WindowWaits : public platform::UserInput, public platform::TimeSource {
  public:
    std::optional<platform::BarMessage> nextBarMessage() override;
    std::optional<int> nextKey() override;
    void sleep(double seconds) override;
    platform::ClockTime now() override;
};

class MainLoop : public platform::ShellListener {
  public:
    MainLoop() = default;
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;
    // Enters the loop: the preparation of the first pass. Returns -1 when the
    // loop runs (the caller runs the window's event loop), else the exit
    // status of a program that ended at once.
    int enter();

    void commandBarGo(const std::string& fieldText) override;
    void commandBarStop() override;
    void commandBarHistory() override;
    void panelsResized() override;
    void exposed() override;
    void closeRequested() override;
    void menuCommand(int id) override;

    // Shows the message rows, the status text and the panels on the window.
    static void showOnWindow();

  private:
    bool running() const;
    // The top of a pass; false when the program ended there.
    bool beginPass();
    // The end of every message: the next pass begins.
    void endOfMessage();
    // What every dialog button does after its own work.
    void afterDialogButton();
};

}  // namespace kest
