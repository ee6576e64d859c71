// The main program KESTOVARN: the start-up from the moment the process
// starts until the first message is awaited, the unattended run driven by
// the command-line arguments, and the single shutdown path through which
// every ending of the program passes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/shell_window.h"

namespace kest {

class MainLoop;

// Exit statuses of the program.
inline constexpr int kExitDone = 0;
inline constexpr int kExitStartFailed = 1;     // a settings file or USER\INITGRID.SPC cannot be read, or
                                               // another program works in the installation folder
inline constexpr int kExitGridFileFailed = 2;  // a grid file of the command line did not open
inline constexpr int kExitMacroFailed = 3;     // the command line's macro failed
// KESTOVARN's answer when the interactive loop is to run.
inline constexpr int kEnterMainLoop = -1;

// The sample run of a start without a display and without arguments: the
// bundled grid file and the macro MACROS\S500.CMD (500 hPa heights, saved as
// a picture).
inline constexpr const char* kSampleGridFile = "SAMPLE.QAV";
inline constexpr const char* kSampleMacro = "S500.";

struct ProgramStart {
    // The unattended run: every argument but the last is a grid file to open,
    // the last is run as a command line (normally a macro name ending in "."
    // or ":"); then the program ends.
    std::vector<std::string> arguments;
    // Grid files opened before the interactive loop ("--open FILE").
    std::vector<std::string> openFirst;
    // A person can see the window and answer.
    bool displayAvailable = false;
};

namespace app {
// Reads the program's arguments. "--open FILE" (repeatable) opens FILE before
// the interactive loop; every other argument belongs to the unattended run.
// Without a display and without arguments, the sample run.
ProgramStart programStart(const std::vector<std::string>& args, bool displayAvailable);
}  // namespace app

// Opens and shows the main window (null: a run without a window).
using WindowOpener = std::function<platform::ShellWindow*()>;

// The start-up. Returns kEnterMainLoop when the interactive loop is to run
// (the caller then runs the window's event loop), else the exit status of a
// run that has ended through the shutdown path.
int KESTOVARN(const ProgramStart& start, const WindowOpener& openWindow, MainLoop& loop);

namespace app {
// The shutdown path: deletes the work files, writes "KESTOVARN ENDING WITH
// STATUS n - GOODBYE" (n the status the program ends with) as the log's last
// line and ends the window's event loop with the status.
// Only the first call acts; it returns the status the program ends with.
int shutdownProgram(int exitStatus);
}  // namespace app

}  // namespace kest
