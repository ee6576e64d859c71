#include "maps/map_background_hooks.h"

#include "core/globals.h"
#include "maps/map_background.h"

namespace kest {

void setUpPlanArea() { ++globals().planview.placeholderCalls.planAreaSetUps; }

void drawMapBackground() {
    ++globals().planview.placeholderCalls.mapBackgrounds;
    DUMPMP();
}

void recordMapSegment(float x, float y, int pen) {
    ++globals().planview.placeholderCalls.mapSegments;
    PLOTMP(x, y, pen);
}

void PLOTMAPSELECT(float, float, int) {}

}  // namespace kest
