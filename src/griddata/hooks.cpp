// The opener's outward calls (see hooks.h).
#include "griddata/hooks.h"

#include "command/state.h"
#include "griddata/state.h"
#include "griddata/subset.h"
#include "maps/map_constants.h"
#include "maps/plan_area.h"
#include "maps/plan_area_hooks.h"
#include "messages/state.h"
#include "sections/state.h"

namespace kest {

// Each function here forwards to a plan-area, subset or state routine, or does nothing with what
// it is given. The plan view counts as active only while both section modes are 1, and the status
// the plan-area and map-constant routines report is dropped.
bool hookPlanViewActive() {
    const auto& s = sectionsState().sectionAndDisplayState;
    return s.CrossSectionMode == 1 && s.TimeSectionMode == 1;
}
void hookSetUpPlanArea() {
    int status = 0;
    SETQCN(999.0f, 999.0f, 999.0f, status);
}
void hookChooseSubset() { SUBSET(); }
void hookRecomputeMapConstants() {
    int status = 0;
    MPFLTN1(status);
}
void hookCloseGridFileChannel() { griddataState().flags.GridFileConnectedFlag = false; }
void hookSetCommandWord(Word) {}
void hookClearMessageArea() {
    auto& m = messagesState().messageArea;
    m.rows.clear();
    // The line counter goes back to 1 along with the emptied rows, so counting starts over with
    // the next message.
    m.messageLineCounter = 1;
}
void hookObservationFileStep(const std::string&) {}

}  // namespace kest
