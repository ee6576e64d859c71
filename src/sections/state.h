// Storage areas filled by the sections folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().sections.<area>.
#pragma once
#include <cstdint>

#include <cstdint>

#include <vector>

#include "core/word.h"

namespace kest {

// Section mode of the display: both modes are 1 in plan view; during a cross
// section CrossSectionMode holds the number of section levels, during a time
// section TimeSectionMode the number of hours.
struct SectionAndDisplayState {
    int16_t CrossSectionMode = 1;
    int16_t TimeSectionMode = 1;
};

// The level codes of the current cross or time section, in section order
// (at most 1000).
struct SectionLevelList {
    std::vector<Word> levels;
};

struct SectionsState {
    SectionAndDisplayState sectionAndDisplayState;
    SectionLevelList sectionLevelList;
};

}  // namespace kest
