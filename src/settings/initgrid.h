// The initial display specification USER\INITGRID.SPC, read once at start:
// line 1 the current level, the layer, the forecast hour, the hour pair and
// the level and hour modes; line 2 the section level list; line 3 the
// section hour list with its increment. The start-up copies the result into
// the field selection, the section level list and the forecast hour list.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/word.h"

namespace kest {

inline constexpr const char* kInitialSpecFileName = "USER\\INITGRID.SPC";
inline constexpr int kListRecordEntries = 19;  // level codes or hours on one list line

struct InitialDisplaySpec {
    // Line 1 (columns 1-4, 5-8, 9-12, then five integers of 4 columns).
    LevelCode CurrentLevelCode;
    LevelCode LayerBottom;  // first level of the layer
    LevelCode LayerTop;     // second level of the layer
    int16_t ForecastHour = 0;
    int16_t FirstHour = 0;  // hour pair
    int16_t SecondHour = 0;
    int16_t LevelMode = 0;
    int16_t HourMode = 0;
    // Line 2: the section levels.
    int16_t LevelCount = 0;
    std::vector<LevelCode> LevelCodes;
    // Line 3: the section hours (all 19 fields) and the hour increment.
    int16_t HourCount = 0;
    std::array<int16_t, kListRecordEntries> Hours{};
    int16_t HourIncrement = 1;
};

// Status values of readInitialDisplaySpec.
inline constexpr int kInitialSpecRead = 0;
inline constexpr int kInitialSpecEnded = -1;  // the file ends before line 3
inline constexpr int kInitialSpecCannotOpen = 1;
inline constexpr int kInitialSpecBadLine = 2;
namespace settings {
// a field that is no number, or a list too long

// Reads the file and writes the lines "LVL,BTM,TOP,IFHR,HR1,HR2,LYR?,TIM?=",
// "NPLVL,PLVL= " and "NTIM,TINC,TIM=" to the log. On failure problem names the
// file, the line and what is wrong with it, and the result holds what was read
// so far.
int readInitialDisplaySpec(InitialDisplaySpec& spec, std::string& problem);

// A level list line: the count in columns 1-2, then that many 4-character
// codes from column 3 (at most 19). A code holding no letter A-Z and no digit
// 1-9 becomes " SFC". Status 0, or kInitialSpecBadLine.
int parseLevelListLine(std::string_view line, int16_t& count, std::vector<LevelCode>& codes);
// An hour list line: the count in columns 1-2 (at most 19), nineteen hours of
// 4 columns in 3-78, the increment in 79-80 (below 1 it becomes 1).
int parseHourListLine(std::string_view line, int16_t& count, std::array<int16_t, kListRecordEntries>& hours,
                      int16_t& increment);
}  // namespace settings

}  // namespace kest
