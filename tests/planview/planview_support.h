// Shared set-up of the plan-view tests: a recording panel surface with plot
// units 0..1, a known plot colour table, and analytic grids.
#pragma once
#include <gtest/gtest.h>
#include "maps/state.h"

#include <functional>
#include <memory>
#include <vector>

#include "graphics/state.h"
#include "maps/map_background.h"
#include "planview/plan_map.h"
#include "planview/state.h"
#include "platform/draw_surface.h"
#include "settings/colour_table.h"
#include "settings/state.h"

namespace kest::test {

// Plot colour k (1-based) of the test table: distinct for every k.
inline RgbColour testPlotColour(int k) { return RgbColour{10 * k, 200 - 10 * k, 3 * k}; }

// The map under the display, counting what the display asks of it: the
// plan area is left as the test set it, the background and the section map
// cache are the map background's own.
struct CountingPlanMap final : PlanMap {
    int planAreaSetUps = 0, mapBackgrounds = 0, mapSegments = 0, mapRedraws = 0;
    void setUpPlanArea() override { ++planAreaSetUps; }
    void drawBackground() override {
        ++mapBackgrounds;
        DUMPMP();
    }
    void redrawOverPlot() override { ++mapRedraws; }
    void recordSegment(float x, float y, int pen) override {
        ++mapSegments;
        PLOTMP(x, y, pen);
    }
};

class PanelTest : public ::testing::Test {
  protected:
    std::unique_ptr<DrawSurface> surface;
    CountingPlanMap map;

    void SetUp() override {
        makeSurface(400, 300);
        auto& s = settingsState().settingsStore;
        for (int k = 1; k <= 16; ++k) s.PlotColourRgb[size_t(k - 1)] = testPlotColour(k);
        LOADCOLOR();
        planview::bindPlanMap(map);  // the plotted window is the test's own
    }
    void TearDown() override { platform::setCurrentSurface(nullptr); }

    void makeSurface(int w, int h) {
        platform::setCurrentSurface(nullptr);
        surface = std::make_unique<DrawSurface>(w, h);
        surface->setUnits(0.0, 0.0, 1.0, 1.0);
        surface->setRecording(true);
        platform::setCurrentSurface(surface.get());
    }
    // Pixel position of a point in plot units.
    double px(double ux) const { return ux * surface->width() - 0.5; }
    double py(double uy) const { return uy * surface->height() - 0.5; }
    const std::vector<DrawnPrimitive>& drawn() { return surface->recorded(); }
};

// nx x ny grid, first index fastest, f called with 1-based (i, j).
inline std::vector<float> analyticGrid(int nx, int ny, const std::function<double(double, double)>& f) {
    std::vector<float> g(size_t(nx) * size_t(ny));
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) g[size_t(j - 1) * size_t(nx) + size_t(i - 1)] = float(f(i, j));
    return g;
}

// The plotted window covers the whole nx x ny grid.
inline void plotWholeGrid(int nx, int ny) {
    auto& ps = graphicsState().plotState;
    ps.IXWST = 1;
    ps.IXEST = int16_t(nx);
    ps.IYSTH = 1;
    ps.IYNTH = int16_t(ny);
    // The plan window spans the same columns and rows, so grid coordinates
    // map linearly onto plot units 0..1.
    mapsState().planWindow = PlanWindow{1.0f, 1.0f, float(nx), float(ny)};
}

}  // namespace kest::test
