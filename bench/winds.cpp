// Wind displays. The barbs of the bundled sample in a running program: each
// iteration is one typed line through the command processor, the 850 hPa
// wind fetched, a barb drawn at every point over the map background,
// labelled, the panel saved as its backing image (and, in the second case,
// saved as a picture as well). The streamlines of an analytic 360 x 181
// field drawn on a panel surface.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <filesystem>
#include <memory>
#include <tuple>
#include <vector>

#include "command/evaluator.h"
#include "graphics/pen.h"
#include "graphics/state.h"
#include "maps/state.h"
#include "planview/streamlines.h"
#include "platform/draw_surface.h"
#include "running_program.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

using Program = bench::RunningProgram;

Program* program = nullptr;

void BM_BarbsOfTheSample(benchmark::State& state) {
    if (!program || !program->ready) {
        state.SkipWithError("the sample could not be opened");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(program->run("BARB WIND  850"));
}
BENCHMARK(BM_BarbsOfTheSample)->Unit(benchmark::kMillisecond);

// The same, and the picture saved as PRTFIL\W850.PNG ("SAVS" runs after the
// barbs: the sets of a line run from the last to the first).
void BM_BarbsOfTheSampleSavedAsPicture(benchmark::State& state) {
    if (!program || !program->ready) {
        state.SkipWithError("the sample could not be opened");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(program->run("SAVS W850&BARB WIND  850"));
}
BENCHMARK(BM_BarbsOfTheSampleSavedAsPicture)->Unit(benchmark::kMillisecond);

// Westerlies with a train of vortices across a 360 x 181 grid, drawn on a
// panel surface of 1000 x 700 (argument 1) or traced and handed to the pen
// without a surface to paint (argument 0: the tracer's own share).
void BM_StreamlinesOfAnAnalyticField(benchmark::State& state) {
    const int nx = 360, ny = 181;
    std::vector<float> u0(size_t(nx * ny)), v0(size_t(nx * ny));
    const double pi = 3.14159265358979;
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            const double x = 2 * pi * (i - 1) / 60.0, y = pi * (j - 1) / 45.0;
            u0[size_t((j - 1) * nx + i - 1)] = float(8.0 + 15.0 * std::sin(x) * std::cos(y));
            v0[size_t((j - 1) * nx + i - 1)] = float(-15.0 * 45.0 / 60.0 * 2.0 * std::cos(x) * std::sin(y));
        }
    DrawSurface* const panel = platform::currentSurface();
    DrawSurface surface(1000, 700);
    surface.setUnits(0.0, 0.0, 1.0, 1.0);
    platform::setCurrentSurface(state.range(0) != 0 ? &surface : nullptr);
    auto& ps = graphicsState().plotState;
    const auto keepWindow = std::make_tuple(ps.IXWST, ps.IXEST, ps.IYSTH, ps.IYNTH);
    const auto keepPlan = mapsState().planWindow;
    ps.IXWST = 1;
    ps.IXEST = int16_t(nx);
    ps.IYSTH = 1;
    ps.IYNTH = int16_t(ny);
    mapsState().planWindow = PlanWindow{1.0f, 1.0f, float(nx), float(ny)};
    SETCOLR(1);
    std::vector<float> u, v;
    for (auto _ : state) {
        state.PauseTiming();
        u = u0;
        v = v0;
        state.ResumeTiming();
        STRMLN(u.data(), v.data(), nx, ny);
    }
    std::tie(ps.IXWST, ps.IXEST, ps.IYSTH, ps.IYNTH) = keepWindow;
    mapsState().planWindow = keepPlan;
    platform::setCurrentSurface(panel);
}
BENCHMARK(BM_StreamlinesOfAnAnalyticField)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Program p("winds");
    program = &p;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program = nullptr;
    return 0;
}
