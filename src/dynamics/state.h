// Storage areas filled by the dynamics folder. Each area is one plain struct
// and they make up the folder's aggregate below, reached as
// kest::dynamicsState().<area>.
#pragma once

namespace kest {

struct DynamicsState {};

// The one DynamicsState of the program, and its return to the initial state.
DynamicsState& dynamicsState();
void resetDynamicsState();

}  // namespace kest
