// The sounding diagrams: a whole SKEW display of a sample point in a running
// program (one typed line through the command processor), and the hodograph
// diagram alone (its rings take thousands of wind-to-pixel conversions) on a
// 1000 x 700 surface.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <vector>

#include "command/evaluator.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "platform/draw_surface.h"
#include "running_program.h"
#include "settings/state.h"
#include "soundings/hodograph.h"
#include "soundings/state.h"

namespace {
using namespace kest;

bench::RunningProgram* program = nullptr;

void BM_SkewDisplayOfTheSample(benchmark::State& state) {
    if (!program || !program->ready) {
        state.SkipWithError("the sample could not be opened");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(program->run("SKEW LAT5.00S LON60.00W"));
}
BENCHMARK(BM_SkewDisplayOfTheSample)->Unit(benchmark::kMillisecond);

void BM_DrawHodo(benchmark::State& state) {
    DrawSurface surface(1000, 700);
    DrawSurface* kept = platform::currentSurface();
    platform::setCurrentSurface(&surface);
    auto& f = soundingsState().hodographFrame;
    f.left = 50;
    f.bottom = 50;
    f.right = 600;
    f.top = 650;
    surface.setUnits(-0.0005, -0.5 / 700.0, 0.9995, 1.0 - 0.5 / 700.0);
    // A veering, strengthening wind of 40 levels up to 16 km.
    std::vector<float> z, dir, spd;
    for (int k = 0; k < 40; ++k) {
        z.push_back(100.0f + 400.0f * float(k));
        dir.push_back(180.0f + 2.5f * float(k));
        spd.push_back(5.0f + 2.0f * float(k));
    }
    for (auto _ : state) {
        surface.clear(platform::rgbColour(255, 255, 255));
        DRAW_HODO(z.data(), dir.data(), spd.data(), 40, 250.0f, 12.0f, 200.0f, 8.0f, 240.0f, 20.0f, 83.0f);
    }
    platform::setCurrentSurface(kept);
}
BENCHMARK(BM_DrawHodo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::RunningProgram p("soundings");
    program = &p;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program = nullptr;
    return 0;
}
