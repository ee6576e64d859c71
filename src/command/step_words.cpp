// Level, layer and forecast-hour steps.
#include "command/step_words.h"

#include "command/state.h"
#include "griddata/level_lists.h"
#include "griddata/state.h"
#include "maps/state.h"

namespace kest::command {

namespace {

// The level and hour lists of the open file, written when a step found
// none to read (no hour has been chosen since the file was opened).
void writeLists() {
    // SAVLVTM reports through its argument, but that value is not read here.
    char written = '0';
    SAVLVTM(written);
}

}  // namespace

int stepDigit(Word w) {
    const char d = w.at(3);
    // E.g. 'LV+3' gives 3 and 'LV+A' gives 0.
    return d >= '0' && d <= '9' ? d - '0' : 0;
}

void stepLevel(Word w) {
    auto& fs = griddataState().fieldSelection;
    auto& sd = mapsState().sectionAndDisplayState;
    // Only the LS words start from SetStartLevel; LV words step from the current level.
    if (w.first2("LS")) fs.CurrentLevelCode = commandState().evaluator.SetStartLevel;
    const int pass = commandState().evaluator.LevelPass;
    int st = 0;
    SETLVL(w.at(2), stepDigit(w), fs.CurrentLevelCode, pass, sd.CrossSectionMode, st);
    // Status 1 means there were no lists to read: the lists are written and the same step is tried
    // exactly once more.
    if (st == 1) {
        writeLists();
        SETLVL(w.at(2), stepDigit(w), fs.CurrentLevelCode, pass, sd.CrossSectionMode, st);
    }
    sd.PlanLevelCopy = fs.CurrentLevelCode;
}

void stepLayer(Word w) {
    auto& fs = griddataState().fieldSelection;
    auto& sd = mapsState().sectionAndDisplayState;
    const int pass = commandState().evaluator.LevelPass;
    int st = 0;
    // Both ends start from the current level and are stepped separately, so the current level is
    // kept; e.g. LY+2 at level L gives the level two below L and the level two above L.
    Word below = fs.CurrentLevelCode, above = fs.CurrentLevelCode;
    SETLVL('-', stepDigit(w), below, pass, sd.CrossSectionMode, st);
    if (st == 1) {
        writeLists();
        SETLVL('-', stepDigit(w), below, pass, sd.CrossSectionMode, st);
    }
    SETLVL('+', stepDigit(w), above, pass, sd.CrossSectionMode, st);
    fs.LayerLevels = {below, above};
}

void returnToStartLevel() {
    auto& fs = griddataState().fieldSelection;
    fs.CurrentLevelCode = commandState().evaluator.SetStartLevel;
    mapsState().sectionAndDisplayState.PlanLevelCopy = fs.CurrentLevelCode;
}

void stepHour(Word w) {
    auto& fs = griddataState().fieldSelection;
    auto& sd = mapsState().sectionAndDisplayState;
    int st = 0;
    SETFHR(w.at(2), stepDigit(w), fs.ForecastHour, commandState().evaluator.HourPass, sd.TimeSectionMode, st);
    if (st == 1) {
        writeLists();
        SETFHR(w.at(2), stepDigit(w), fs.ForecastHour, commandState().evaluator.HourPass, sd.TimeSectionMode,
               st);
    }
    sd.PlanHourCopy = fs.ForecastHour;
    // The lists are written after every hour step, not only when SETFHR found none.
    writeLists();
}

float hourGridValue() {
    const int pass = commandState().evaluator.HourPass;
    const int passes = mapsState().sectionAndDisplayState.TimeSectionMode;
    float v = float(griddataState().fieldSelection.ForecastHour);
    // With 3 passes and hour 12, pass 1 gives 12.002 and pass 3 gives 11.998; with a single pass
    // both adjustments apply and nearly cancel.
    if (pass <= 1) v += 0.002f;
    if (pass >= passes) v -= 0.002f;
    return v;
}

}  // namespace kest::command
