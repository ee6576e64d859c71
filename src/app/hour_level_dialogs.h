// Dialogs 105 "FORECAST HOUR" and 106 "Vertical Level" of the Specs menu:
// the forecast hour and hour pair, or the level and layer, typed beside the
// list of what the open file offers ("CURRTIM.DSP", "CURRLEV.DSP"). OK puts
// the values straight into the field selection.
#pragma once
#include <string>
#include <vector>

namespace kest {

namespace app {
inline constexpr int kHourDialog = 105;
inline constexpr int kHourField = 1008;
inline constexpr int kHourPairStart = 1010;
inline constexpr int kHourPairEnd = 1012;
inline constexpr int kHourList = 1013;
inline constexpr int kHourOk = 1016;
inline constexpr int kHourCancel = 2;

inline constexpr int kLevelDialog = 106;
inline constexpr int kLevelHour = 1017;
inline constexpr int kLevelField = 1018;
inline constexpr int kLayerBottom = 1019;
inline constexpr int kLayerTop = 1021;
inline constexpr int kLevelList = 1026;
inline constexpr int kLevelOk = 1027;
inline constexpr int kLevelCancel = 2;

// A level code as typed, upper-cased and right-justified in 4 characters
// (" 500", " SFC").
std::string levelCodeText(const std::string& typed);

// The list items of a display-state file: the first `width` characters of
// each 4-byte record, at most 1000. False (and nothing) when the file is
// missing or holds a part of a record or a byte that is not text.
bool readDisplayList(const char* file, int width, std::vector<std::string>& items);
}  // namespace app

// status 0 after OK, 999 after Cancel or when no list could be shown; the
// specification line is written again in every case.
void MENUSPECSFORECASTENTRY(int& status);
void MENUSPECSVERTICALENTRY(int& status);

}  // namespace kest
