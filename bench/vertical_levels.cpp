// The vertical-coordinate builders on a 500 x 500 file of 20 pressure
// levels: the pressure on an isentropic surface and the temperature on a
// constant-height surface.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/all_state.h"
#include "app/bindings.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "dynamics/vertical_levels.h"
#include "griddata/field_reader.h"
#include "griddata/grid_open.h"
#include "griddata/level_lists.h"
#include "griddata/state.h"
#include "platform/dialogs.h"
#include "qavwrite.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

// Side of the synthetic COLUMN.QAV grid; openColumn returns true only when the opened file is
// exactly 500 x 500.
constexpr int kN = 500;
// Level l is at 1000 - 50 l hPa, so l = 19 gives 50 hPa.
constexpr int kLevels = 20;  // 1000 hPa to 50 hPa every 50 hPa

// Copies the grid and map-type tables, then writes COLUMN.QAV: three surface fields and a
// temperature and height on each of the 20 levels.
const fs::path& benchFolder() {
    static fs::path dir = [] {
        char tmpl[] = "/tmp/kest-bench-vertical-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-bench-vertical";
        fs::create_directories(d / "GRIB");
        fs::create_directories(d / "DATA");
        fs::copy_file(fs::path(KEST_SOURCE_DIR) / "data" / "GRIB" / "GRID.DAT", d / "GRIB" / "GRID.DAT",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(KEST_SOURCE_DIR) / "data" / "DATA" / "MAPTYPE.DAT", d / "DATA" / "MAPTYPE.DAT",
                      fs::copy_options::overwrite_existing);
        qav::QavFile f;
        f.version = 2;
        f.modelId = qav::modelWord("BEN", 255);
        f.ixest = kN;
        f.iynth = kN;
        f.gds[0] = 0;
        f.gds[1] = kN;
        f.gds[2] = kN;
        f.gds[8] = 100;
        // The value callable is run on every point before field returns, row-major at j * kN + i.
        // This is why the per-level lambdas below can capture t and z by reference.
        auto field = [](const char* p, const std::string& l, auto value) {
            qav::Field fl;
            fl.param = Word(p);
            fl.level = Word(l);
            fl.hour = 0;
            fl.values.resize(size_t(kN) * kN);
            for (int j = 0; j < kN; ++j)
                for (int i = 0; i < kN; ++i) fl.values[size_t(j) * kN + size_t(i)] = value(i, j);
            return fl;
        };
        // Ranges from -1 to 1, so every field varies by at most its amplitude around its base.
        auto wave = [](int i, int j) { return std::sin(0.013f * float(i)) * std::cos(0.017f * float(j)); };
        f.fields.push_back(field("ALAT", " SFC", [](int, int) { return 0.0f; }));
        f.fields.push_back(field("PRES", " SFC", [&](int i, int j) { return 1000.0f + 15.0f * wave(i, j); }));
        f.fields.push_back(field("HGHT", " SFC", [&](int i, int j) { return 200.0f + 150.0f * wave(i, j); }));
        for (int l = 0; l < kLevels; ++l) {
            const double p = 1000.0 - 50.0 * l;
            // The level word from core::fmtI at width 4 is shared by the TEMP and HGHT fields of
            // this level.
            const std::string code = core::fmtI(long(p), 4);
            // A standard-atmosphere column, warmer and higher on the crests.
            const float t = float(std::max(216.65, 288.15 * std::pow(p / 1013.25, 0.190263)));
            const float z = float(44330.8 * (1.0 - std::pow(p / 1013.25, 0.190263)));
            f.fields.push_back(field("TEMP", code, [&](int i, int j) { return t + 5.0f * wave(i, j); }));
            f.fields.push_back(field("HGHT", code, [&](int i, int j) { return z + 60.0f * wave(i, j); }));
        }
        std::string error;
        if (!qav::writeQav(f, d / "COLUMN.QAV", &error))
            std::fprintf(stderr, "qavwrite: %s\n", error.c_str());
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

// Same preparation as the other grid benchmarks: the root is set, globals are reset, the derived
// files are deleted and the file is opened at forecast hour 0. SAVLVTM then runs after the open;
// the character it writes is not read.
bool openColumn(int32_t& nx, int32_t& ny) {
    core::setInstallRoot(benchFolder());
    app::resetGlobals();
    app::bindInterfaces();
    platform::setInteractive(false);
    for (const char* f : {"GRIDRCTY.DAT", "GRIDGDS.DAT", "EXTRA.GRD"}) fs::remove(benchFolder() / f);
    core::openLog();
    griddataState().openFileChoice.SelectedFileName = "COLUMN.QAV";
    nx = ny = 0;
    if (GRDOPN(true, nx, ny) != 0) return false;
    nx = griddata::retrievedColumns();
    ny = griddata::retrievedRows();
    griddataState().fieldSelection.ForecastHour = 0;
    char written = ' ';
    SAVLVTM(written);
    return nx == kN && ny == kN;
}

void BM_IsentropicPressure500x500(benchmark::State& state) {
    int32_t nx = 0, ny = 0;
    if (!openColumn(nx, ny)) {
        state.SkipWithError("the open failed");
        return;
    }
    std::vector<float> out(size_t(nx) * size_t(ny));
    for (auto _ : state) {
        int32_t st = 0;
        // A nonzero status marks the run as an error but does not stop the loop. The output vector
        // is reused, so nothing is allocated inside the timed part.
        MAKTHT(Word("PRES"), out, 1, "310", 0, nx, ny, st);
        if (st != 0) state.SkipWithError("no isentropic pressure");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(nx) * ny);
}

void BM_ConstantHeightTemperature500x500(benchmark::State& state) {
    int32_t nx = 0, ny = 0;
    if (!openColumn(nx, ny)) {
        state.SkipWithError("the open failed");
        return;
    }
    std::vector<float> out(size_t(nx) * size_t(ny));
    for (auto _ : state) {
        int32_t st = 0;
        // Same pattern as the isentropic case: the status is checked on every iteration, and the
        // items counted are the 250,000 points of each call.
        GETCONSTHGHT(Word("TEMP"), out, 1, nx, ny, Word("H050"), 0, st);
        if (st != 0) state.SkipWithError("no constant-height temperature");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(nx) * ny);
}

BENCHMARK(BM_IsentropicPressure500x500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstantHeightTemperature500x500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
