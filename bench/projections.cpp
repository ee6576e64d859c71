// Projecting the points of a Lambert conformal grid to latitude/longitude
// and back: through the array forms of the dispatchers (as the map background
// projects its point lists) and point by point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/word.h"
#include "maps/projections.h"

namespace {

// Grid 218 of the standard grids (12.191 km, tangent at 25 N), stretched to
// 1000 x 1000 points.
constexpr int kN = 1000;
constexpr float kLat1 = 12.19f, kLon1 = 133.459f, kMesh = 12.191f, kOrient = 95.0f, kTrulat = 25.0f;
const kest::Word kCode("NLCC");

struct Points {
    std::vector<float> gi, gj, lat, lon, xi, yj;
    Points()
        : gi(size_t(kN) * kN), gj(gi.size()), lat(gi.size()), lon(gi.size()), xi(gi.size()), yj(gi.size()) {
        for (int j = 1; j <= kN; ++j)
            for (int i = 1; i <= kN; ++i) {
                gi[size_t(j - 1) * kN + size_t(i - 1)] = float(i);
                gj[size_t(j - 1) * kN + size_t(i - 1)] = float(j);
            }
    }
    // Largest distance, in grid lengths, between a point and its round trip.
    double worst() const {
        double w = 0;
        for (size_t k = 0; k < gi.size(); ++k) w = std::fmax(w, std::hypot(xi[k] - gi[k], yj[k] - gj[k]));
        return w;
    }
};

void LambertGridToEarthAndBack(benchmark::State& state) {
    Points p;
    const int n = int(p.gi.size());
    for (auto _ : state) {
        kest::W3FB05N(n, p.gi.data(), p.gj.data(), kMesh, kOrient, kLat1, kLon1, kTrulat, kCode, p.lat.data(),
                      p.lon.data());
        kest::W3FB04N(n, p.lat.data(), p.lon.data(), kMesh, kOrient, kLat1, kLon1, kTrulat, kCode,
                      p.xi.data(), p.yj.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
    state.counters["worst_grid_lengths"] = p.worst();
}
BENCHMARK(LambertGridToEarthAndBack)->Unit(benchmark::kMillisecond);

void LambertGridToEarthAndBackPointByPoint(benchmark::State& state) {
    Points p;
    const size_t n = p.gi.size();
    for (auto _ : state) {
        for (size_t k = 0; k < n; ++k)
            kest::W3FB05(p.gi[k], p.gj[k], kMesh, kOrient, kLat1, kLon1, kTrulat, kCode, p.lat[k], p.lon[k]);
        for (size_t k = 0; k < n; ++k)
            kest::W3FB04(p.lat[k], p.lon[k], kMesh, kOrient, kLat1, kLon1, kTrulat, kCode, p.xi[k], p.yj[k]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
    state.counters["worst_grid_lengths"] = p.worst();
}
BENCHMARK(LambertGridToEarthAndBackPointByPoint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
