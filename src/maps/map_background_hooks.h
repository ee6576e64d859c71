// Calls between the plan-view display and the map background, and the
// routines of other parts of the program that the map background calls and
// that are not written yet.
//
// Wired: drawMapBackground is DUMPMP (a new plot on the saved background
// picture) and recordMapSegment is PLOTMP (a pen call into the segment cache
// of MapPlotMode). setUpPlanArea is SETQCN(999.0, 999.0, 999.0, status)
// (the plan area kept, or read from "INITMAP.CRD" when none is set); the
// dispatcher's own tests put a stand-in in its place with
// setPlanAreaSetUp.
#pragma once
#include <functional>

namespace kest {

void setUpPlanArea();
// Replaces the plan-area set-up of the dispatcher; an empty function restores
// SETQCN.
void setPlanAreaSetUp(std::function<void()> f);
void drawMapBackground();
void recordMapSegment(float x, float y, int pen);

}  // namespace kest
