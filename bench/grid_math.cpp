// Grid arithmetic on 1000 x 1000 grids: the kernels and stencils behind the
// operator and stack words, and the point interpolation of soundings and
// profiles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "core/word.h"
#include "gridmath/field_source.h"
#include "gridmath/kinematics.h"
#include "gridmath/q_vectors.h"
#include "gridmath/smoothing.h"
#include "gridmath/state.h"
#include "maps/projections.h"

namespace {
using namespace kest;

constexpr int kN = 1000;
constexpr size_t kPoints = size_t(kN) * kN;

// ---------------------------------------------------------------------------
// Finite differences, kinematics and Q-vectors.

// A smooth wind on a 20 km mesh.
float windU(int i, int j) { return 10.0f + 5.0f * std::sin(0.01f * float(i)) * std::cos(0.013f * float(j)); }
float windV(int i, int j) { return -3.0f + 4.0f * std::cos(0.011f * float(i)) * std::sin(0.009f * float(j)); }

std::vector<float> field(float (*f)(int, int)) {
    std::vector<float> g(kPoints);
    for (int j = 1; j <= kN; ++j)
        for (int i = 1; i <= kN; ++i) g[size_t(j - 1) * kN + size_t(i - 1)] = f(i, j);
    return g;
}

// Relative vorticity of the top vector, replacing it (the stack copy of the
// wind is refreshed outside the timing).
void BM_KnmtcsRelativeVorticity(benchmark::State& state) {
    gridmathState().gridIntervals.ConstantRowInterval = 0.0f;
    const std::vector<float> u = field(windU), v = field(windV), dmap(kPoints, 20000.0f);
    std::vector<float> stack(kPoints * 3);
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(u.begin(), u.end(), stack.begin());
        std::copy(v.begin(), v.end(), stack.begin() + long(kPoints));
        state.ResumeTiming();
        int32_t count = 2, status = 0;
        KNMTCS(stack, kN, kN, dmap.data(), count, 1, kN, 1, kN, Word("RVRT"), status);
        benchmark::DoNotOptimize(stack.data());
    }
}
BENCHMARK(BM_KnmtcsRelativeVorticity)->Unit(benchmark::kMillisecond);

// The fields of the Q-vector held in memory: each fetch is one copy.
class MemoryFields : public GridFieldSource {
  public:
    std::vector<float> theta = field([](int, int j) { return 280.0f + 0.01f * float(j); });
    std::vector<float> u = field(windU), v = field(windV);
    std::vector<float> height =
        field([](int i, int j) { return 5500.0f + 0.5f * float(i) - 0.8f * float(j); });
    std::vector<float> dmap = std::vector<float>(kPoints, 20000.0f);
    std::vector<float> coriolis = std::vector<float>(kPoints, 1.0e-4f);

    void fetch(Word code, std::span<float> grids, int32_t, int32_t, int32_t& status) override {
        const std::vector<float>& f = code == Word("THTA")   ? theta
                                      : code == Word("UGRD") ? u
                                      : code == Word("VGRD") ? v
                                                             : height;
        std::copy(f.begin(), f.end(), grids.begin());
        status = 0;
    }
    void mapField(Word code, std::span<float> grid, int32_t& status) override {
        const std::vector<float>& f = code == Word("DMAP") ? dmap : coriolis;
        std::copy(f.begin(), f.end(), grid.begin());
        status = 0;
    }
    Word currentLevel() override { return Word(" 500"); }
    void setCurrentLevel(Word) override {}
};

// QFVECTOR: six derivatives and the two products (mode 1, observed wind;
// mode 2, geostrophic wind with two more derivatives); the fetches are
// in-memory copies of the five or six fields.
void BM_QVectorDerivativesAndProducts(benchmark::State& state) {
    gridmathState().gridIntervals.ConstantRowInterval = 0.0f;
    static MemoryFields fields;
    gridmath::bindGridFieldSource(fields);
    std::vector<float> stack(kPoints * 13);
    const int32_t mode = int32_t(state.range(0));
    for (auto _ : state) {
        int32_t status = 0;
        QFVECTOR(stack, kN, kN, mode, 0, 0, 0, status);
        benchmark::DoNotOptimize(stack.data());
    }
}
BENCHMARK(BM_QVectorDerivativesAndProducts)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------
// Smoothing and point interpolation.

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
