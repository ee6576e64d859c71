// Storage areas filled by the command folder. Each area is one plain struct;
// the folder's aggregate below is a member of Globals (core/globals.h), so
// every area is reached as kest::globals().command.<area>.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kest {

// The message rows at the top of the current window (row 1 first).
struct MessageArea {
    std::vector<std::string> rows;
    int messageLineCounter = 1;  // the next message row
};

// Single state words that several folders read.
struct StateScalars {
    int32_t VirtualTemperatureCorrection = 0;  // bit 0: parcels use virtual temperature ("VTMP")
};

struct CommandState {
    MessageArea messageArea;
    StateScalars stateScalars;
};

}  // namespace kest
