// The observation converter's Barnes analysis: 4,000 surface stations (a
// lattice over North America and Europe, as dense as AWC's hourly cache)
// analysed onto the 2.5-degree (NWS grid 2) and 1-degree (grid 3) global
// grids, each grid point weighing the stations within its influence
// radius.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis.h"

namespace {
using namespace kest::brellok;

std::vector<Sample> stations() {
    std::vector<Sample> s;
    for (int k = 0; k < 4000; ++k) {
        const double lat = 25.0 + 35.0 * std::fmod(k * 0.6180339887, 1.0);
        const double lon = k % 2 ? -125.0 + 60.0 * std::fmod(k * 0.7548776662, 1.0)
                                 : -10.0 + 40.0 * std::fmod(k * 0.5698402910, 1.0);
        s.push_back({lat, lon, 280.0 + 0.5 * (lat - 40.0) + 0.1 * lon});
    }
    return s;
}

void analyse(benchmark::State& state) {
    AnalysisGrid grid;
    std::string why;
    if (!nwsGrid(int(state.range(0)), grid, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const std::vector<Sample> s = stations();
    for (auto _ : state) {
        const double kappa = barnesKappa(s);
        benchmark::DoNotOptimize(barnesAnalysis(s, grid.lat, grid.lon, kappa));
    }
}
BENCHMARK(analyse)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
