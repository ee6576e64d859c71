// Opening a version-2 grid file of 20,000 fields: probe, header, directory
// walk over its chain of directory records, and the field inventory written
// to the inventory cache (a fresh run each time, so nothing is reused).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/all_state.h"
#include "app/state.h"
#include "core/log.h"
#include "core/paths.h"
#include "griddata/grid_open.h"
#include "griddata/state.h"
#include "platform/dialogs.h"
#include "qavwrite.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

// Builds the installation once per process, as the initialiser of a function-local static, so
// every iteration reuses the same folder, the same GRIB/GRID.DAT and the same BENCH.QAV.
const fs::path& benchFolder() {
    static fs::path dir = [] {
        // mkdtemp rewrites the six X's in place, so the template must be a writable array; if it
        // returns null, a fixed folder under the system temp directory is used instead.
        char tmpl[] = "/tmp/kest-bench-grid-open-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-bench-grid-open";
        fs::create_directories(d / "GRIB");
        std::ofstream(d / "GRIB" / "GRID.DAT") << "255 L\n";
        // 50 parameters x 20 levels x 20 hours, "ALAT" at " SFC" among them.
        qav::QavFile f;
        f.version = 2;
        f.modelId = qav::modelWord("BEN", 255);
        f.ixest = 10;
        f.iynth = 8;
        f.gds[0] = 0;
        f.gds[1] = 10;
        f.gds[2] = 8;
        f.gds[8] = 5000;
        // Hour is the outer loop, level the middle one and parameter the inner one, giving 20 x 20
        // x 50 = 20,000 fields; hours run 0, 6, ..., 114.
        for (int h = 0; h < 20; ++h)
            for (int l = 0; l < 20; ++l)
                for (int p = 0; p < 50; ++p) {
                    qav::Field fl;
                    char code[8];
                    // "P%03d" gives at most "P049", four characters and a terminator, which fits
                    // in code[8]; the same buffer then holds the "%4d" level, for example l = 3
                    // gives " 150".
                    std::snprintf(code, sizeof code, "P%03d", p);
                    fl.param = p == 0 ? Word("ALAT") : Word(code);
                    std::snprintf(code, sizeof code, "%4d", 50 * l);
                    fl.level = l == 0 ? Word(" SFC") : Word(code);
                    fl.hour = int16_t(6 * h);
                    // Each field gets 80 values, matching ixest x iynth = 10 x 8, all equal to p +
                    // l + h; for example p = 3, l = 2, h = 1 gives 6.0.
                    fl.values.assign(80, float(p + l + h));
                    f.fields.push_back(std::move(fl));
                }
        std::string error;
        if (!qav::writeQav(f, d / "BENCH.QAV", &error)) std::fprintf(stderr, "qavwrite: %s\n", error.c_str());
        // A lambda passed to atexit must not capture anything, so the folder is kept in a static
        // that the lambda reads.
        static fs::path removeAtExit;
        removeAtExit = d;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(removeAtExit, ec);
        });
        return d;
    }();
    return dir;
}

void BM_OpenVersion2File20000Fields(benchmark::State& state) {
    const fs::path& dir = benchFolder();
    for (auto _ : state) {
        // Everything up to ResumeTiming is reset work, so only the GRDOPN call is timed.
        state.PauseTiming();
        core::setInstallRoot(dir);
        app::resetGlobals();
        platform::setInteractive(false);
        // fs::remove without an error_code returns false for a missing file but throws on other
        // failures.
        for (const char* f : {"GRIDRCTY.DAT", "GRIDGDS.DAT", "EXTRA.GRD"}) fs::remove(dir / f);
        core::openLog();
        griddataState().openFileChoice.SelectedFileName = "BENCH.QAV";
        state.ResumeTiming();
        int32_t nx = 0, ny = 0;
        const int status = GRDOPN(true, nx, ny);
        if (status != 0) state.SkipWithError("the open failed");
        benchmark::DoNotOptimize(griddataState().fieldInventory.pageBase);
    }
    // The counter is a fixed count that matches the 20,000 fields written in benchFolder.
    state.counters["fields"] = 20000;
}
BENCHMARK(BM_OpenVersion2File20000Fields)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
