// The sounding front half and index set: SOUNDINGPARMS on a profile of 100
// levels, and the profile of one point built from the bundled sample's model
// grids (point reading, the level list, the fetch block of every field at
// every level, the interpolation and the wind turning).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <string>
#include <vector>

#include "command/evaluator.h"
#include "running_program.h"
#include "soundings/sounding_commands.h"
#include "soundings/sounding_indices.h"
#include "thermo/parcel_engine.h"

namespace {
using namespace kest;

bench::RunningProgram* program = nullptr;

void BM_SoundingParms100Levels(benchmark::State& state) {
    const int n = 100;
    std::vector<float> P(n), T(n), TD(n), DIR(n), SPD(n), Z(n);
    for (int k = 0; k < n; ++k) {
        P[size_t(k)] = 1000.0f - 9.0f * float(k);
        Z[size_t(k)] = 44330.8f * (1.0f - std::pow(P[size_t(k)] / 1013.25f, 0.190263f));
        T[size_t(k)] = 28.0f - 0.0065f * Z[size_t(k)];
        TD[size_t(k)] = T[size_t(k)] - 4.0f - 0.002f * Z[size_t(k)];
        DIR[size_t(k)] = 180.0f + 0.008f * Z[size_t(k)];
        SPD[size_t(k)] = 10.0f + 0.004f * Z[size_t(k)];
    }
    std::vector<float> t = T, td = TD;
    ParcelResultSet parcel;
    CALCCONVECT(31, 0, P.data(), t.data(), td.data(), Z.data(), n, 1, parcel);
    SoundingIndexSet out;
    for (auto _ : state) {
        SOUNDINGPARMS(P.data(), T.data(), TD.data(), DIR.data(), SPD.data(), Z.data(), n, parcel, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SoundingParms100Levels)->Unit(benchmark::kMicrosecond);

void BM_SoundingProfileOfTheSample(benchmark::State& state) {
    if (!program || !program->ready) {
        state.SkipWithError("the sample could not be opened");
        return;
    }
    SoundingCommandStore store;
    int32_t status = 0;
    for (auto _ : state) {
        std::string text = "SKEW LAT35.00N LON100.00W";
        text.resize(90, ' ');
        if (!soundings::buildSoundingProfile(store, text, "SKEW", "SKEW", status)) {
            state.SkipWithError("no profile");
            return;
        }
        benchmark::DoNotOptimize(store.profile);
    }
    state.counters["levels"] = store.profile.N;
}
BENCHMARK(BM_SoundingProfileOfTheSample)->Unit(benchmark::kMillisecond);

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
