// "BUFK": the BUFKIT profile file of one point over every forecast hour of
// the open grid file, named "<BufkitDirectory><model>_<location>.buf".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/word.h"

namespace kest {

// What an export leaves for its caller's own state: the level code and the
// forecast hour it last copied aside (copied is false when the export ended
// before it copied them: a refused point or a display that is not a plan view).
struct BufkitSelectionCopy {
    bool copied = false;
    Word levelCode;
    int16_t forecastHour = 0;
};

// Runs the export for the command's argument text, which is left upper-cased
// and cut at its first "&". nx, ny receive the last retrieval window's
// dimensions; message the text of the last message shown; status 99 after an
// empty retrieval window. True when the file was written; false after any
// refusal (the message says why). The hour in use is left at the last hour
// gone through; when that moved it, message row 4 says "HOUR SET TO <hour>
// BY BUFK".
bool BUFKIT(std::string& argumentText, int32_t& nx, int32_t& ny, std::string& message, int32_t& status,
            BufkitSelectionCopy& selectionCopy);

namespace exports {
// The forecast hours of "CURRTIM.DSP" (at most 1000); false when the file
// cannot be read.
bool readDisplayHours(std::vector<int16_t>& hours);
}  // namespace exports

}  // namespace kest
