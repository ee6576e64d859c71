// The files of the sections: the saved definitions XSCT.INF and TSCT.INF
// (free-format text, character values in apostrophes), the names of the
// user level and hour lists, and the level and hour lists a set-up chooses
// from (USER\INITGRID.SPC, CURRLEV.DSP, CURRTIM.DSP, the user lists, the
// isentropic and height sets).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/word.h"

namespace kest::sections {

// A list word names USER\<word>.LVL or USER\<word>.HRS: one to four of
// A-Z and 0-9, with blanks before or after them (the command line sets a
// short word to the right of its place). Anything else (a path, a point, a
// blank word) is refused.
bool isListWord(Word w);
// The list word left-justified ("HR6 " for " HR6").
Word listWord(Word w);
// "USER\<word>.<ext>" for a list word ("USER\SMPL.LVL").
std::string listFileName(Word w, const char* ext);

// The saved cross-section definition.
struct CrossDefinition {
    std::array<float, 4> ends{99.9f, 99.9f, 0.0f, 0.0f};  // lat, lon (west +) left, then right
    int16_t levelChoice = 1;
    int levelCount = 0;
    Word levelListWord;
    std::array<Word, 2> stations{};  // left, right
};
// The saved time-section definition.
struct TimeDefinition {
    std::array<float, 2> point{99.9f, 0.0f};
    int16_t levelChoice = 1;
    int16_t hourChoice = 1;
    int levelCount = 0;
    Word levelListWord;
    Word hourListWord;
    Word station;
};

// Writes XSCT.INF / TSCT.INF; false when the file cannot be written.
bool writeCrossDefinition(const CrossDefinition& d);
bool writeTimeDefinition(const TimeDefinition& d);
// Reads them back into d; what a missing or short file does not hold stays
// as it was. The number of lines read whole (0 when there is no file).
// Character values are read quoted or, as older files have them, bare.
int readCrossDefinition(CrossDefinition& d);
int readTimeDefinition(TimeDefinition& d);

// The isentropic set "I270" ... "I400" and the height set ("H020" ...
// "H240", or in feet "H005", "H050", "H100" ... "H650") with the value of
// each level's coordinate.
void isentropicLevels(std::vector<Word>& codes, std::vector<float>& values);
void heightLevels(bool feet, std::vector<Word>& codes, std::vector<float>& values);

// The level record of USER\INITGRID.SPC (second line); false when it cannot
// be read.
bool presetLevels(std::vector<Word>& codes);
// The hour record of USER\INITGRID.SPC (third line): hours and increment
// (at least 1); false when it cannot be read.
bool presetHours(std::vector<int16_t>& hours, int& increment);
// A user level or hour list file; false when it cannot be opened or read.
bool userLevels(const std::string& fileName, std::vector<Word>& codes);
bool userHours(const std::string& fileName, std::vector<int16_t>& hours, int& increment);
// The pressure levels of CURRLEV.DSP, written afresh for the open file and
// hour, in vertical order (of the first 100, those that read as whole
// numbers above 29); false when it cannot be read.
bool allPressureLevels(std::vector<Word>& codes, int displayKind);
// The hours of CURRTIM.DSP, written afresh, in file order; false when it
// cannot be read.
bool allHours(std::vector<int16_t>& hours);

// The hours taken from the INITGRID.SPC hour record: every increment-th
// hour from the first, up to an hour 0 that is not the first one (kept as
// the last entry when the hours taken do not ascend).
std::vector<int16_t> presetHourSelection(const std::vector<int16_t>& hours, int increment);

// The time axis of a time section from the hour list L (in the order the
// set-up reverses it into) and the source of the hours: the forecast hours
// from the first to the last hour of the axis (the ForecastHourList order)
// and its step. Refused (status 2, with the message to show) when the axis
// would have no hours, a step of 0, more hours than a section path holds or
// more columns than the section field holds with levelCount levels.
struct HourAxis {
    std::vector<int16_t> hours;
    int16_t step = 0;
    int status = 0;
    std::string message;
};
HourAxis timeAxis(const std::vector<int16_t>& L, int hourChoice, int levelCount);

}  // namespace kest::sections
