// The windowing platform of one run of the program: the Qt application
// object, the choice of a virtual (offscreen) display where no real one can
// be reached, the program's arguments, the event loop and the main window.
#pragma once
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/shell_window.h"

class QGuiApplication;

namespace kest::platform {

// True while GuiSession::exec runs the event loop.
bool eventLoopRunning();

class GuiSession {
  public:
    // Starts the platform. Where no platform is named (QT_QPA_PLATFORM) and
    // no display is reachable (neither DISPLAY nor WAYLAND_DISPLAY), the
    // offscreen platform is used: the program then draws and saves pictures
    // exactly as on screen, and nobody is asked anything.
    GuiSession(int& argc, char** argv);
    ~GuiSession();
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

    // True when a person can see the windows (a real display).
    bool displayAvailable() const;
    // The program's arguments, without the program name and without the
    // options the platform took for itself.
    std::vector<std::string> arguments() const;
    // Opens and shows the main window, reporting to the listener.
    std::unique_ptr<ShellWindow> createMainWindow(ShellListener& listener);
    // Runs the event loop until ShellWindow::endEventLoop; returns its status.
    int exec();

  private:
    // Reads the system's font configuration while the program starts.
    std::thread fontConfiguration_;
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace kest::platform
