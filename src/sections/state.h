// Storage areas filled by the sections folder. Each area is one plain struct
// and they make up the folder's aggregate below, reached as
// kest::sectionsState().<area>.
#pragma once
#include <array>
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
    // The plan-view level and hour that the setting words chose last; inside a
    // section set the evaluator restores the current level and hour from them.
    Word PlanLevelCopy;
    int16_t PlanHourCopy = 0;
    // Latitude and longitude (degrees, west-positive) of the left and right
    // end of the cross section; a first latitude of 99.9 or more: none.
    std::array<float, 4> CrossSectionEndPoints{99.9f, 99.9f, 0.0f, 0.0f};
    // Latitude and longitude of the time-section point; 99.9: none.
    std::array<float, 2> TimeSectionPoint{99.9f, 0.0f};
    // Whether a cross section and a time section are defined (set by the
    // section set-ups, cleared by their cancel).
    bool CrossSectionDefined = false;
    bool TimeSectionDefined = false;
    // The section size words: columns and rows of the section arrays.
    int32_t SectionColumns = 0;
    int32_t SectionRows = 0;
    int32_t SectionWideFlag = 0;  // "XWID" 1, "XNRO" 0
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

// The level lists the cross-section and time-section set-ups keep, and
// whether each is in use; the level stepping takes the one in use.
struct SectionLevelChoice {
    bool crossListInUse = false;
    std::vector<Word> crossLevels;
    bool timeListInUse = false;
    std::vector<Word> timeLevels;
};

// The forecast hours of the current time section or of the hour stepping
// (at most 1000) and the hour increment.
struct ForecastHourList {
    int16_t increment = 1;
    std::vector<int16_t> hours;
};

struct SectionsState {
    SectionAndDisplayState sectionAndDisplayState;
    SectionLevelList sectionLevelList;
    SectionLevelChoice sectionLevelChoice;
    ForecastHourList forecastHourList;
};

// The one SectionsState of the program, and its return to the initial state.
SectionsState& sectionsState();
void resetSectionsState();

}  // namespace kest
