// The map under a plan view, as the display reaches it: the plan area set up
// for a new picture, the saved map background put back under a new plot, and
// the pen calls of a section map copied into the map cache. The program binds
// the map background's own routines (app/bindings.cpp); the display's tests
// bind one that keeps their own plotted window.
#pragma once

namespace kest {

class PlanMap {
  public:
    virtual ~PlanMap() = default;
    // The plan area kept, or read from "INITMAP.CRD" when none is set.
    virtual void setUpPlanArea() = 0;
    // A new plot on the saved background picture.
    virtual void drawBackground() = 0;
    // The map outlines and the latitude/longitude net drawn again over a
    // filled plot.
    virtual void redrawOverPlot() = 0;
    // One pen call (plot units) into the segment cache of a section map.
    virtual void recordSegment(float x, float y, int pen) = 0;
};

namespace planview {
void bindPlanMap(PlanMap& map);
PlanMap& planMap();
}  // namespace planview

}  // namespace kest
