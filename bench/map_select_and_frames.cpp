// The map selection panel's drawing pass over the shipped outline
// DATA\WRLD1.MAP and its net, onto a 711 x 551 pane (what every zoom or pan
// of the panel costs), and showing one saved 1120 x 800 animation frame in a
// panel (what every frame of a playing animation costs), on the bundled
// sample's 5-degree latitude/longitude grid.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/all_state.h"
#include "core/log.h"
#include "core/paths.h"
#include "maps/map_select_view.h"
#include "maps/state.h"
#include "platform/dialogs.h"
#include "platform/draw_surface.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

const fs::path& benchFolder() {
    static fs::path dir = [] {
        char tmpl[] = "/tmp/kest-bench-select-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-bench-select";
        fs::create_directories(d / "DATA");
        const fs::path map = fs::path(KEST_SOURCE_DIR) / "data" / "DATA" / "WRLD1.MAP";
        std::error_code ec;
        fs::copy_file(map, d / "DATA" / "WRLD1.MAP", fs::copy_options::overwrite_existing, ec);
        if (ec) std::fprintf(stderr, "%s not found\n", map.string().c_str());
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

// The sample's grid: 73 x 37, 5 degrees, column 1 on 0E, row 1 on 90S.
void setUp() {
    core::setInstallRoot(benchFolder());
    app::resetGlobals();
    platform::setInteractive(false);
    core::openLog();
    auto& mp = mapsState().mapProjection;
    mp.ProjectionCode = Word("LTLN");
    mp.ORIENT = mp.workOrient = -89.0f;
    mp.XMESHL = mp.workXmeshl = 5000.0f * 0.1111111f;
    mp.TRULAT = mp.workTrulat = -90.0f;
    mp.poleI = mp.poleJ = mp.workPoleI = mp.workPoleJ = 1.0f;
    mp.IXS = 1;
    mp.IXE = 73;
    mp.IYS = 1;
    mp.IYE = 37;
}

// One drawing pass: the view laid out, the pane cleared, the outline and the
// net drawn (the default view of the whole globe, and North America).
void BM_MapSelectDrawingPass(benchmark::State& state) {
    setUp();
    DrawSurface pane(711, 551);
    pane.setUnits(0.0, 0.0, 1.0, 1.0);
    for (auto _ : state) {
        maps::SelectView view;
        if (state.range(0) == 1) {
            view.FLAT = 40.0f;
            view.FLON = 100.0f;
            view.BLOWUP = 30.0f;
        }
        maps::layOutView(view);
        pane.clear(platform::rgbColour(0, 0, 0));
        pane.setColour(platform::rgbColour(255, 255, 255));
        maps::drawSelectView(view, "DATA\\WRLD1.MAP", [&](float x, float y, int pen) {
            if (pen == 3)
                pane.moveTo(x, y);
            else if (pen == 2)
                pane.lineTo(x, y);
            else
                pane.marker(x, y, MarkerKind::Dot, 1);
        });
        pane.flush();
        benchmark::DoNotOptimize(pane.pixel(355, 275));
    }
}
BENCHMARK(BM_MapSelectDrawingPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Loading one 1120 x 800 frame into a panel of that size.
void BM_ShowAnimationFrame(benchmark::State& state) {
    setUp();
    const fs::path frame = benchFolder() / "001.BMP";
    {
        DrawSurface picture(1120, 800);
        picture.setUnits(0.0, 0.0, 1.0, 1.0);
        picture.clear(platform::rgbColour(0, 0, 80));
        picture.setColour(platform::rgbColour(255, 255, 0));
        for (int k = 0; k < 200; ++k) {
            picture.moveTo(0.005f * float(k), 0.0f);
            picture.lineTo(1.0f - 0.005f * float(k), 1.0f);
        }
        picture.save(frame);
    }
    DrawSurface panel(1120, 800);
    for (auto _ : state) {
        benchmark::DoNotOptimize(panel.load(frame));
    }
}
BENCHMARK(BM_ShowAnimationFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
