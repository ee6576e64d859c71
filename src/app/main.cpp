// KESTOVARN: the program's entry. Starts the windowing platform (a virtual
// one where no display can be reached), runs the start-up, and either the
// unattended run of the command-line arguments or the interactive loop.
//
//   kestovarn                          interactive (without a display: the sample run)
//   kestovarn --open FILE ...          interactive, with grid file FILE open
//   kestovarn [GRIDFILE ...] MACRO     unattended: opens the grid files, runs MACRO, ends
//                                      (without a display no window is built)
//   kestovarn --help                   prints the usage and starts nothing
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/main_loop.h"
#include "app/panels.h"
#include "app/startup.h"
#include "platform/gui_session.h"
#include "platform/headless_window.h"

namespace {

const char* const kUsage =
    "usage: kestovarn                         the window (without a display: the sample run)\n"
    "       kestovarn --open FILE [--open FILE ...]\n"
    "                                         the window, with the grid files open\n"
    "       kestovarn [GRIDFILE ...] LINE     unattended: opens the grid files, runs the command line\n"
    "                                         LINE and ends; LINE is usually a macro name with its dot\n"
    "                                         (S500. runs MACROS/S500.CMD)\n"
    "       kestovarn --help                  this text (also -h)\n"
    "It works in the installation folder named by KESTOVARN_HOME, else the working directory.\n"
    "An unattended run ends with status 0 when it did all it was asked; the reasons of a failure\n"
    "are in KESTOVARN.LOG there and on standard error. The README lists the exit statuses.\n";

// Whether the argument reads as a grid file's name ("SAMPLE.QAV", any case).
bool gridFileName(const std::string& a) {
    if (a.size() < 5 || a.find(' ') != std::string::npos) return false;
    std::string end = a.substr(a.size() - 4);
    for (char& c : end) c = char(std::toupper(static_cast<unsigned char>(c)));
    return end == ".QAV";
}

// Whether the argument calls a macro ("S500.", "S500:").
bool macroCall(const std::string& a) {
    return a.size() >= 2 && (a.back() == '.' || a.back() == ':') && a.find_first_of(" /") == std::string::npos;
}

// A command line the program does not read as given, said with what it
// wants; empty when it reads it. Nothing runs for a refused one.
std::string commandLineRefusal(const std::vector<std::string>& args) {
    bool opens = false;
    std::vector<std::string> rest;  // the arguments of an unattended run
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--open") {
            if (i + 1 == args.size() || args[i + 1].empty() || args[i + 1][0] == '-')
                return "--open NEEDS THE GRID FILE TO OPEN AFTER IT (kestovarn --open SAMPLE.QAV)";
            opens = true;
            ++i;
            continue;
        }
        if (args[i].size() > 1 && args[i][0] == '-') continue;  // an option, refused below when unknown
        rest.push_back(args[i]);
    }
    if (rest.empty()) return {};
    if (opens)
        return "--open OPENS GRID FILES FOR THE WINDOW AND " + rest.front() +
               " IS NOT RUN: AN UNATTENDED RUN NAMES ITS GRID FILES BEFORE ITS LINE (kestovarn SAMPLE.QAV S500.)";
    for (size_t i = 0; i + 1 < rest.size(); ++i)
        if (macroCall(rest[i]))
            return "ARGUMENT " + rest[i + 1] + " AFTER THE MACRO " + rest[i] +
                   " IS NOT RUN: THE LINE TO RUN COMES LAST, AFTER THE GRID FILES (kestovarn SAMPLE.QAV S500.)";
    if (gridFileName(rest.back()))
        return rest.back() + " IS A GRID FILE, NOT A LINE TO RUN: NAME THE MACRO AFTER IT (kestovarn " +
               rest.back() + " S500.), OR OPEN IT IN THE WINDOW (kestovarn --open " + rest.back() + ")";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // Asked for its usage, the program says it and starts nothing: no
    // window, no log, no lock on the installation folder.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return std::fputs(kUsage, stdout) < 0 ? 1 : 0;
    kest::platform::GuiSession gui(argc, argv);
    // An option the program does not know (those of the window kit are
    // taken out) is no grid file and no command line: refused with the
    // usage, before anything starts.
    {
        const std::vector<std::string> args = gui.arguments();
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--open") {
                ++i;
                continue;
            }
            if (args[i].size() > 1 && args[i][0] == '-' &&
                std::isalpha(static_cast<unsigned char>(args[i][1])) == 0 && args[i][1] != '-')
                continue;
            if (args[i].size() > 1 && args[i][0] == '-') {
                std::fprintf(stderr, "KESTOVARN: OPTION %s IS UNKNOWN: NOTHING IS RUN\n%s", args[i].c_str(),
                             kUsage);
                return 1;
            }
        }
        if (const std::string wrong = commandLineRefusal(args); !wrong.empty()) {
            std::fprintf(stderr, "KESTOVARN: %s\n%s", wrong.c_str(), kUsage);
            return 1;
        }
    }
    // The program's own pieces behind the interfaces of the lower folders,
    // before anything runs (the tests bind theirs in the same way).
    kest::app::bindInterfaces();
    const kest::ProgramStart start = kest::app::programStart(gui.arguments(), gui.displayAvailable());
    kest::MainLoop loop;
    std::unique_ptr<kest::platform::ShellWindow> window;
    int status = kest::KESTOVARN(
        start,
        [&]() {
            // An unattended run without a display: nobody would see the
            // window, so none is built; the panels draw just the same.
            if (!start.arguments.empty() && !start.displayAvailable)
                window = std::make_unique<kest::platform::HeadlessWindow>();
            else
                window = gui.createMainWindow(loop);
            return window.get();
        },
        loop);
    if (status == kest::kEnterMainLoop) status = gui.exec();
    kest::app::releasePanels();
    return status;
}
