// The level and hour lists of the display state.
//
// "CURRLEV.DSP" and "CURRTIM.DSP" (in the installation folder) are files of
// 4-byte records, record n holding entry n, no header and no count:
//   "CURRLEV.DSP": the level codes of the open file that hold at least one
//                  field at the current forecast hour, in the file's level
//                  order;
//   "CURRTIM.DSP": every forecast hour of the file as text, the hour right-
//                  justified in three characters and a blank ("  0 ", " 12 ").
// An empty list is the single record "????"; at most 1000 entries are
// written and read. SAVLVTM rewrites both; SETLVL and SETFHR step the current
// level and hour through them; RDPLTM reads the user's level and hour lists
// USER\<name>.LVL and USER\<name>.HRS.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/word.h"
#include "griddata/line_file.h"

namespace kest {

inline constexpr int kDisplayListLimit = 1000;

namespace griddata {
// The 40 pressure levels from "1050" to "  75" in steps of 25 hPa, through
// which levels are stepped in a file with hybrid levels.
const std::array<Word, 40>& presetPressureLevels();
}  // namespace griddata

// The file's hours (at most limit) and the levels that hold a field at the
// current ForecastHour (none when the hour is not in the file). done is
// always set.
void GETLVTM(std::vector<int16_t>& hours, std::vector<Word>& levels, int limit, bool& done);

// Rewrites both display-state files for the open file and ForecastHour.
// result '0' done, '1' a file could not be written (reported).
void SAVLVTM(char& result);

namespace griddata {
// The level codes of "CURRLEV.DSP" (at most kDisplayListLimit); false when
// the file cannot be read.
bool readDisplayLevels(std::vector<Word>& levels);
}  // namespace griddata

// Moves the level by step positions up ('+') or down ('-') its list (any
// other direction re-reads the level at the index). The list is the cross-
// or time-section list in use, else "CURRLEV.DSP" put in vertical order;
// sectionMode (CrossSectionMode) below 2 looks the level up in it, 2 or more
// takes the given index. Height, isentropic, sigma and hybrid codes ("H",
// "I", "S", "Y") move by 5 in their number instead. status 0; 2 the end of
// the list was passed (the level is the first or last one); 1 the list could
// not be read (level unchanged).
void SETLVL(char direction, int step, Word& level, int index, int sectionMode, int& status);

// The same for the forecast hour through "CURRTIM.DSP" (pass index and
// section mode are accepted and not used). status 0; 2 the end was passed;
// 1 the hour is not in the list or the list could not be read (hour
// unchanged).
void SETFHR(char direction, int step, int16_t& hour, int passIndex, int sectionMode, int& status);

// Reads a user level list (mode 1), hour list (mode 2) or both (any other
// mode, levels first) from the open file at its current line:
//   level line: count (columns 1-2, at most 19), then the 4-character codes
//               from column 3; a code with no letter and no digit 1-9 is
//               " SFC"; levels is blanked to 1000 codes first;
//   hour line:  count (columns 1-2), 19 hour fields of 4 columns (3-78),
//               the increment (columns 79-80; below 2 it is 1).
// status: 0 read, -1 end of file, 1 a line that cannot be read.
void RDPLTM(int mode, LineFile& file, int& levelCount, std::vector<Word>& levels, int& hourCount,
            std::vector<int16_t>& hours, int& increment, int& status);

}  // namespace kest
