// The program as an interactive start leaves it (without entering its
// loop), in a fresh copy of the installation with the bundled sample open:
// each run() is one typed line through the command processor, as the
// command field hands it on.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "app/bindings.h"
#include "app/main_loop.h"
#include "app/panels.h"
#include "app/startup.h"
#include "app/state.h"
#include "command/command_line.h"
#include "core/paths.h"
#include "core/textio.h"
#include "platform/window/main_window.h"
#include "platform/window_kit.h"

namespace kest::bench {

class RunningProgram {
  public:
    // name tells the installation folder apart; prepare adds files to it
    // before the start (false: not ready).
    explicit RunningProgram(const std::string& name,
                            const std::function<bool(const std::filesystem::path&)>& prepare = {}) {
        std::string tmpl = "/tmp/kest-bench-" + name + "-XXXXXX";
        const char* made = ::mkdtemp(tmpl.data());
        if (!made) return;
        home = made;
        std::filesystem::copy(std::filesystem::path(KEST_SOURCE_DIR) / "data", home,
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(home / "PRTFIL");
        if (prepare && !prepare(home)) return;
        core::setInstallRoot(home);
        app::bindInterfaces();  // as the program's main does
        // The window kit is linked into the benchmarks, not loaded.
        platform::bindWindowKit(*kestovarn_window_kit());
        ProgramStart start;
        start.displayAvailable = true;  // the interactive start, without entering the loop
        const int st = KESTOVARN(
            start,
            [this]() -> platform::ShellWindow* {
                window_ = std::make_unique<platform::MainWindow>(loop_, false);
                return window_.get();
            },
            loop_);
        if (st != kEnterMainLoop) return;
        ready = run("OPEN SAMPLE.QAV") == 0;
    }
    ~RunningProgram() {
        app::releasePanels();
        std::error_code ec;
        if (!home.empty()) std::filesystem::remove_all(home, ec);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    int run(const std::string& line) {
        auto& app = appState();
        app.CommandLine = core::fmtA(line, 90);
        app.CommandStatus = 0;
        DUFELMAR32(command::gridStack(), app.NX, app.NY, app.CommandLine, app.CommandStatus);
        return app.CommandStatus;
    }

    bool ready = false;
    std::filesystem::path home;

  private:
    MainLoop loop_;
    std::unique_ptr<platform::MainWindow> window_;
};

}  // namespace kest::bench
