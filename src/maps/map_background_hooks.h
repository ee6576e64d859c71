// Stand-ins for the plan area and the map background, which are not built
// yet. The plan-view display calls them where a new picture needs its area
// set up and its map background restored, and the pen layer's callers copy
// section-map strokes through recordMapSegment. For now they only count
// their calls.
//
// To wire: setUpPlanArea is SETQCN(999.0, 999.0, 999.0, status) (the plan
// area from "INITMAP.CRD" when none is set); drawMapBackground is DUMPMP
// (reloads the saved background picture); recordMapSegment is PLOTMP(x, y,
// pen) (writes the pen call into the segment cache of MapPlotMode).
#pragma once

namespace kest {

void setUpPlanArea();
void drawMapBackground();
void recordMapSegment(float x, float y, int pen);

}  // namespace kest
