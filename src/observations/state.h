// Storage areas filled by the observations folder. Each area is one plain
// struct and they make up the folder's aggregate below, reached as
// kest::observationsState().<area>.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace kest {

// Colours of the surface-front plot (r + 256 g + 65536 b): 1 high, 2 low,
// 3 cold front (major colour of stationary fronts), 4 warm front (minor
// colour of stationary fronts), 5 occluded front, 6 trough, at [k - 1]; and
// the bulletin last opened. The graphics kernel's pattern walker colours the
// pips of fronts with entries 3, 4 and 5.
struct FrontPatternState {
    std::array<int32_t, 6> colours{};
    std::string bulletinPath;
};

struct ObservationsState {
    FrontPatternState frontPatternState;
};

// The one ObservationsState of the program, and its return to the initial state.
ObservationsState& observationsState();
void resetObservationsState();

}  // namespace kest
