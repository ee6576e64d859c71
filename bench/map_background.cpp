// The map background of a plan view: drawing it from its segment cache onto
// a 1000 x 700 panel (what every new background picture costs), and
// projecting the shipped world map and the net into the cache (what every new
// plan area costs), on the bundled sample's 5-degree latitude/longitude grid
// over the whole globe and over Europe.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/all_state.h"
#include "app/bindings.h"
#include "core/log.h"
#include "core/paths.h"
#include "graphics/state.h"
#include "maps/map_background.h"
#include "maps/state.h"
#include "planview/state.h"
#include "platform/dialogs.h"
#include "platform/draw_surface.h"
#include "settings/state.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

const fs::path& benchFolder() {
    static fs::path dir = [] {
        char tmpl[] = "/tmp/kest-bench-map-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-bench-map";
        fs::create_directories(d / "DATA");
        // The shipped world map, found from the program's folder upward
        // (build/bench/ lies two folders below the source tree).
        std::error_code ec;
        bool copied = false;
        for (fs::path p = fs::read_symlink("/proc/self/exe", ec).parent_path(); !copied && !p.empty();
             p = p.parent_path()) {
            const fs::path map = p / "data" / "DATA" / "WORLD.MAP";
            if (fs::exists(map)) {
                fs::copy_file(map, d / "DATA" / "WORLD.MAP", fs::copy_options::overwrite_existing, ec);
                copied = !ec;
            }
            if (p == p.root_path()) break;
        }
        if (!copied) std::fprintf(stderr, "data/DATA/WORLD.MAP not found above the program's folder\n");
        static fs::path removeAtExit;
        removeAtExit = d;
        std::atexit([] {
            std::error_code e;
            fs::remove_all(removeAtExit, e);
        });
        return d;
    }();
    return dir;
}

// The sample's grid (72 x 37, 5 degrees, column 1 on 0E, row 1 on 90S), the
// world map file, and the window of columns ixw..ixe, rows iys..iyn.
void setUp(int ixw, int ixe, int iys, int iyn, float flon) {
    core::setInstallRoot(benchFolder());
    app::resetGlobals();
    // What the program binds at start-up (the drawing records its pages).
    app::bindInterfaces();
    platform::setInteractive(false);
    core::openLog();
    auto& mp = mapsState().mapProjection;
    mp.ProjectionCode = Word("LTLN");
    mp.ORIENT = mp.workOrient = -89.0f;
    mp.XMESHL = mp.workXmeshl = 5000.0f * 0.1111111f;
    mp.TRULAT = mp.workTrulat = -90.0f;
    mp.poleI = mp.poleJ = mp.workPoleI = mp.workPoleJ = 1.0f;
    mp.IXS = 1;
    mp.IXE = 72;
    mp.IYS = 1;
    mp.IYE = 37;
    auto& ps = graphicsState().plotState;
    ps.IXWST = int16_t(ixw);
    ps.IXEST = int16_t(ixe);
    ps.IYSTH = int16_t(iys);
    ps.IYNTH = int16_t(iyn);
    mapsState().planWindow = GridWindow{float(ixw), float(iys), float(ixe), float(iyn)};
    mapsState().planArea.FLON = flon;
    auto& s = settingsState().settingsStore;
    s.mapSourceFlags.WorldMapFlag = true;
    s.mapFileSelection.MapFileName = "DATA\\WORLD.MAP";
}

void BM_ProjectWorldMapIntoCache(benchmark::State& state) {
    const bool europe = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (europe)
            setUp(1, 12, 23, 35, -25.0f);  // 0E..55E, 20N..80N
        else
            setUp(1, 72, 1, 37, 0.0f);
        state.ResumeTiming();
        const auto& ps = graphicsState().plotState;
        QCNMP1(ps.IYSTH, ps.IYNTH, ps.IXWST, ps.IXEST);
    }
}
BENCHMARK(BM_ProjectWorldMapIntoCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DrawMapBackgroundFromCache(benchmark::State& state) {
    const bool europe = state.range(0) == 1;
    if (europe)
        setUp(1, 12, 23, 35, -25.0f);
    else
        setUp(1, 72, 1, 37, 0.0f);
    const auto& ps = graphicsState().plotState;
    QCNMP1(ps.IYSTH, ps.IYNTH, ps.IXWST, ps.IXEST);
    DrawSurface surface(1000, 700);
    surface.setUnits(0, 0, 1, 1);
    platform::setCurrentSurface(&surface);
    for (auto _ : state) {
        DMPMAP(1, 0x5a5a5a);
        DMPMAP(0, 0x969696);
        surface.flush();
    }
    platform::setCurrentSurface(nullptr);
}
BENCHMARK(BM_DrawMapBackgroundFromCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
