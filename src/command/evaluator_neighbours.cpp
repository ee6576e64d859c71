/*
 * Gives the evaluator one accessor for each word it shares with other state. Plot settings, scale
 * limits and contour interval go to planviewState; section modes and the level list go to
 * sectionsState; the pass numbers go to commandState().evaluator; the word position and the LAST
 * flag go to outputState().labelInputs; the window width goes to appState. The remaining words
 * live in the holding record reached through held(). Every accessor looks its state up at call
 * time and caches nothing, so a value set through one setter is seen at once by the matching
 * getter.
 */
#include "command/evaluator_neighbours.h"

#include "app/state.h"
#include "command/state.h"
#include "output/state.h"
#include "planview/state.h"
#include "sections/state.h"

namespace kest {
namespace {

// All held words share the single record commandState().neighbourWords. For example, after
// setContourOverride(-1, 5), contourOverrideFlag() returns -1.
EvaluatorNeighbourWords& held() { return commandState().neighbourWords; }

}  // namespace

// PlotState of the plan-view display.
int overlayColourIndex() { return int(planviewState().plotState.OverlayColourIndex); }
void setOverlayColourIndex(int v) { planviewState().plotState.OverlayColourIndex = v; }
int plotCount() { return int(planviewState().plotState.PlotCount); }
void setPlotCount(int v) { planviewState().plotState.PlotCount = v; }

float contourInterval() { return planviewState().plotState.ContourInterval; }
void setContourInterval(float v) { planviewState().plotState.ContourInterval = v; }
// PlotScaleState (PlotLowerLimit, PlotUpperLimit).
float plotLowerLimit() { return planviewState().plotScaleState.ContourLowerLimit; }
float plotUpperLimit() { return planviewState().plotScaleState.ContourUpperLimit; }
void setPlotLowerLimit(float v) { planviewState().plotScaleState.ContourLowerLimit = v; }
void setPlotUpperLimit(float v) { planviewState().plotScaleState.ContourUpperLimit = v; }
// ColourState (held until in place).
void setLineTypeOverride(int v) { held().LineTypeOverride = v; }
void setPlusSignOption(int v) { held().PlusSignOption = v; }
// ContourControlBlock and ContourOverride (held until in place).
void setLabelDigitsCode(int v) { held().LabelDigitsCode = v; }
int contourOverrideFlag() { return held().ContourOverrideFlag; }
// Flag and level are written together, so a level is never left paired with an earlier flag.
void setContourOverride(int flag, int level) {
    held().ContourOverrideFlag = flag;
    held().ContourOverrideLevel = level;
}
void setTracerWorkingValue(float v) { held().TracerWorkingValue = v; }
// ShearLayerFlag lives in commandState().stateScalars rather than the holding record, and this
// file only clears it.
void clearShearLayerFlag() { commandState().stateScalars.ShearLayerFlag = 0; }

// SectionAndDisplayState and the section lists.
int evaluatorCrossSectionMode() { return sectionsState().sectionAndDisplayState.CrossSectionMode; }
int evaluatorTimeSectionMode() { return sectionsState().sectionAndDisplayState.TimeSectionMode; }
const std::vector<Word>& evaluatorSectionLevelList() { return sectionsState().sectionLevelList.levels; }
const std::vector<int16_t>& forecastHourList() { return held().ForecastHourList; }
bool timeSectionDefined() { return held().timeSectionDefined; }
bool crossSectionDefined() { return held().crossSectionDefined; }
Word planLevelCopy() { return held().PlanLevelCopy; }
int planHourCopy() { return held().PlanHourCopy; }
std::array<float, 4> sectionEndPoints() { return held().SectionEndPoints; }
std::array<float, 2> timeSectionPoint() { return held().TimeSectionPoint; }
// Both out-parameters are always written, from the held column and row counts.
void sectionSize(int& columns, int& rows) {
    columns = held().sectionColumns;
    rows = held().sectionRows;
}
void setSectionWideFlag(int v) { held().SectionWideFlag = v; }
int animationFrameWord() { return held().AnimationFrameWord; }

// The label routines read the field request record through their own
// accessors (output/label_inputs.h).
void publishPasses(int hourPass, int levelPass) {
    auto& e = commandState().evaluator;
    e.HourPass = hourPass;
    e.LevelPass = levelPass;
}
void publishWordPosition(int index, int lastIndex) {
    auto& li = outputState().labelInputs;
    li.setFirstWord = index;
    li.setLastWord = lastIndex;
}
void setLastGridLabelWord() { outputState().labelInputs.lastGridUsed = true; }

// Read from appState's window geometry on every call, so it follows any change of window size.
int windowWidth() { return appState().windowGeometry.width; }

}  // namespace kest
