// Grid arithmetic on 1000 x 1000 grids: the kernels and stencils behind the
// operator and stack words, and the point interpolation of soundings and
// profiles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gridmath/smoothing.h"
#include "maps/projections.h"

namespace {

constexpr int kN = 1000;

std::vector<float> wavyField() {
    std::vector<float> g(size_t(kN) * kN);
    for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i)
            g[size_t(j) * kN + size_t(i)] =
                5500.0f + 100.0f * std::sin(0.01f * float(i)) * std::cos(0.013f * float(j));
    return g;
}

// ---- Smoothing and point interpolation ----

// One pass of the five-point smoother over the whole grid.
void SmoothOnePass(benchmark::State& state) {
    std::vector<float> g = wavyField(), work(g.size());
    for (auto _ : state) {
        kest::SMOOTH(g.data(), work.data(), kN, kN, 1, kN, 1, kN, 0.25f);
        benchmark::DoNotOptimize(g.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kN * kN);
}
BENCHMARK(SmoothOnePass)->Unit(benchmark::kMillisecond);

// One bicubic value at a point, the points walking across the grid.
void BilinPerCall(benchmark::State& state) {
    const std::vector<float> g = wavyField();
    float x = 1.3f, y = 2.7f, v = 0.0f;
    for (auto _ : state) {
        kest::BILIN(g.data(), kN, kN, x, y, v);
        benchmark::DoNotOptimize(v);
        x += 7.37f;
        if (x > float(kN)) x -= float(kN - 1);
        y += 3.11f;
        if (y > float(kN)) y -= float(kN - 1);
    }
}
BENCHMARK(BilinPerCall)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
