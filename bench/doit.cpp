// One command set through the evaluator on the bundled sample: "ADVT TEMP
// WIND  500" fetches the temperature and the wind, takes the grid distance
// and advects, with the display replaced by one that draws nothing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/all_state.h"
#include "app/bindings.h"
#include "app/state.h"
#include "command/evaluator.h"
#include "command/interfaces.h"
#include "core/log.h"
#include "core/paths.h"
#include "griddata/grid_open.h"
#include "griddata/state.h"
#include "platform/dialogs.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

// The installation: the shipped data files and the sample.
fs::path installation() {
    // The static's initializer runs once per process, so every call returns the same folder.
    // mkdtemp fills in the XXXXXX in place and returns null on failure; the fallback is then a
    // fixed name under the system temp directory.
    static fs::path dir = [] {
        char tmpl[] = "/tmp/kest-bench-doit-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-bench-doit";
        // The whole shipped data tree is copied recursively, and existing files are overwritten,
        // so a reused fallback folder gets the current contents.
        fs::copy(fs::path(KEST_SOURCE_DIR) / "data", d,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Folders the program looks for under the installation root are created empty when the
        // copy did not bring them.
        for (const char* f : {"DATA", "USER", "MACROS", "OBS", "MAPFIL", "PRTFIL", "BATCH"})
            fs::create_directories(d / f);
        // The path lives in a static because the atexit callback is a captureless lambda, which
        // can only reach static storage. Removal errors go into the error_code and are ignored.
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

// A display that draws nothing.
class NoDisplay final : public PlanDisplay {
  public:
    // Every override draws nothing. Those with a status out-parameter set it to 0, so callers see
    // success.
    void scalar(float*, int, int, float, float, Word, Word, int, char) override {}
    void vectors(float*, float*, float*, int, int, int, char, int& status) override { status = 0; }
    void labels(bool, std::span<const Word>, std::string_view, int, float, float, float, float) override {}
    void map() override {}
    void stationIds(int32_t, int32_t, int32_t) override {}
    void stationModels(int32_t, int32_t) override {}
    void fronts(std::span<float>, int32_t, int32_t, std::string&, int32_t& status) override { status = 0; }
    void sectionColumn(const float*, int32_t, int32_t, int32_t, int32_t, float*) override {}
    void fillSectionRows(float*, int32_t, int32_t) override {}
    void fillSectionColumns(float*, int32_t, int32_t) override {}
};

// All setup runs each time the library calls this function: install root, globals, log, interfaces
// and display binding. Each run therefore opens the sample from a fresh state.
void BM_DoitAdvectionOnTheSample(benchmark::State& state) {
    core::setInstallRoot(installation());
    app::resetGlobals();
    platform::setInteractive(false);
    core::openLog();
    app::bindInterfaces();
    // Static, so the bound display stays alive after this function returns and across later runs.
    static NoDisplay display;
    command::bindPlanDisplay(display);
    griddataState().openFileChoice.SelectedFileName = "SAMPLE.QAV";
    int32_t nx = 0, ny = 0;
    // GRDOPN writes the grid's dimensions into nx and ny, and a nonzero result means the open
    // failed.
    if (GRDOPN(true, nx, ny) != 0) {
        state.SkipWithError("the sample did not open");
        return;
    }
    // Working stack of 20 zero-filled grids of nx by ny points.
    std::vector<float> stack(size_t(nx) * size_t(ny) * 20, 0.0f);
    EnsembleAccumulators acc;
    for (auto& g : acc.grids) g.assign(size_t(nx) * size_t(ny), 0.0f);
    for (auto _ : state) {
        // Level and hour are set again in each iteration, so every run of the set starts from the
        // same selection.
        auto& fs = griddataState().fieldSelection;
        fs.CurrentLevelCode = Word(" 500");
        fs.ForecastHour = 0;
        CommandSet set;
        // Words are stored from index 0 while count grows, ending at 3. The command line then
        // copies them one by one.
        for (const char* w : {"ADVT", "TEMP", "WIND"}) set.words[size_t(set.count++)] = Word(w);
        CommandLineWords line;
        for (int k = 0; k < set.count; ++k) line.words[size_t(k)] = set.words[size_t(k)];
        const int status = DOIT(set, line, stack, nx, ny, acc, 1);
        // A nonzero status marks the benchmark as skipped, but the loop is not left.
        if (status != 0) state.SkipWithError("the set failed");
        benchmark::DoNotOptimize(stack.data());
    }
}
BENCHMARK(BM_DoitAdvectionOnTheSample)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
