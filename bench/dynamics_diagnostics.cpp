// The dynamic diagnostics: Ertel potential vorticity at 500 hPa of the bundled
// sample (the column fetched, the balanced winds relaxed), and Petterssen
// frontogenesis of a wind pair on a 1000 x 1000 file (theta and the grid
// distance fetched through the field request).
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
#include "dynamics/diagnostics.h"
#include "griddata/field_reader.h"
#include "griddata/grid_open.h"
#include "griddata/state.h"
#include "platform/dialogs.h"
#include "qavwrite.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

constexpr int kN = 1000;

// Built once, like the doit installation folder. Only two map data files and the sample are
// copied, and a kN x kN file, FRONT.QAV, is written beside them.
const fs::path& benchFolder() {
    static fs::path dir = [] {
        char tmpl[] = "/tmp/kest-bench-dynamics-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-bench-dynamics";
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
        f.gds[0] = 5;
        f.gds[1] = kN;
        f.gds[2] = kN;
        f.gds[6] = -105000;
        f.gds[7] = 20000;
        // Each value is base + amplitude·sin(0.013 i)·cos(0.017 j). With amplitude 0 the field is
        // constant, such as DMAP at 20000 everywhere. THTA at 850 stays within 282 to 298.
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
        f.fields.push_back(field("ALAT", " SFC", 45.0f, 0.0f));
        f.fields.push_back(field("DMAP", " SFC", 20000.0f, 0.0f));
        f.fields.push_back(field("FFFF", " SFC", 1.0e-4f, 0.0f));
        f.fields.push_back(field("THTA", " 850", 290.0f, 8.0f));
        std::string error;
        // A failed write is only reported on stderr; the later open of FRONT.QAV then fails and
        // that benchmark is skipped.
        if (!qav::writeQav(f, d / "FRONT.QAV", &error)) std::fprintf(stderr, "qavwrite: %s\n", error.c_str());
        // Static, because the captureless atexit lambda can reach only static storage.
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

// Every open starts from a full reset: install root, globals, bound interfaces and non-interactive
// mode.
bool openFile(const char* name, int32_t& nx, int32_t& ny) {
    core::setInstallRoot(benchFolder());
    app::resetGlobals();
    app::bindInterfaces();
    platform::setInteractive(false);
    // Files that an earlier open may have left in the folder are deleted first. fs::remove does
    // not throw when a file is absent.
    for (const char* f : {"GRIDRCTY.DAT", "GRIDGDS.DAT", "EXTRA.GRD"}) fs::remove(benchFolder() / f);
    core::openLog();
    griddataState().openFileChoice.SelectedFileName = name;
    nx = ny = 0;
    if (GRDOPN(true, nx, ny) != 0) return false;
    // nx and ny are replaced by the retrieved grid's columns and rows, and these size the stacks
    // in the benchmarks.
    nx = griddata::retrievedColumns();
    ny = griddata::retrievedRows();
    griddataState().fieldSelection.ForecastHour = 0;
    return true;
}

void BM_ErtelPVOfTheSample(benchmark::State& state) {
    int32_t nx = 0, ny = 0;
    if (!openFile("SAMPLE.QAV", nx, ny)) {
        state.SkipWithError("the open failed");
        return;
    }
    griddataState().fieldSelection.CurrentLevelCode = Word(" 500");
    // Two grids of the retrieved size, matching the count of 2 passed to CALCERPV.
    std::vector<float> stack(size_t(nx) * size_t(ny) * 2);
    for (auto _ : state) {
        int32_t status = 0;
        CALCERPV(stack, nx, ny, 2, status);
        if (status != 0) state.SkipWithError("ERPV failed");
        benchmark::DoNotOptimize(stack.data());
    }
    // One item per grid point per iteration.
    state.SetItemsProcessed(state.iterations() * int64_t(nx) * ny);
}

void BM_PetterssenFrontogenesis1000x1000(benchmark::State& state) {
    int32_t nx = 0, ny = 0;
    // The retrieved grid must be the whole 1000 x 1000 file; a smaller window skips the benchmark.
    if (!openFile("FRONT.QAV", nx, ny) || nx != kN || ny != kN) {
        state.SkipWithError("the open failed");
        return;
    }
    // The level selects the 850 theta stored in FRONT.QAV.
    griddataState().fieldSelection.CurrentLevelCode = Word(" 850");
    // work holds kFrontogenesisWorkGrids grids of kN² points each.
    std::vector<float> u(size_t(kN) * kN), v(u.size()), out(u.size()),
        work(kFrontogenesisWorkGrids * u.size());
    for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i) {
            // Analytic wind with small linear trends; at i = j = 0, u is 10 and v is 0.
            u[size_t(j) * kN + size_t(i)] = 10.0f * std::cos(0.011f * float(j)) + 0.001f * float(i);
            v[size_t(j) * kN + size_t(i)] = 5.0f * std::sin(0.019f * float(i)) - 0.002f * float(j);
        }
    for (auto _ : state) {
        int32_t status = 0;
        // The winds come in as arrays, and the status is checked after each call.
        CALCFRTG(u.data(), v.data(), out.data(), work, kN, kN, status);
        if (status != 0) state.SkipWithError("FRTG failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kN) * kN);
}

BENCHMARK(BM_ErtelPVOfTheSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PetterssenFrontogenesis1000x1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
