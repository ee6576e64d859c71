// Storage areas filled by the planview folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().planview.<area>.
#pragma once
#include <cstdint>

namespace kest {

struct PlotState {
    int16_t OverlayColourIndex = 0;  // text of colour code 0 takes plot colour entry index + 1
};

struct PlanViewState {
    PlotState plotState;
};

}  // namespace kest
