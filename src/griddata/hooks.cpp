// Placeholder bodies of the opener's outward calls (see hooks.h).
#include "griddata/hooks.h"

#include "command/state.h"
#include "core/globals.h"
#include "sections/state.h"

namespace kest {

bool hookPlanViewActive() {
    const auto& s = globals().sections.sectionAndDisplayState;
    return s.CrossSectionMode == 1 && s.TimeSectionMode == 1;
}
void hookSetUpPlanArea() {}
void hookChooseSubset() {}
void hookRecomputeMapConstants() {}
void hookCloseGridFileChannel() { globals().griddata.flags.GridFileConnectedFlag = false; }
void hookSetCommandWord(Word) {}
void hookClearMessageArea() {
    auto& m = globals().command.messageArea;
    m.rows.clear();
    m.messageLineCounter = 1;
}
void hookObservationFileStep(const std::string&) {}

}  // namespace kest
