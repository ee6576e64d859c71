// Calls from the grid-file opener into services that other folders (or later
// parts of this one) provide. Each is a small named function here so that
// the work that builds the service replaces its body with the real call; until
// then they do the least that keeps the opener correct.
#pragma once
#include <string>

#include "core/word.h"

namespace kest {

// True while the plan view is shown (both section modes are 1); false while
// a cross or time section is being defined.
bool hookPlanViewActive();
// Sets up the plan area and map background anew for the open grid, taking
// the area from the initial map-area file (the maps folder: SETQCN 999).
void hookSetUpPlanArea();
// Chooses the plotted subset window again for the open grid (SUBSET).
void hookChooseSubset();
// Recomputes the map-constant fields of the open grid (MPFLTN1).
void hookRecomputeMapConstants();
// Closes any connection the field reader still holds on the grid file.
void hookCloseGridFileChannel();
// Sets the command word of the command processor (automatic mode: "CMND").
void hookSetCommandWord(Word w);
// Clears the message area before a listing (ERSCRN).
void hookClearMessageArea();
// The observation-file step for grid files converted from observations
// (profile-source mode 1 or 3): looks for the matching frontal bulletin.
void hookObservationFileStep(const std::string& fileName);

}  // namespace kest
