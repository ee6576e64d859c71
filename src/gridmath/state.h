// Storage areas filled by the gridmath folder. Each area is one plain struct
// and they make up the folder's aggregate below, reached as
// kest::gridmathState().<area>.
#pragma once

namespace kest {

struct GridMathState {};

// The one GridMathState of the program, and its return to the initial state.
GridMathState& gridmathState();
void resetGridMathState();

}  // namespace kest
