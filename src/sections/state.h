// The storage of the cross and time sections: the level and hour choices,
// the list files, the path of the section across the held grid and the
// values kept between set-ups. The section modes, the end points, the point
// and the section size live with the display state (maps/state.h), the level
// and hour lists with the grid data (griddata/state.h), the section field
// with the evaluator that fills it (command/state.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/word.h"

namespace kest {

// Where the levels of the next section come from (one word for the set-ups,
// the list words and the set-up dialogs).
enum : int16_t {
    kLevelsPreset = 1,      // the level record of USER\INITGRID.SPC ("ULVL")
    kLevelsAll = 2,         // every pressure level of CURRLEV.DSP ("ALVL")
    kLevelsIsentropic = 3,  // "I270" ... "I400"
    kLevelsHeight = 4,      // "H020" ... "H240" (feet: "H005" ... "H650")
    kLevelsUser = 10,       // USER\<word>.LVL ("XLVL")
};
// Where the hours of the next time section come from.
enum : int16_t {
    kHoursPreset = 1,  // the hour record of USER\INITGRID.SPC ("UTIM")
    kHoursAll = 2,     // every hour of CURRTIM.DSP ("ATIM")
    kHoursUser = 10,   // USER\<word>.HRS ("THRS")
};

inline constexpr int kSectionCells = 1000;     // cells of each section field component
inline constexpr int kSectionPathPoints = 50;  // points of the section path
inline constexpr int kSectionLevelCap = 25;    // levels of one section

struct SectionsState {
    int16_t SectionLevelChoice = kLevelsPreset;
    int16_t SectionHourChoice = kHoursPreset;
    // "ALVL", "ATIM": the next set-up takes all levels (hours); every set-up
    // clears them at its end.
    bool AllLevelsRequest = false;
    bool AllHoursRequest = false;
    // Set while a set-up runs for a new definition.
    bool NewSectionFlag = false;
    // 1 plan view, 2 cross section, 3 time section.
    int32_t DisplayKind = 1;
    // The words given after "XLVL" and "THRS", and the user list files they
    // name ("USER\<word>.LVL", "USER\<word>.HRS").
    Word LevelListWord;
    Word HourListWord;
    std::string UserLevelListPath;
    std::string UserHourListPath;
    // The list files of the current sections: cross-section levels,
    // time-section levels, time-section hours.
    std::array<std::string, 3> SectionListFileNames{};
    // The level codes of the current cross section and, for isentropic and
    // height sections, the value of each level's vertical coordinate.
    std::vector<Word> SectionLevelCodes;
    std::vector<float> SectionLevelValues;
    // The sampling points in grid coordinates relative to the held window
    // (x, then y); a time section repeats its point once per hour.
    std::array<float, kSectionPathPoints> PathX{};
    std::array<float, kSectionPathPoints> PathY{};
    int32_t PathPointCount = 0;  // P
    // Grid x, y of the first and of the last path point.
    std::array<float, 4> PathEndsGrid{};
    // Length of the cross-section path in the units of the mesh length;
    // -9999.0 when none is defined or the last one was cancelled.
    float SectionLength = -9999.0f;
    // Grid x, y of the points 2 degrees west and 2 degrees east of the
    // time-section point.
    std::array<float, 4> EastWestProbePoints{};
    // A cancelled set-up: the next plan-view map is kept as the plan
    // background picture.
    bool PlanBackgroundRequest = false;
    // The time-section dialog's OK: "Choose Time Section Display" is offered.
    bool TimeSectionChosenFlag = false;
    // What the set-up dialogs remember between openings.
    char crossDialogLevelLetter = 'U';
    std::string crossDialogLevelName = "    ";
    char timeDialogLevelLetter = ' ';
    char timeDialogTimeLetter = ' ';
    std::string timeDialogLevelName = "    ";
    std::string timeDialogHourName = "    ";
    std::array<float, 2> timeDialogPoint{0.0f, 0.0f};
};

SectionsState& sectionsState();
void resetSectionsState();

}  // namespace kest
