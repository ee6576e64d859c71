// One display with its saved picture, in a running program: the program is
// started as for an unattended run (settings, panels), the sample is opened,
// and each iteration is a typed line through the command processor:
//  - "HGHT  500" alone (drawn, and the panel kept as its backing image);
//  - "HGHT  500" then "SAVS BNCH" (the same with the PNG saved);
//  - a 1000 x 1000 grid at full resolution contoured at 20 levels and saved.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "command/evaluator.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "qavwrite.h"
#include "running_program.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

// A 1000 x 1000 latitude-longitude grid (70N to 20.05N, 160W to 110.05W,
// 0.05 degrees) of 500 hPa heights of a wave pattern spanning 600 m, at
// hour 0.
bool writeLargeGrid(const fs::path& file) {
    constexpr int n = 1000;
    qav::QavFile f;
    f.version = 2;
    f.modelId = qav::modelWord("AVN", 255);
    f.ixest = n;
    f.iynth = n;
    const int32_t gds[] = {0, n, n, 70000, 200000, 128, 20050, 249950, 50, 50, 0};
    for (size_t k = 0; k < std::size(gds); ++k) f.gds[k] = gds[k];
    qav::Field h;
    h.param = Word("HGHT");
    h.level = Word(" 500");
    h.values.resize(size_t(n) * size_t(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            h.values[size_t(j) * n + size_t(i)] =
                float(5500.0 + 300.0 * std::sin(i * 0.012) * std::cos(j * 0.009));
    f.fields.push_back(std::move(h));
    // The latitudes of the points, which the opener looks for.
    qav::Field lat;
    lat.param = Word("ALAT");
    lat.level = Word(" SFC");
    lat.values.resize(size_t(n) * size_t(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) lat.values[size_t(j) * n + size_t(i)] = float(70.0 - 0.05 * j);
    f.fields.insert(f.fields.begin(), std::move(lat));
    return qav::writeQav(f, file);
}

using Program = bench::RunningProgram;

Program* program = nullptr;

bool ready(benchmark::State& state) {
    if (program && program->ready) return true;
    state.SkipWithError("the sample could not be opened");
    return false;
}

void BM_HeightsWithoutPicture(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(program->run("HGHT  500"));
}
BENCHMARK(BM_HeightsWithoutPicture)->Unit(benchmark::kMillisecond);

void BM_HeightsWithPicture(benchmark::State& state) {
    if (!ready(state)) return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(program->run("HGHT  500"));
        benchmark::DoNotOptimize(program->run("SAVS BNCH"));
    }
}
BENCHMARK(BM_HeightsWithPicture)->Unit(benchmark::kMillisecond);

// Twenty displays of the five hours and four levels, each with its picture.
void BM_TwentyDisplaysWithPictures(benchmark::State& state) {
    if (!ready(state)) return;
    const char* levels[] = {" 850", " 700", " 500", " 300"};
    const char* hours[] = {"F000", "F024", "F048", "F072", "F096"};
    for (auto _ : state) {
        int k = 0;
        for (const char* level : levels)
            for (const char* hour : hours) {
                benchmark::DoNotOptimize(program->run(std::string("HGHT ") + level + " " + hour));
                benchmark::DoNotOptimize(program->run("SAVS SEQ" + std::to_string(k++)));
            }
    }
    // Seconds a display (with its picture).
    state.counters["per_display"] = benchmark::Counter(
        20.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TwentyDisplaysWithPictures)->Unit(benchmark::kMillisecond);

// A 1000 x 1000 grid: opened once (it stays the open file: this benchmark
// runs last), then each iteration contours it at 20 levels at full
// resolution and saves the picture. Full resolution is as fine as the panel
// allows, a quarter of its pixels: on a 1000 x 700 panel every fourth point
// of this grid (the counters say what was contoured).
void BM_LargeGridContouredAndSaved(benchmark::State& state) {
    if (!ready(state)) return;
    // The benchmark runs this function more than once (a trial run first):
    // each run asks for full resolution again, as the last one ended with "NRMG".
    static const bool opened = program->run("OPEN LARGE.QAV") == 0;
    if (!opened || program->run("FULG") != 0) {
        std::system(("tail -20 " + (program->home / "KESTOVARN.LOG").string()).c_str());
        state.SkipWithError("the large grid could not be opened");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(program->run("HGHT  500 C030"));
        benchmark::DoNotOptimize(program->run("SAVS LARG"));
    }
    // What was contoured: "full resolution" lifts the fixed point limit, but
    // the retrieved grid still holds at most a quarter of the panel's pixels,
    // and only the plan area's part of the file.
    const auto& geometry = mapsState().gridGeometry;
    state.counters["contoured_points"] = double(geometry.NX) * double(geometry.NY);
    state.counters["thinning_step"] = double(griddataState().retrievalWindow.step);
    program->run("NRMG");
}
BENCHMARK(BM_LargeGridContouredAndSaved)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Program p("display", [](const fs::path& home) { return writeLargeGrid(home / "LARGE.QAV"); });
    program = &p;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program = nullptr;
    return 0;
}
