// The thermodynamic grid builders: CAPE over every column of the bundled
// sample (the profiles built once), the storm-relative helicity of the
// sample (profiles included), and relative humidity from specific humidity
// on a 1000 x 1000 file through the field request.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/all_state.h"
#include "app/bindings.h"
#include "core/log.h"
#include "core/paths.h"
#include "griddata/field_reader.h"
#include "griddata/field_request.h"
#include "griddata/grid_open.h"
#include "griddata/state.h"
#include "output/label_inputs.h"
#include "platform/dialogs.h"
#include "qavwrite.h"
#include "thermo/grid_builders.h"
#include "thermo/state.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

// Side of the synthetic MOIST.QAV grid: 1000 x 1000 is one million points per field, and the
// humidity benchmark skips unless the opened file has exactly these dimensions.
constexpr int kN = 1000;

// The folder is made once per process, as in the other benchmarks. It copies the grid and map-type
// tables and the bundled sample, then writes MOIST.QAV beside them, and it is removed at exit.
const fs::path& benchFolder() {
    static fs::path dir = [] {
        char tmpl[] = "/tmp/kest-bench-thermo-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-bench-thermo";
        fs::create_directories(d / "GRIB");
        fs::create_directories(d / "DATA");
        fs::copy_file(fs::path(KEST_SOURCE_DIR) / "data" / "GRIB" / "GRID.DAT", d / "GRIB" / "GRID.DAT",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(KEST_SOURCE_DIR) / "data" / "DATA" / "MAPTYPE.DAT", d / "DATA" / "MAPTYPE.DAT",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(KEST_SOURCE_DIR) / "data" / "SAMPLE.QAV", d / "SAMPLE.QAV");
        qav::QavFile f;
        f.version = 2;
        f.modelId = qav::modelWord("BEN", 255);
        f.ixest = kN;
        f.iynth = kN;
        f.gds[0] = 0;
        f.gds[1] = kN;
        f.gds[2] = kN;
        f.gds[8] = 100;
        // Fills each point row-major at j * kN + i with base + amplitude * sin(0.013 i) *
        // cos(0.017 j), so values stay within base ± amplitude. TEMP at 850 therefore spans 275 to
        // 295 K and SPFH 0.004 to 0.012, and ALAT, with amplitude 0, is 0 everywhere.
        auto field = [](const char* p, const char* l, float base, float amplitude) {
            qav::Field fl;
            fl.param = Word(p);
            fl.level = Word(l);
            fl.hour = 0;
            fl.values.resize(size_t(kN) * kN);
            for (int j = 0; j < kN; ++j)
                for (int i = 0; i < kN; ++i)
                    fl.values[size_t(j) * kN + size_t(i)] =
                        base + amplitude * std::sin(0.013f * float(i)) * std::cos(0.017f * float(j));
            return fl;
        };
        f.fields.push_back(field("ALAT", " SFC", 0.0f, 0.0f));
        f.fields.push_back(field("TEMP", " 850", 285.0f, 10.0f));
        f.fields.push_back(field("SPFH", " 850", 0.008f, 0.004f));
        std::string error;
        // A failed write is only printed and the folder is still returned; the later open of
        // MOIST.QAV then fails, and the benchmark skips.
        if (!qav::writeQav(f, d / "MOIST.QAV", &error)) std::fprintf(stderr, "qavwrite: %s\n", error.c_str());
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

// Each benchmark calls this, so every run starts from reset globals and fresh bindings. The three
// derived files are deleted first so that none from an earlier open remains when GRDOPN runs. A
// nonzero GRDOPN result is failure. nx and ny are then replaced by the retrieved grid size, and
// the forecast hour is set to 0, the only hour written to MOIST.QAV.
bool openFile(const char* name, int32_t& nx, int32_t& ny) {
    core::setInstallRoot(benchFolder());
    app::resetGlobals();
    app::bindInterfaces();
    platform::setInteractive(false);
    for (const char* f : {"GRIDRCTY.DAT", "GRIDGDS.DAT", "EXTRA.GRD"}) fs::remove(benchFolder() / f);
    core::openLog();
    griddataState().openFileChoice.SelectedFileName = name;
    nx = ny = 0;
    if (GRDOPN(true, nx, ny) != 0) return false;
    nx = griddata::retrievedColumns();
    ny = griddata::retrievedRows();
    griddataState().fieldSelection.ForecastHour = 0;
    return true;
}

void BM_CapeOverTheSample(benchmark::State& state) {
    int32_t nx = 0, ny = 0;
    if (!openFile("SAMPLE.QAV", nx, ny)) {
        state.SkipWithError("the open failed");
        return;
    }
    // The profiles are built once, outside the loop, so only CALCCAPE is timed.
    ParcelProfiles profiles;
    if (GETPARCEL(profiles, nx, ny, 0, 1) != 0) {
        state.SkipWithError("no profiles");
        return;
    }
    std::vector<float> out(size_t(nx) * size_t(ny));
    for (auto _ : state) {
        CALCCAPE(out, profiles, Word(" 500"), 1);
        benchmark::DoNotOptimize(out.data());
    }
    // Counting grid points per iteration makes the report read as points per second.
    state.SetItemsProcessed(state.iterations() * int64_t(nx) * ny);
}

void BM_HelicityOfTheSample(benchmark::State& state) {
    int32_t nx = 0, ny = 0;
    if (!openFile("SAMPLE.QAV", nx, ny)) {
        state.SkipWithError("the open failed");
        return;
    }
    std::vector<float> out(size_t(nx) * size_t(ny));
    for (auto _ : state) {
        // The flag is reset before every call, so each GETSHEAR sees the same value even if an
        // earlier call changed it.
        thermoState().shearSettings.ShearLayerFlag = 0;
        if (GETSHEAR(Word("SHER"), out, nx, ny, Word("1000"), Word(" 500"), 0) != 0)
            state.SkipWithError("the shear failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(nx) * ny);
}

void BM_RelativeHumidity1000x1000(benchmark::State& state) {
    int32_t nx = 0, ny = 0;
    if (!openFile("MOIST.QAV", nx, ny) || nx != kN || ny != kN) {
        state.SkipWithError("the open failed");
        return;
    }
    // Inside this function, fs names the field selection and hides the filesystem alias.
    auto& fs = griddataState().fieldSelection;
    fs.CurrentLevelCode = Word(" 850");
    // Room for two full kN x kN fields.
    std::vector<float> grids(size_t(kN) * kN * 2);
    for (auto _ : state) {
        // The level mode and the label flag are reset on every iteration, so each request starts
        // from the same state.
        fs.LevelMode = 0;
        output::setLabelRequestLogged(false);
        int32_t status = 0;
        GRDGET(Word("RELH"), grids, kN, kN, status);
        if (status != 0) state.SkipWithError("the request failed");
        benchmark::DoNotOptimize(grids.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kN) * kN);
}

BENCHMARK(BM_CapeOverTheSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelicityOfTheSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelativeHumidity1000x1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
