// KESTOVARN: the program's entry. Starts the windowing platform (a virtual
// one where no display can be reached), runs the start-up, and either the
// unattended run of the command-line arguments or the interactive loop.
//
//   kestovarn                          interactive (without a display: the sample run)
//   kestovarn --open FILE ...          interactive, with grid file FILE open
//   kestovarn [GRIDFILE ...] MACRO     unattended: opens the grid files, runs MACRO, ends
//                                      (without a display no window is built)
#include <memory>

#include "app/bindings.h"
#include "app/main_loop.h"
#include "app/panels.h"
#include "app/startup.h"
#include "platform/gui_session.h"
#include "platform/headless_window.h"

int main(int argc, char** argv) {
    kest::platform::GuiSession gui(argc, argv);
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
