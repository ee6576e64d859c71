// The whole plan view of the bundled sample in a running program: the
// program is started (settings, panels, the main window offscreen), the
// sample is opened, and each iteration is one typed line "HGHT 500" through
// the command processor: the field fetched, contoured over the map
// background, labelled, and the panel saved as its backing image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "command/evaluator.h"
#include "running_program.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

using Program = bench::RunningProgram;

Program* program = nullptr;

void BM_PlanViewOfTheSample(benchmark::State& state) {
    if (!program || !program->ready) {
        state.SkipWithError("the sample could not be opened");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(program->run("HGHT 500"));
}
BENCHMARK(BM_PlanViewOfTheSample)->Unit(benchmark::kMillisecond);

// The 850 hPa temperature colour-filled every 4 degrees: the field fetched,
// the bands filled, the map drawn over them, the colour bar, the key and the
// label lines, and the panel saved as its backing image.
void BM_ColourFillOfTheSample(benchmark::State& state) {
    if (!program || !program->ready) {
        state.SkipWithError("the sample could not be opened");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(program->run("CTFC TEMP  850 C004"));
}
BENCHMARK(BM_ColourFillOfTheSample)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Program p("plan-view");
    program = &p;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program = nullptr;
    return 0;
}
