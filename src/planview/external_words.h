// The words of other folders' storage areas that the plan-view display reads
// or writes, each reached through one accessor. Where the owning area is not
// in place yet the accessor points at PlanViewLinks (state.h); wiring one
// means changing only its body here.
//
//   stackFirstColumn/Row    first column and row, in thinned indices, of the
//                           grid window the fields on the grid stack were
//                           retrieved for (GridGeometry of the grid data)
//   precipitationFieldFlag  1 after a precipitation field was fetched (GETLVL)
//   crossSectionMode,       1 in plan view (SectionAndDisplayState)
//   timeSectionMode
//   interactiveSectionFlag  a section started from the map selection is on
//   displayModeChar         'M' plan view, 'X' section picture
//   mapPlotMode             above 3 while a section map is being built
//   animationFrameSwitch    1 while an animation frame is built (AnimationFrameState)
//   sectionLevelList        level codes of the current section (SectionLevelList)
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "griddata/state.h"
#include "planview/state.h"
#include "sections/state.h"

namespace kest {

// (1 while no file has set a window up.)
inline int32_t stackFirstColumn() { return std::max(1, griddataState().gridGeometry.firstColumn); }
inline int32_t stackFirstRow() { return std::max(1, griddataState().gridGeometry.firstRow); }
inline int16_t& precipitationFieldFlag() { return griddataState().fieldReader.PrecipitationFieldFlag; }
inline int16_t& crossSectionMode() { return sectionsState().sectionAndDisplayState.CrossSectionMode; }
inline int16_t& timeSectionMode() { return sectionsState().sectionAndDisplayState.TimeSectionMode; }
inline bool& interactiveSectionFlag() { return planviewState().links.InteractiveSectionFlag; }
inline char& displayModeChar() { return planviewState().links.DisplayModeChar; }
inline int32_t& mapPlotMode() { return planviewState().links.MapPlotMode; }
inline int16_t& animationFrameSwitch() { return planviewState().links.AnimationFrameSwitch; }
inline std::vector<Word>& sectionLevelList() { return sectionsState().sectionLevelList.levels; }

}  // namespace kest
