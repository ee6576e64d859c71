// Dialog 109 "Plan Area Setup": the centre and north-south distance of the
// plan view, typed, taken from the area table, from a station or from the
// map panel; OK writes the macro "MACROS\0000.CMD" that sets the area and
// draws the map.
#pragma once
#include <string>

namespace kest {

namespace app {
inline constexpr int kPlanAreaDialog = 109;
inline constexpr int kPlanLatitude = 1031;
inline constexpr int kPlanLatitudeLetter = 1032;
inline constexpr int kPlanLongitude = 1033;
inline constexpr int kPlanLongitudeLetter = 1034;
inline constexpr int kPlanDistance = 1035;
inline constexpr int kPlanFullGrid = 1036;
inline constexpr int kPlanLookup = 1037;
inline constexpr int kPlanStation = 1038;
inline constexpr int kPlanOk = 1039;
inline constexpr int kPlanCancel = 1040;
inline constexpr int kPlanMapSelect = 1124;

// The four lines of the macro for a centre (north- and west-positive) and
// distance.
std::string planAreaMacro(float latitude, float longitude, float distance);
}  // namespace app

// Status 0 after OK (the macro written, "0000." at the start of the command
// line), 999 after Cancel or when the macro cannot be written (a message box
// says so).
int MENUDISPLAYPLANENTRY(std::string& commandLine);

}  // namespace kest
