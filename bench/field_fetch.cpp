// Field requests on a version-2 grid file of 1000 x 1000 points: fetching
// and unpacking one stored field through GRDGET (inventory lookup, record
// reading, one pass over the code stream, the request log), and a layer mean
// of two such fields.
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
#include "app/state.h"
#include "core/log.h"
#include "core/paths.h"
#include "griddata/field_request.h"
#include "griddata/grid_open.h"
#include "griddata/state.h"
#include "output/label_inputs.h"
#include "output/label_store.h"
#include "platform/dialogs.h"
#include "qavwrite.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

constexpr int kN = 1000;

// Built once per process. GRID.DAT gets a single line, and FETCH.QAV holds an ALAT field and
// heights at 850 and 500.
const fs::path& benchFolder() {
    static fs::path dir = [] {
        char tmpl[] = "/tmp/kest-bench-field-fetch-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-bench-field-fetch";
        fs::create_directories(d / "GRIB");
        std::ofstream(d / "GRIB" / "GRID.DAT") << "255 L\n";
        qav::QavFile f;
        f.version = 2;
        f.modelId = qav::modelWord("BEN", 255);
        f.ixest = kN;
        f.iynth = kN;
        f.gds[0] = 0;
        f.gds[1] = kN;
        f.gds[2] = kN;
        // Besides the type and the two dimensions, only this GDS entry is set.
        f.gds[8] = 100;
        // Each value is base + 40·sin(0.013 i)·cos(0.017 j) + 0.02 j. The last term adds about 20
        // at row 999.
        auto field = [](const char* p, const char* l, float base) {
            qav::Field fl;
            fl.param = Word(p);
            fl.level = Word(l);
            fl.hour = 0;
            fl.values.resize(size_t(kN) * kN);
            for (int j = 0; j < kN; ++j)
                for (int i = 0; i < kN; ++i)
                    fl.values[size_t(j) * kN + size_t(i)] =
                        base + 40.0f * std::sin(0.013f * float(i)) * std::cos(0.017f * float(j)) +
                        0.02f * float(j);
            return fl;
        };
        f.fields.push_back(field("ALAT", " SFC", 0.0f));
        f.fields.push_back(field("HGHT", " 850", 1500.0f));
        f.fields.push_back(field("HGHT", " 500", 5600.0f));
        std::string error;
        if (!qav::writeQav(f, d / "FETCH.QAV", &error)) std::fprintf(stderr, "qavwrite: %s\n", error.c_str());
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

// Opens the file afresh; the retrieval window is the whole grid.
bool openFile() {
    // The same reset as in the dynamics benchmark, but without rebinding interfaces.
    core::setInstallRoot(benchFolder());
    app::resetGlobals();
    platform::setInteractive(false);
    // Files that an earlier open may have left are deleted before opening.
    for (const char* f : {"GRIDRCTY.DAT", "GRIDGDS.DAT", "EXTRA.GRD"}) fs::remove(benchFolder() / f);
    core::openLog();
    // The request log is restarted before the open, and again before each timed request.
    griddata::restartRequestLog();
    griddataState().openFileChoice.SelectedFileName = "FETCH.QAV";
    int32_t nx = 0, ny = 0;
    // True only when the open succeeds and the retrieved grid is the full kN x kN.
    return GRDOPN(true, nx, ny) == 0 && nx == kN && ny == kN;
}

// levelMode 0 fetches HGHT at the current level, and 3 uses the two layer levels set below.
void fetch(benchmark::State& state, int16_t levelMode) {
    if (!openFile()) {
        state.SkipWithError("the open failed");
        return;
    }
    auto& fs = griddataState().fieldSelection;
    fs.CurrentLevelCode = Word(" 500");
    fs.LayerLevels = {Word(" 850"), Word(" 500")};
    // Room for two fields, enough for either mode.
    std::vector<float> grids(size_t(kN) * kN * 2);
    for (auto _ : state) {
        // Set inside the loop, so each request sees the chosen mode.
        fs.LevelMode = levelMode;
        // Each request stands for the first of a new command set.
        output::setLabelRequestLogged(false);
        griddata::restartRequestLog();
        int32_t status = 0;
        GRDGET(Word("HGHT"), grids, kN, kN, status);
        if (status != 0) state.SkipWithError("the request failed");
        benchmark::DoNotOptimize(grids.data());
        // ClobberMemory makes the writes into grids count as observable, so the fetch cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    // Two fields count for any mode other than 0. Mode 3 gives 2,000,000 items per iteration, and
    // mode 0 gives 1,000,000.
    state.SetItemsProcessed(state.iterations() * int64_t(kN) * kN * (levelMode == 0 ? 1 : 2));
}

// Mode 0 times one stored field, and mode 3 times the layer mean of the 850 and 500 fields.
void BM_FetchOneField1000x1000(benchmark::State& state) { fetch(state, 0); }
void BM_LayerMeanOfTwoFields1000x1000(benchmark::State& state) { fetch(state, 3); }

BENCHMARK(BM_FetchOneField1000x1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerMeanOfTwoFields1000x1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
