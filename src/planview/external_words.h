// The words of other folders' storage areas that the plan-view display reads
// or writes, each reached through one accessor.
//
//   stackFirstColumn/Row    first column and row, in thinned indices, of the
//                           grid window the fields on the grid stack were
//                           retrieved for (GridGeometry of the grid data)
//   precipitationFieldFlag  1 after a precipitation field was fetched (GETLVL)
//   crossSectionMode,       1 in plan view (SectionAndDisplayState)
//   timeSectionMode
//   interactiveSectionFlag  set by a section's set-up (its fields take the lat/lon line colour)
//   displayModeChar         'M' plan view, 'X' section picture
//   mapPlotMode             above 3 while a section map is being built
//   animationFrameSwitch    1 while an animation frame is built (AnimationFrameState)
//   sectionLevelList        level codes of the current section (SectionLevelList)
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "griddata/state.h"
#include "maps/state.h"

namespace kest {

namespace planview {
// (1 while no file has set a window up.)
inline int32_t stackFirstColumn() { return std::max(1, mapsState().gridGeometry.firstColumn); }
inline int32_t stackFirstRow() { return std::max(1, mapsState().gridGeometry.firstRow); }
inline int16_t& precipitationFieldFlag() { return griddataState().fieldReader.PrecipitationFieldFlag; }
inline int16_t& crossSectionMode() { return mapsState().sectionAndDisplayState.CrossSectionMode; }
inline int16_t& timeSectionMode() { return mapsState().sectionAndDisplayState.TimeSectionMode; }
inline bool& interactiveSectionFlag() { return mapsState().sectionAndDisplayState.InteractiveSectionFlag; }
inline char& displayModeChar() { return mapsState().sectionAndDisplayState.DisplayModeChar; }
inline int32_t& mapPlotMode() { return mapsState().sectionAndDisplayState.MapPlotMode; }
inline int32_t& animationFrameSwitch() { return griddataState().animationFrameState.active; }
inline std::vector<Word>& sectionLevelList() { return griddataState().sectionLevelList.levels; }
}  // namespace planview

}  // namespace kest
