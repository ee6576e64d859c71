/*
 * Passes plan-view calls on to the map background. Each call is first counted in the plan-view
 * state's placeholder counters. The plan-area set-up runs an installed function when one is set,
 * and otherwise runs SETQCN.
 */
#include "maps/map_background_hooks.h"

#include "maps/map_background.h"
#include "maps/plan_area.h"
#include "planview/state.h"

namespace kest {

namespace {
std::function<void()>& planAreaSetUp() {
    static std::function<void()> f;
    return f;
}
}  // namespace

void setPlanAreaSetUp(std::function<void()> f) { planAreaSetUp() = std::move(f); }

void setUpPlanArea() {
    ++planviewState().placeholderCalls.planAreaSetUps;
    // An empty function falls through to SETQCN. The function is empty until one is set, and
    // setPlanAreaSetUp({}) empties it again.
    if (planAreaSetUp()) {
        planAreaSetUp()();
        return;
    }
    int status = 0;
    SETQCN(999.0f, 999.0f, 999.0f, status);
}

void drawMapBackground() {
    ++planviewState().placeholderCalls.mapBackgrounds;
    DUMPMP();
}

void recordMapSegment(float x, float y, int pen) {
    ++planviewState().placeholderCalls.mapSegments;
    PLOTMP(x, y, pen);
}

}  // namespace kest
