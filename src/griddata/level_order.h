// Level ordering and code conversions: putting level lists into vertical
// order (bottom up) for profiles and sections, sorting short lists, turning
// hour and level codes into numbers, and choosing the nearest level of a
// pressure list.
//
// A pressure-level code, for the ordering routines, is a code whose first
// character is none of "S", "Y", "H", "I", "M", "B", "Z", "U" and whose fourth
// character is a digit; its pressure is the integer its four characters spell
// (blanks ignored). Only pressures from 1 to 1000 hPa are ordered.
// Boundary-layer codes are "B" and a three-digit layer number (from the
// ground, 1 to 200).
//
// Level lists hold kLevelListSize entries. The ordering routines read only
// the first n entries of their input, blank the whole output list and never
// append past its end; a code that occurs twice is kept twice.
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

inline constexpr int kLevelListSize = 1000;

// DisplayKind values during which ORDERLEVELNONBL applies its section rules.
inline constexpr int kDisplayCrossSection = 2;
inline constexpr int kDisplayTimeSection = 3;

namespace griddata {
// Base-36 digit value of a character: "0"-"9" 0-9, "A"-"Z" 10-35, any other
// character 9999.
int levelDigitValue(char c);
}  // namespace griddata

// " SFC" entries first (in input order), then the boundary-layer levels by
// layer number ("B015"), then the pressure levels from 1000 hPa up (" 850",
// "1000"). surfaceCount is 1 when a " SFC" was found (else 0) plus the number
// of boundary-layer levels.
void ORDERLEVEL(std::span<const LevelCode> levels, int n, std::span<LevelCode> ordered, int& count,
                int& surfaceCount);

// " SFC" entries, then the pressure levels bottom up (no boundary layer).
void ORDERLEVELSFC(std::span<const LevelCode> levels, int n, std::span<LevelCode> ordered, int& count);

// Pressure levels only, bottom up, each also as an integer in pressures
// (0 beyond count). While a section is displayed (displayKind 2 or 3) only
// codes whose third character is "0" or "5" are taken, and at most 24.
void ORDERLEVELNONBL(std::span<const LevelCode> levels, int n, std::span<LevelCode> ordered,
                     std::span<int32_t> pressures, int& count, int displayKind);

// Ascending selection sort of the first n entries, in place.
void ORDER2(std::span<int16_t> list, int n);

// Hour code to hour. kind 0: a named hour ("ANAL" -1, "INIT" 0, "GUES" -3,
// "GES6" -6) or "F" and a number ("F012"); kind 1: a plain or negative number
// (" 12 ", " -3 "); kind 999: not an hour code (hour left as it was).
void INTFHR(Word hourCode, int16_t& hour, int& kind);

// Level code to number: 1000, 100, 10 and 1 times the digit values of the
// non-blank characters (" 500" gives 500.0) when the first character is a
// digit or a blank; 9.9E31 otherwise.
void FLPLVL(LevelCode code, float& value);

// Index (1-based) of the entry of a pressure list (decreasing with the index,
// n entries) nearest to value; on a tie the lower pressure. 0 when n < 1.
// Logs the value, the index and the entry.
void FNDLVL(float value, std::span<const float> levels, int n, int& index);

}  // namespace kest
