#include "command/evaluator_neighbours.h"

#include "core/globals.h"

namespace kest {
namespace {

EvaluatorNeighbourWords& held() { return globals().command.neighbourWords; }

}  // namespace

// PlotState of the plan-view display.
int overlayColourIndex() { return int(globals().planview.plotState.OverlayColourIndex); }
void setOverlayColourIndex(int v) { globals().planview.plotState.OverlayColourIndex = v; }
int plotCount() { return int(globals().planview.plotState.PlotCount); }
void setPlotCount(int v) { globals().planview.plotState.PlotCount = v; }

float contourInterval() { return globals().planview.plotState.ContourInterval; }
void setContourInterval(float v) { globals().planview.plotState.ContourInterval = v; }
// PlotScaleState (PlotLowerLimit, PlotUpperLimit).
float plotLowerLimit() { return globals().planview.plotScaleState.ContourLowerLimit; }
float plotUpperLimit() { return globals().planview.plotScaleState.ContourUpperLimit; }
void setPlotLowerLimit(float v) { globals().planview.plotScaleState.ContourLowerLimit = v; }
void setPlotUpperLimit(float v) { globals().planview.plotScaleState.ContourUpperLimit = v; }
// ColourState (held until in place).
void setLineTypeOverride(int v) { held().LineTypeOverride = v; }
void setPlusSignOption(int v) { held().PlusSignOption = v; }
// ContourControlBlock and ContourOverride (held until in place).
void setLabelDigitsCode(int v) { held().LabelDigitsCode = v; }
int contourOverrideFlag() { return held().ContourOverrideFlag; }
void setContourOverride(int flag, int level) {
    held().ContourOverrideFlag = flag;
    held().ContourOverrideLevel = level;
}
void setTracerWorkingValue(float v) { held().TracerWorkingValue = v; }
void clearShearLayerFlag() { globals().command.stateScalars.ShearLayerFlag = 0; }

// SectionAndDisplayState and the section lists.
int evaluatorCrossSectionMode() { return globals().sections.sectionAndDisplayState.CrossSectionMode; }
int evaluatorTimeSectionMode() { return globals().sections.sectionAndDisplayState.TimeSectionMode; }
const std::vector<Word>& evaluatorSectionLevelList() { return globals().sections.sectionLevelList.levels; }
const std::vector<int16_t>& forecastHourList() { return held().ForecastHourList; }
bool timeSectionDefined() { return held().timeSectionDefined; }
bool crossSectionDefined() { return held().crossSectionDefined; }
Word planLevelCopy() { return held().PlanLevelCopy; }
int planHourCopy() { return held().PlanHourCopy; }
std::array<float, 4> sectionEndPoints() { return held().SectionEndPoints; }
std::array<float, 2> timeSectionPoint() { return held().TimeSectionPoint; }
void sectionSize(int& columns, int& rows) {
    columns = held().sectionColumns;
    rows = held().sectionRows;
}
void setSectionWideFlag(int v) { held().SectionWideFlag = v; }
int animationFrameWord() { return held().AnimationFrameWord; }

// The label routines read the field request record through their own
// accessors (output/label_inputs.h).
void publishPasses(int hourPass, int levelPass) {
    auto& e = globals().command.evaluator;
    e.HourPass = hourPass;
    e.LevelPass = levelPass;
}
void publishWordPosition(int index, int lastIndex) {
    auto& li = globals().output.labelInputs;
    li.setFirstWord = index;
    li.setLastWord = lastIndex;
}
void setLastGridLabelWord() { globals().output.labelInputs.lastGridUsed = true; }

int windowWidth() { return globals().app.windowGeometry.width; }

}  // namespace kest
