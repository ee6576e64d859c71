// Words that act on the whole command set when they stand first in it: the
// overlay step of an animation, saving the map area, the grid resolution,
// the return from a section to the plan view, and the level, layer and hour
// steps.
#include "command/whole_set_words.h"

#include "command/interfaces.h"
#include "command/state.h"
#include "command/step_words.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "griddata/subset.h"
#include "gridmath/grid_kernels.h"
#include "language/word_classes.h"
#include "language/word_registry.h"
#include "maps/saved_maps.h"
#include "maps/state.h"
#include "planview/state.h"

namespace kest::command {
namespace {

using O = WordOutcome;

Word firstWord(const WholeSetCall& call) { return call.set.words[0]; }

// Before the set is prepared.
O firstGroup(WholeSetCall& call) {
    const Word w = firstWord(call);
    if (w.isOneOf({"ANIM", "ANMA", "ANFA"})) {
        --graphicsState().plotState.OverlayColourIndex;
        return O::Finish;
    }
    if (w == Word("SVMP")) {
        LSDMAP(0);
        return O::EndQuietly;
    }
    if (w.isOneOf({"FULG", "NRMG"})) {
        griddataState().subsetControl.ThinFlag = w == Word("FULG") ? -1 : 0;
        SUBSET();
        return O::Finish;
    }
    return O::NotTaken;
}

// Back to the plan view: the plan level and hour return, the plan area is
// set up again when a section was shown, and the menus follow.
O planReset(WholeSetCall& call) {
    const Word w = firstWord(call);
    auto& sd = mapsState().sectionAndDisplayState;
    auto& fs = griddataState().fieldSelection;
    const bool sectionShown = sd.CrossSectionMode != 1 || sd.TimeSectionMode != 1;
    if (sectionShown) {
        fs.CurrentLevelCode = sd.PlanLevelCopy;
        fs.LevelMode = 0;
        if (sd.TimeSectionMode != 1) {
            fs.ForecastHour = sd.PlanHourCopy;
            fs.HourPair = {0, 0};
        }
    } else {
        graphicsState().plotState.OverlayColourIndex = call.entryOverlayColour;
    }
    sd.CrossSectionMode = 1;
    sd.TimeSectionMode = 1;
    // The section's level list is no longer in use: the plan view's level
    // steps walk the levels the file holds.
    auto& choice = griddataState().sectionLevelChoice;
    choice.crossListInUse = false;
    choice.timeListInUse = false;
    auto& hours = griddataState().forecastHourList.hours;
    hours.resize(1, fs.ForecastHour);
    auto& refresh = mapsState().MapBackgroundRefreshFlag;
    if (w == Word("AREA")) refresh = -1;
    if (w == Word("PLAN")) refresh = 0;
    mapsState().sectionAndDisplayState.DisplayModeChar = 'M';
    if (sectionShown) gridFiles().setUpPlanArea(990.0f, 990.0f, 990.0f);
    refresh = 0;
    displayModeMenus().planView();
    if (w.isOneOf({"PLAN", "TSCT", "XSCT"})) return O::EndQuietly;
    // A refused section set-up ends its set: its other words are its points
    // or stations, not fields to draw.
    if (call.status == 11) return O::EndQuietly;
    return O::Next;
}

// Just before the outer passes.
O secondGroup(WholeSetCall& call) {
    const Word w = firstWord(call);
    if (w.first3("LV+") || w.first3("LV-") || w.first3("LS+") || w.first3("LS-")) {
        stepLevel(w);
        return O::Finish;
    }
    if (w.first3("LY+") || w.first3("LY-")) {
        stepLayer(w);
        return O::Finish;
    }
    if (w == Word("LVL0")) {
        returnToStartLevel();
        return O::Finish;
    }
    if (w.first3("FH+") || w.first3("FH-")) {
        stepHour(w);
        return O::Finish;
    }
    if (w == Word("HOUR")) {
        const size_t size = size_t(std::max(call.nx, 0)) * size_t(std::max(call.ny, 0));
        const size_t first = size_t(call.startCount) * size;
        if (size > 0 && first + size <= call.gridStack.size())
            ACONST(call.gridStack.data() + first, call.nx, call.ny, hourGridValue());
        return O::Finish;
    }
    return O::NotTaken;
}

}  // namespace

void registerWholeSetWords() {
    auto& r = language::wordRegistry();
    r.wholeSetFirst.add(language::WordKey::wholeClass(), firstGroup);
    r.planReset.add(language::WordKey::wholeClass(), planReset);
    r.wholeSetSecond.add(language::WordKey::wholeClass(), secondGroup);
}

}  // namespace kest::command
