// "BUFK": the BUFKIT profile file of one point over every forecast hour of
// the open grid file, named "<BufkitDirectory><model>_<location>.buf".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kest {

// Runs the export for the command's argument text. nx, ny receive the last
// retrieval window's dimensions; message the text of the last message shown;
// status 99 after an empty retrieval window.
void BUFKIT(std::string_view argumentText, int32_t& nx, int32_t& ny, std::string& message, int32_t& status);

namespace exports {
// The forecast hours of "CURRTIM.DSP" (at most 1000); false when the file
// cannot be read.
bool readDisplayHours(std::vector<int16_t>& hours);
}  // namespace exports

}  // namespace kest
