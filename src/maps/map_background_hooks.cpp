#include "maps/map_background_hooks.h"

#include "core/globals.h"

namespace kest {

void setUpPlanArea() { ++globals().planview.placeholderCalls.planAreaSetUps; }

void drawMapBackground() { ++globals().planview.placeholderCalls.mapBackgrounds; }

void recordMapSegment(float, float, int) { ++globals().planview.placeholderCalls.mapSegments; }

}  // namespace kest
