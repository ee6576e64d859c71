// Storage areas filled by the dynamics folder. Each area is one plain struct
// and they make up the folder's aggregate below, reached as
// kest::dynamicsState().<area>.
#pragma once
#include <cstdint>

namespace kest {

// What the potential-vorticity words keep between calls.
struct PotentialVorticityState {
    int32_t PVForm = 1;             // isobaric words: 1 the layer value, 2 its advection
    int32_t IsentropicPVForm = 1;   // "IPVO" 1, "IPVA" 2
    int32_t CurrentLevelIndex = 0;  // "ERPV": the current level's place in the column (1 = bottom)
};

struct DynamicsState {
    PotentialVorticityState potentialVorticity;
};

// The one DynamicsState of the program, and its return to the initial state.
DynamicsState& dynamicsState();
void resetDynamicsState();

}  // namespace kest
