// Status codes that cross folder boundaries. Routines report by an int status
// with the documented values; the names here are for the shared ones.
#pragma once

namespace kest::status {

inline constexpr int kOk = 0;
inline constexpr int kSetFailed = 11;      // command set failed or was a CONT set
inline constexpr int kNotFound = 301;      // field the file does not hold
inline constexpr int kOpenOtherGrid = -1;  // opened on a grid of another size or type
inline constexpr int kOpenNoLatLon = -99;  // no latitude/longitude field
inline constexpr int kOpenRefused = 100;   // refused while a section is defined
inline constexpr int kOpenFailed = 999;
inline constexpr int kOpenExit = 9999;  // the name was EXIT or X
inline constexpr int kSettingNone = 0;  // FLGSET: not a setting word
inline constexpr int kSettingHandled = 1000;
inline constexpr int kSettingComplete = 999;
inline constexpr int kSettingAbandoned = 900;

}  // namespace kest::status
