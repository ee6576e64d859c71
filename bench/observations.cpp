// Observations: "STWX" of 10,000 surface stations over the observation grid
// file of the installation (station models placed with overlap rejection on
// a panel-sized surface), and STLTLN of the station on the last line of the
// shipped station table.
#include <benchmark/benchmark.h>
#include <unistd.h>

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
#include "graphics/state.h"
#include "griddata/grid_open.h"
#include "griddata/state.h"
#include "observations/station_lookup.h"
#include "observations/station_plots.h"
#include "platform/dialogs.h"
#include "platform/draw_surface.h"
#include "settings/colour_table.h"
#include "settings/graphics_parameters.h"
#include "settings/settings_loader.h"
#include "settings/state.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

// The copy of the source tree's data folder happens only on the first call; later calls return the
// same path.
fs::path installation() {
    static fs::path dir = [] {
        char tmpl[] = "/tmp/kest-bench-obs-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-bench-obs";
        fs::copy(fs::path(KEST_SOURCE_DIR) / "data", d,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // create_directories does nothing for folders that the copy already made, so only the
        // missing ones are created.
        for (const char* f : {"DATA", "USER", "MACROS", "OBS", "MAPFIL", "PRTFIL", "BATCH"})
            fs::create_directories(d / f);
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

// 10,000 surface stations on a 125 x 80 lattice over the grid (25-50 N,
// 125-65 W).
void writeTenThousandStations(const fs::path& file) {
    // Each station takes two lines; n counts 0 to 9999, so n % 10000 leaves it unchanged and every
    // identifier is distinct.
    std::ofstream out(file);
    char line[128];
    int n = 0;
    for (int j = 0; j < 80; ++j) {
        for (int i = 0; i < 125; ++i, ++n) {
            // j = 79 gives 49.2 and i = 124 gives -66.22, so the lattice spans 25.5-49.2 N and
            // 124.5-66.22 W in steps of 0.3 and 0.47 degrees.
            const double lat = 25.5 + j * 0.3, lon = -124.5 + i * 0.47;
            std::snprintf(line, sizeof line, " %04d %05d%9.2f%9.2f%9.2f%9.2f%9.2f%9.2f%9.2f\n", n % 10000,
                          n % 100000, lat, lon, 100.0, 10.0 + (n % 7), 2.0, 0.0, 0.0);
            out << line;
            // The second column is (n * 37) % 360; for example, n = 10 gives 370 % 360 = 10.
            std::snprintf(line, sizeof line, "  %9.2f%9.2f%9.2f%9.2f%9.2f%9.2f%9.2f%9.2f\n", 123.0,
                          double((n * 37) % 360), 8.0, 0.0, 999.0, double(n % 9), -9999.0, -9999.0);
            out << line;
        }
    }
    // This line is written after all 10,000 station pairs and is the last line of the file.
    out << " **** 99999\n";
}

// Settings, colours, the station file, the grid and the surface are all prepared once, so only the
// STATIONWX call and one pixel read are timed.
void BM_StwxOfTenThousandStations(benchmark::State& state) {
    core::setInstallRoot(installation());
    app::resetGlobals();
    platform::setInteractive(false);
    core::openLog();
    app::bindInterfaces();
    // If the settings do not load, the benchmark is skipped before LOADCOLOR, the station file and
    // GRDOPN run.
    if (PROPERTIESLOAD() != kSettingsLoaded) {
        state.SkipWithError("no settings");
        return;
    }
    LOADCOLOR();
    // The station file is written into OBS before GRDOPN opens DEC1505S12.QAV and before the timed
    // loop starts.
    writeTenThousandStations(installation() / "OBS" / "DEC1505S12.DAT");
    griddataState().openFileChoice.SelectedFileName = "DEC1505S12.QAV";
    int32_t nx = 0, ny = 0;
    if (GRDOPN(true, nx, ny) != 0) {
        state.SkipWithError("the observation grid file did not open");
        return;
    }
    DrawSurface surface(1000, 700);
    surface.setUnits(0.0, 0.0, 1.0, 1.0);
    platform::setCurrentSurface(&surface);
    // The window metrics are set to the surface's 1000 x 700 before SETGRAPHICSPARMS runs.
    auto& m = settingsState().windowMetrics;
    m.width = surface.width();
    m.height = surface.height();
    SETGRAPHICSPARMS();
    // The kernel's window as the program's panel selection leaves it.
    graphicsState().windowGeometry = {surface.width(), surface.height()};
    auto& k = graphicsState().kernel;
    // The clip rectangle covers the whole surface.
    k.clip = {0, 0, surface.width(), surface.height(), 1, 1};
    k.TextSize = 1.0f;
    k.TextFont = 31;
    k.TextMode = 1;
    griddataState().fieldSelection.CurrentLevelCode = Word(" SFC");
    for (auto _ : state) {
        STATIONWX(nx, ny);
        benchmark::DoNotOptimize(surface.pixel(500, 300));
    }
    // The surface is a local, so it is unset as the current surface before it goes out of scope.
    platform::setCurrentSurface(nullptr);
    core::closeLog();
}
BENCHMARK(BM_StwxOfTenThousandStations)->Unit(benchmark::kMillisecond);

void BM_StltlnOfTheLastLine(benchmark::State& state) {
    core::setInstallRoot(installation());
    // The whole table is read and only its final line is kept; if the file is empty, last stays
    // empty and substr gives an empty identifier.
    std::ifstream in(installation() / "DATA" / "STNID.DAT");
    std::string line, last;
    while (std::getline(in, line)) last = line;
    const Word id(last.substr(0, 4));
    for (auto _ : state) {
        float lat = 0, lon = 0;
        // status is reset to 1 on each pass, and the outputs are summed into DoNotOptimize so the
        // call is kept.
        int32_t status = 1;
        STLTLN(id, lat, lon, status);
        benchmark::DoNotOptimize(lat + lon + float(status));
    }
}
BENCHMARK(BM_StltlnOfTheLastLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
