// Calls between the plan-view display and the map background, and the
// routines of other parts of the program that the map background calls and
// that are not written yet.
//
// Wired: drawMapBackground is DUMPMP (a new plot on the saved background
// picture) and recordMapSegment is PLOTMP (a pen call into the segment cache
// of MapPlotMode). setUpPlanArea stands for SETQCN(999.0, 999.0, 999.0,
// status) (the plan area from "INITMAP.CRD" when none is set) and only counts
// its calls until the plan-view dispatcher's tests are moved onto the real
// plan area.
//
// Stand-ins, each under its own name; when the owner writes the real routine
// it deletes the matching one from map_background_hooks.cpp (a second
// definition fails the link, so none is left behind by accident):
//   XFERMAP        draws the cached background on the current panel and
//                  saves it as the background picture (application shell)
//   DMPXYMAP       reloads that picture into the panel (application shell)
//   PLOTMAPSELECT  pen of the map selection panel (maps, selection panels)
// The two picture stand-ins count their calls in
// globals().maps.placeholderCalls.
#pragma once

namespace kest {

void setUpPlanArea();
void drawMapBackground();
void recordMapSegment(float x, float y, int pen);

void XFERMAP(int mode);
void DMPXYMAP();
void PLOTMAPSELECT(float x, float y, int pen);

}  // namespace kest
