// The level and forecast hour of the next request, with the plan view's own
// copies of them, taken and put back as one: what a chart drawn again needs
// to be the chart that was drawn.
#pragma once
#include "griddata/state.h"

namespace kest::app {

struct LevelAndHour {
    FieldSelection selection;
    Word planLevel;
    int16_t planHour = 0;
};

// The level and hour as they stand.
LevelAndHour currentLevelAndHour();
// Puts back a level and hour taken earlier.
void restoreLevelAndHour(const LevelAndHour& at);

}  // namespace kest::app
