// The cost of page recording: 100,000 pen calls through the pixel entry with
// no page recorded and with a page recorded (the records are gathered and
// written out in large pieces). No drawing surface is set, so the pen's own
// drawing does not hide the recording's share.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/all_state.h"
#include "core/paths.h"
#include "graphics/pen.h"
#include "graphics/picture_recorder.h"
#include "output/page_recording.h"
#include "settings/state.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

constexpr int kCalls = 100000;

void setUp() {
    static fs::path dir = [] {
        char tmpl[] = "/tmp/kest-bench-pages-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-bench-pages";
        static fs::path removeAtExit;
        removeAtExit = d;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(removeAtExit, ec);
        });
        return d;
    }();
    core::setInstallRoot(dir);
    app::resetGlobals();
    static PagePictureRecorder pages;
    graphics::bindPictureRecorder(pages);
    auto& gp = settingsState().graphicsParameters;
    gp.width = 1120;
    gp.height = 800;
}

void penCalls() {
    for (int k = 0; k < kCalls; ++k) PLOTPX(float(k % 1120), float(k % 800), int16_t(k % 2 ? 2 : 3));
}

void BM_PenCallsNotRecorded(benchmark::State& state) {
    setUp();
    for (auto _ : state) penCalls();
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_PenCallsNotRecorded)->Unit(benchmark::kMillisecond);

void BM_PenCallsRecorded(benchmark::State& state) {
    setUp();
    DRWPAG("BNCH");
    for (auto _ : state) {
        penCalls();
        state.PauseTiming();
        DRWREW();  // the next picture starts an empty page
        state.ResumeTiming();
    }
    DRWSTP();
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_PenCallsRecorded)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
