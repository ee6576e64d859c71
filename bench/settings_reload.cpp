// The reload that the main loop runs before every message: the 97-line
// settings file and the contour-fill defaults (PROPERTIESLOAD), then the
// colour table (LOADCOLOR), on the shipped files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/all_state.h"
#include "core/log.h"
#include "core/paths.h"
#include "platform/dialogs.h"
#include "settings/colour_table.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

// Builds the private install root once per process: the static is set by a lambda on the first
// call only. mkdtemp makes a unique folder, and if it returns null a fixed name under the system
// temp directory is used instead. Only the settings file and the contour-fill defaults are copied
// into USER, overwriting any copies already there.
const fs::path& benchFolder() {
    static fs::path dir = [] {
        char tmpl[] = "/tmp/kest-bench-settings-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-bench-settings";
        fs::create_directories(d / "USER");
        const fs::path shipped = fs::path(KEST_SOURCE_DIR) / "data" / "USER";
        for (const char* f : {"KESTCFG.DAT", "KESTCONTFILLDEF.DAT"})
            fs::copy_file(shipped / f, d / "USER" / f, fs::copy_options::overwrite_existing);
        // std::atexit takes a function with no captures, so the path is kept in a static that the
        // lambda reads. remove_all uses its error_code form so that cleanup at exit cannot throw.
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

// Only the two loads are timed. Root, globals, interactivity and log are set once beforehand, and
// the log is closed after the loop. A failed PROPERTIESLOAD marks the run as an error but does not
// leave the loop, so LOADCOLOR still runs that iteration.
void BM_SettingsReloadBeforeEachMessage(benchmark::State& state) {
    core::setInstallRoot(benchFolder());
    app::resetGlobals();
    platform::setInteractive(false);
    core::openLog();
    for (auto _ : state) {
        if (PROPERTIESLOAD() != kSettingsLoaded) state.SkipWithError("the settings did not load");
        LOADCOLOR();
        benchmark::DoNotOptimize(settingsState().colourTable.PlotColourTable[0]);
    }
    core::closeLog();
}
BENCHMARK(BM_SettingsReloadBeforeEachMessage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
