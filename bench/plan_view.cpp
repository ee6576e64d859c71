// The whole plan view of the bundled sample in a running program: the
// program is started (settings, panels, the main window offscreen), the
// sample is opened, and each iteration is one typed line "HGHT 500" through
// the command processor: the field fetched, contoured over the map
// background, labelled, and the panel saved as its backing image.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "app/bindings.h"
#include "app/main_loop.h"
#include "app/panels.h"
#include "app/startup.h"
#include "app/state.h"
#include "command/command_line.h"
#include "command/evaluator.h"
#include "core/paths.h"
#include "core/textio.h"
#include "platform/main_window.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

struct Program {
    MainLoop loop;
    std::unique_ptr<platform::MainWindow> window;
    bool ready = false;

    Program() {
        char tmpl[] = "/tmp/kest-bench-plan-view-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        if (!made) return;
        const fs::path home(made);
        fs::copy(fs::path(KEST_SOURCE_DIR) / "data", home, fs::copy_options::recursive);
        setInstallRoot(home);
        bindInterfaces();  // as the program's main does
        ProgramStart start;
        start.displayAvailable = true;  // the interactive start, without entering the loop
        const int st = KESTOVARN(
            start,
            [this]() -> platform::ShellWindow* {
                window = std::make_unique<platform::MainWindow>(loop, false);
                return window.get();
            },
            loop);
        if (st != kEnterMainLoop) return;
        ready = run("OPEN SAMPLE.QAV") == 0;
    }
    ~Program() { releasePanels(); }

    int run(const std::string& line) {
        auto& app = appState();
        app.CommandLine = fmtA(line, 90);
        app.CommandStatus = 0;
        DUFELMAR32(gridStack(), app.NX, app.NY, app.CommandLine, app.CommandStatus);
        return app.CommandStatus;
    }
};

Program* program = nullptr;

void BM_PlanViewOfTheSample(benchmark::State& state) {
    if (!program || !program->ready) {
        state.SkipWithError("the sample could not be opened");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(program->run("HGHT 500"));
}
BENCHMARK(BM_PlanViewOfTheSample)->Unit(benchmark::kMillisecond);

// The 850 hPa temperature colour-filled every 4 degrees: the field fetched,
// the bands filled, the map drawn over them, the colour bar, the key and the
// label lines, and the panel saved as its backing image.
void BM_ColourFillOfTheSample(benchmark::State& state) {
    if (!program || !program->ready) {
        state.SkipWithError("the sample could not be opened");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(program->run("CTFC TEMP  850 C004"));
}
BENCHMARK(BM_ColourFillOfTheSample)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Program p;
    program = &p;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program = nullptr;
    return 0;
}
