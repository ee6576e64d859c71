// What the fuzz targets of typed lines and macros share: the program started
// without a window in the fuzz installation folder, as
// "kestovarn SAMPLE.QAV <line>" starts it, once for every input. Each run
// starts from fresh state and the shipped settings and macros (the world map
// shortened, see shortenWorldMap); the pictures it saved are removed
// afterwards.
#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/panels.h"
#include "app/startup.h"
#include "command/state.h"
#include "fuzz_support.h"
#include "platform/gui_session.h"

namespace kest::fuzz {

// The windowing platform, started once per process on the offscreen display.
inline void startPlatform() {
    static std::unique_ptr<platform::GuiSession> gui = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "kest-fuzz";
        static char* argv[] = {name, nullptr};
        return std::make_unique<platform::GuiSession>(argc, argv);
    }();
}

// Runs the typed line unattended on the bundled sample; the program's exit
// status.
inline int runOnSample(const std::string& line) {
    startPlatform();
    shortenWorldMap();
    kest::core::setInstallRoot(installation());
    kest::app::resetGlobals();
    kest::app::bindInterfaces();
    // The grid stack's memory is kept from one run to the next: the start-up
    // sets every value of it again, and a fresh allocation of its 10 MB for
    // every input would cost more than the run itself.
    static std::vector<float> keptStack;
    auto& stack = commandState().gridStack.GridStack;
    stack.swap(keptStack);
    ProgramStart start;
    start.arguments = {"SAMPLE.QAV", line};
    MainLoop loop;
    const int status = KESTOVARN(start, {}, loop);
    kest::app::releasePanels();
    keptStack.swap(stack);
    // What a run may have changed of the installation goes back as shipped.
    std::error_code ec;
    for (const char* sub : {"USER", "MACROS"})
        fs::copy(fs::path(KEST_DATA_DIR) / sub, installation() / sub,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    fs::remove_all(installation() / "PRTFIL", ec);
    fs::create_directories(installation() / "PRTFIL", ec);
    return status;
}

}  // namespace kest::fuzz
