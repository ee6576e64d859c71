// Storage areas filled by the sections folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().sections.<area>.
#pragma once

#include <cstdint>

namespace kest {

// Section and display modes: 1 when no cross or time section is being built.
struct SectionAndDisplayState {
    int16_t CrossSectionMode = 1;
    int16_t TimeSectionMode = 1;
};

struct SectionsState {
    SectionAndDisplayState sectionAndDisplayState;
};

}  // namespace kest
