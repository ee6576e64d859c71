// The profile export and the trajectory in a running program. "BUFK" of 5
// hours x 10 pressure levels on a 300 x 300 latitude/longitude grid (each
// hour: the 8 x 8 window, 37 surface requests, 6 a level, the parcel
// analysis, the file written and renamed); a 5-day "TRAJ" on the bundled
// sample at 500 hPa (10-minute steps, each a window and two requests).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "command/evaluator.h"
#include "griddata/state.h"
#include "qavwrite.h"
#include "running_program.h"

namespace {
namespace fs = std::filesystem;
using namespace kest;

using Program = bench::RunningProgram;
Program* program = nullptr;

// 300 x 300 points every 0.1 degree from 20 N, 120 W; hours 0 to 24 by 6;
// levels 1000 to 100 hPa by 100.
bool writeGrid(const fs::path& home) {
    constexpr int kN = 300;
    qav::QavFile f;
    f.modelId = qav::modelWord("BEN", 255);
    f.ixest = kN;
    f.iynth = kN;
    f.year = 2005;
    f.month = 1;
    f.day = 3;
    f.gds[1] = kN;
    f.gds[2] = kN;
    f.gds[3] = 49900;
    f.gds[4] = -120000;
    f.gds[5] = 128;
    f.gds[6] = 20000;
    f.gds[7] = -90100;
    f.gds[8] = 100;
    f.gds[9] = 100;
    auto field = [](const char* p, const char* l, int16_t h, float base, float amplitude) {
        qav::Field fl;
        fl.param = Word(p);
        fl.level = Word(l);
        fl.hour = h;
        fl.values.resize(size_t(kN) * kN);
        for (int j = 0; j < kN; ++j)
            for (int i = 0; i < kN; ++i)
                fl.values[size_t(j) * kN + size_t(i)] =
                    base + amplitude * std::sin(0.02f * float(i)) * std::cos(0.03f * float(j));
        return fl;
    };
    qav::Field lat = field("ALAT", " SFC", 0, 0.0f, 0.0f);
    for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i) lat.values[size_t(j) * kN + size_t(i)] = 20.0f + 0.1f * float(j);
    f.fields.push_back(lat);
    for (int16_t h = 0; h <= 24; h += 6) {
        f.fields.push_back(field("PMSL", " SFC", h, 1013.0f, 5.0f));
        f.fields.push_back(field("PRES", " SFC", h, 980.0f, 5.0f));
        f.fields.push_back(field("TEMP", "  2M", h, 290.0f, 3.0f));
        f.fields.push_back(field("DWPT", "  2M", h, 283.0f, 3.0f));
        for (int p = 1000; p >= 100; p -= 100) {
            char level[8];
            std::snprintf(level, sizeof level, "%4d", p);
            const float k = float(p) / 1000.0f;
            f.fields.push_back(field("HGHT", level, h, 44330.0f * (1.0f - std::pow(k, 0.19f)), 20.0f));
            f.fields.push_back(field("TEMP", level, h, 288.0f * std::pow(k, 0.19f), 2.0f));
            f.fields.push_back(field("DWPT", level, h, 288.0f * std::pow(k, 0.19f) - 8.0f, 2.0f));
            f.fields.push_back(field("OMGA", level, h, 0.0f, 0.5f));
            f.fields.push_back(field("UGRD", level, h, 10.0f, 5.0f));
            f.fields.push_back(field("VGRD", level, h, 5.0f, 5.0f));
        }
    }
    fs::create_directories(home / "BUFKIT");
    std::string error;
    if (qav::writeQav(f, home / "BENCH.QAV", &error)) return true;
    std::fprintf(stderr, "qavwrite: %s\n", error.c_str());
    return false;
}

// Opens the grid file; whether it is the open file afterwards (a grid of
// another size opens with a status of its own).
bool open(const char* name) {
    if (!program || !program->ready) return false;
    program->run(std::string("OPEN ") + name);
    return griddataState().currentGridFile.name.find(name) != std::string::npos;
}

void BM_FiveDayTrajectoryOnTheSample(benchmark::State& state) {
    // First of the two: the sample is the file the program opened.
    if (!program || !program->ready ||
        griddataState().currentGridFile.name.find("SAMPLE.QAV") == std::string::npos) {
        state.SkipWithError("the sample could not be opened");
        return;
    }
    program->run("HGHT  500");
    for (auto _ : state) benchmark::DoNotOptimize(program->run("TRAJ LAT40.00N LON100.00W FWD&"));
}
BENCHMARK(BM_FiveDayTrajectoryOnTheSample)->Unit(benchmark::kMillisecond);

void BM_BufkitFiveHoursTenLevels300x300(benchmark::State& state) {
    if (!open("BENCH.QAV")) {
        state.SkipWithError("the grid file could not be opened");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(program->run("BUFK LAT35.00N LON105.00W"));
    if (!fs::exists(program->home / "BUFKIT" / "BEN_35.00N 105.00W.buf"))
        state.SkipWithError("no file written");
}
BENCHMARK(BM_BufkitFiveHoursTenLevels300x300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Program p("profile-export", writeGrid);
    program = &p;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program = nullptr;
    return 0;
}
