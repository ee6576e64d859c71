// One command set over a cross section in a running program: a 1-degree
// global file of an analytic temperature on 25 pressure levels is opened,
// "ALVL" and "XSCT" set up a section of all 25 levels along 40 N from 125 W
// to 70 W (55 grid lengths: the 1000-cell section field allows 37 intervals,
// 38 points, with 26 rows), and each iteration is the line "TEMP": the field
// fetched on every level, sampled along the path, and the section contoured
// and labelled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "command/evaluator.h"
#include "maps/state.h"
#include "qavwrite.h"
#include "running_program.h"
#include "sections/state.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

using Program = bench::RunningProgram;
Program* program = nullptr;

constexpr int kNx = 361, kNy = 181, kLevels = 25;

// The analytic file: T = 300 K - 60 K (1 - p / 1000) - 0.4 K |latitude|
// + 5 K sin(longitude), on 1000, 960, ..., 40 hPa.
bool writeAnalyticFile(const fs::path& home) {
    qav::QavFile f;
    f.version = 2;
    f.modelId = qav::modelWord("TST", 255);
    f.ixest = int16_t(kNx);
    f.iynth = int16_t(kNy);
    auto& g = f.gds;
    g[0] = 0;
    g[1] = kNx;
    g[2] = kNy;
    g[3] = 90000;
    g[4] = 0;
    g[5] = 128;
    g[6] = -90000;
    g[7] = 360000;
    g[8] = 1000;
    g[9] = 1000;
    // The latitude and longitude of every point, which the opener requires.
    for (const char* code : {"ALAT", "ALON"}) {
        qav::Field fl;
        fl.param = Word(code);
        fl.level = Word(" SFC");
        fl.hour = 0;
        fl.values.resize(size_t(kNx) * size_t(kNy));
        for (int j = 1; j <= kNy; ++j)
            for (int i = 1; i <= kNx; ++i)
                fl.values[size_t(j - 1) * kNx + size_t(i - 1)] =
                    code[1] == 'L' && code[2] == 'A' ? float(-90 + (j - 1)) : float(i - 1);
        f.fields.push_back(std::move(fl));
    }
    for (int k = 0; k < kLevels; ++k) {
        const int p = 1000 - 40 * k;
        qav::Field fl;
        fl.param = Word("TEMP");
        std::string code = std::to_string(p);
        while (code.size() < 4) code.insert(code.begin(), ' ');
        fl.level = Word(code);
        fl.hour = 0;
        fl.values.resize(size_t(kNx) * size_t(kNy));
        for (int j = 1; j <= kNy; ++j)
            for (int i = 1; i <= kNx; ++i) {
                const double lat = -90.0 + (j - 1), lon = double(i - 1) * M_PI / 180.0;
                fl.values[size_t(j - 1) * kNx + size_t(i - 1)] =
                    float(300.0 - 60.0 * (1.0 - p / 1000.0) - 0.4 * std::fabs(lat) + 5.0 * std::sin(lon));
            }
        f.fields.push_back(std::move(fl));
    }
    return qav::writeQav(f, home / "ANLT.QAV");
}

void BM_CrossSectionOf25Levels(benchmark::State& state) {
    if (!program || !program->ready) {
        state.SkipWithError("the program did not start");
        return;
    }
    static bool setUp = false;  // the benchmark function runs more than once
    for (const char* line : {"OPEN ANLT.QAV", "ALVL", "XSCT  40.00  125.00  40.00   70.00"})
        if (!setUp && program->run(line) != 0) {
            std::system(("tail -20 " + (program->home / "KESTOVARN.LOG").string() + " >&2").c_str());
            state.SkipWithError(line);
            return;
        }
    setUp = true;
    if (mapsState().sectionAndDisplayState.CrossSectionMode != kLevels) {
        state.SkipWithError("the section does not have 25 levels");
        return;
    }
    state.counters["points"] = sectionsState().PathPointCount;
    state.counters["levels"] = mapsState().sectionAndDisplayState.CrossSectionMode;
    for (auto _ : state) benchmark::DoNotOptimize(program->run("TEMP"));
}
BENCHMARK(BM_CrossSectionOf25Levels)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Program p("sections", writeAnalyticFile);
    program = &p;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program = nullptr;
    return 0;
}
