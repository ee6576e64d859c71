// Colour fill of a large field by the contouring kit: the bands of a
// 1000 x 1000 field at 20 levels worked out and painted on a panel-sized
// surface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "planview/contour_kit.h"
#include "platform/draw_surface.h"

namespace {
using namespace kest;

void BM_ColourFill1000x1000At20Levels(benchmark::State& state) {
    constexpr int n = 1000;
    std::vector<float> g(size_t(n) * n);
    // Several highs and lows with fronts between them.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            g[size_t(j) * n + size_t(i)] =
                float(20.0 * std::sin(i * 0.013) * std::cos(j * 0.009) + 5.0 * std::sin((i + 2 * j) * 0.004));
    std::vector<double> levels;
    std::vector<Colour> colours;
    for (int k = 0; k < 20; ++k) {
        levels.push_back(-24.0 + 2.5 * k);
        colours.push_back(platform::rgbColour(12 * k, 255 - 12 * k, (37 * k) & 255));
    }
    DrawSurface s(1024, 689);
    s.setUnits(0.0, 0.0, 1.0, 1.0);
    const planview::KitGrid grid{g.data(), n, n};
    const planview::GridPlacement at{0.01, 0.1, 0.98 / (n - 1), 0.8 / (n - 1)};
    for (auto _ : state) {
        planview::paintBands(s, grid, at, levels, colours);
        benchmark::DoNotOptimize(s.pixel(500, 300));
    }
}
BENCHMARK(BM_ColourFill1000x1000At20Levels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
