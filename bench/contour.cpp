// The system's own contour tracer on a 1000 x 1000 analytic field at 20
// levels: the whole CTOUR call (interval, tracing, smoothing, labels, pen
// calls) with drawing calls dropped, and the same drawn on a 1000 x 1000
// panel surface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "core/paths.h"
#include "planview/contour_tracer.h"
#include "planview/state.h"
#include "platform/draw_surface.h"

namespace {

constexpr int kN = 1000;
constexpr float kInterval = 45.0f;  // 20 levels over the range of the field

// Westerlies with a wave, a closed low and a high, as a 500 hPa height field
// (about 4980 to 5880 m).
std::vector<float> heightField() {
    const double pi = 3.14159265358979;
    std::vector<float> g(size_t(kN) * kN);
    for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i) {
            const double x = double(i) / (kN - 1), y = double(j) / (kN - 1);
            g[size_t(j) * kN + size_t(i)] =
                float(5880.0 - 900.0 * y + 150.0 * std::sin(2 * pi * (2 * x - 0.1)) * std::sin(pi * y) -
                      210.0 * std::exp(-((x - 0.33) * (x - 0.33) / 0.008 + (y - 0.62) * (y - 0.62) / 0.012)) +
                      110.0 * std::exp(-((x - 0.74) * (x - 0.74) / 0.02 + (y - 0.3) * (y - 0.3) / 0.015)));
        }
    return g;
}

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    const auto dir = std::filesystem::temp_directory_path() / "kest-bench-contour";
    std::filesystem::create_directories(dir);
    kest::core::setInstallRoot(dir);  // the tracer's log lines go there
}

void levelsDrawn(benchmark::State& state, const std::vector<float>& g) {
    float ci = kInterval;
    const kest::TracerPlan plan = kest::planview::planTracerLevels(g.data(), kN, kN, ci);
    state.counters["levels"] = double(plan.levels.size());
}

void CtourWithoutSurface(benchmark::State& state) {
    setUp();
    const auto g = heightField();
    kest::platform::setCurrentSurface(nullptr);
    for (auto _ : state) {
        kest::planviewState().contourControlBlock.TracerInterval = 9.9E31f;  // labels drawn below
        float ci = kInterval;
        kest::CTOUR(g.data(), kN, kN, ci);
    }
    levelsDrawn(state, g);
}
BENCHMARK(CtourWithoutSurface)->Unit(benchmark::kMillisecond);

void CtourOnPanelSurface(benchmark::State& state) {
    setUp();
    const auto g = heightField();
    kest::DrawSurface surface(kN, kN);
    surface.setUnits(0.0, 0.0, 1.0, 1.0);
    kest::platform::setCurrentSurface(&surface);
    for (auto _ : state) {
        float ci = kInterval;
        kest::CTOUR(g.data(), kN, kN, ci);
        surface.flush();
    }
    kest::platform::setCurrentSurface(nullptr);
    levelsDrawn(state, g);
}
BENCHMARK(CtourOnPanelSurface)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
