// Storage areas filled by the sections folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().sections.<area>.
#pragma once
#include <array>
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
    // Latitude and longitude (degrees, west-positive) of the left and right
    // end of the cross section; a first latitude of 99.9 or more: none.
    std::array<float, 4> CrossSectionEndPoints{99.9f, 99.9f, 0.0f, 0.0f};
    // Latitude and longitude of the time-section point; 99.9: none.
    std::array<float, 2> TimeSectionPoint{99.9f, 0.0f};
    // Set when a section is defined: the next projected plan area also
    // redraws and saves the map background picture (cleared by the map
    // background when it has done so).
    int32_t SectionChangeSwitch = 0;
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
