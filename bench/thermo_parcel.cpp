// The parcel engine on a 50-level sounding: it runs once per grid point of a
// CAPE grid, so its cost per sounding decides how long such a grid takes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/all_state.h"
#include "thermo/parcel_engine.h"
#include "thermo/state.h"

namespace {

// A loaded-gun sounding on 50 levels from 1000 to 100 hPa: a moist boundary
// layer, a cap near 850 hPa, a steep lapse rate aloft and the tropopause at
// 200 hPa. Heights hydrostatic.
struct Sounding50 {
    std::vector<float> p, t, td, z;
    Sounding50() {
        for (int i = 0; i < 50; ++i) {
            const double pp = 1000.0 - 900.0 * i / 49.0;
            double tc;
            if (pp >= 900.0)
                tc = 30.0 - 0.088 * (1000.0 - pp);
            else if (pp >= 825.0)
                tc = 21.2 + 0.025 * (900.0 - pp);
            else if (pp >= 200.0)
                tc = 23.0 - 80.0 * std::log(825.0 / pp) / std::log(825.0 / 200.0);
            else
                tc = -57.0;
            p.push_back(float(pp));
            t.push_back(float(tc));
            td.push_back(float(pp >= 900.0 ? tc - 8.0 : tc - 20.0));
        }
        z.assign(p.size(), 0.0f);
        for (size_t i = 1; i < p.size(); ++i)
            z[i] = float(z[i - 1] +
                         287.04 * (0.5 * (t[i - 1] + t[i]) + 273.15) / 9.80665 * std::log(p[i - 1] / p[i]));
    }
};

void runEngine(benchmark::State& state, int choice) {
    kest::app::resetGlobals();
    kest::thermoState().parcelSettings.ParcelChoice = choice;
    const Sounding50 s;
    const int selector = int(state.range(0));
    kest::ParcelResultSet r;
    for (auto _ : state) {
        std::vector<float> t = s.t, td = s.td;
        const int status =
            kest::CALCCONVECT(selector, 0, s.p.data(), t.data(), td.data(), s.z.data(), 50, 1, r);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(r);  // the whole set: a float alone goes through a register constraint
    }
    state.SetLabel("CAPE " + std::to_string(int(r.cape)) + " LFC " + std::to_string(int(r.lfcP)) + " EL " +
                   std::to_string(int(r.elP)));
}

void BM_ParcelEngineSurfaceParcel(benchmark::State& state) { runEngine(state, 1); }
void BM_ParcelEngineMostUnstable(benchmark::State& state) { runEngine(state, 0); }
void BM_ParcelEngineMixedLayer(benchmark::State& state) { runEngine(state, 2); }

// Selector 31 runs every step; 12 stops after the LCL, 23 after the LFC.
BENCHMARK(BM_ParcelEngineSurfaceParcel)
    ->Arg(31)
    ->Arg(12)
    ->Arg(19)
    ->Arg(23)
    ->Arg(28)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParcelEngineMostUnstable)->Arg(31)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParcelEngineMixedLayer)->Arg(31)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
