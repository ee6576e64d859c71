// Storage areas filled by the observations folder. Each area is one plain
// struct and they make up the folder's aggregate below, reached as
// kest::observationsState().<area>.
#pragma once
namespace kest {

// The front plot's colours and bulletin are kept with the drawing kernel that
// reads them (graphics/state.h).
struct ObservationsState {};

// The one ObservationsState of the program, and its return to the initial state.
ObservationsState& observationsState();
void resetObservationsState();

}  // namespace kest
