// Dialogs 112 "Cross Section Setup" and 113 "Time Section Setup": the end
// points of a cross section or the point of a time section, typed, taken
// from the lookup tables, from stations or from the map panel, with the kind
// of levels (and of hours); OK writes the macro "MACROS\0000.CMD" that
// starts the section.
#pragma once
#include <optional>
#include <string>

namespace kest {

namespace app {
inline constexpr int kCrossDialog = 112;
inline constexpr int kCrossLeftLatitude = 1048;
inline constexpr int kCrossRightLatitude = 1049;
inline constexpr int kCrossLeftLatitudeLetter = 1050;
inline constexpr int kCrossRightLatitudeLetter = 1051;
inline constexpr int kCrossLeftLongitude = 1052;
inline constexpr int kCrossRightLongitude = 1053;
inline constexpr int kCrossLeftLongitudeLetter = 1054;
inline constexpr int kCrossRightLongitudeLetter = 1055;
inline constexpr int kCrossLevelLetter = 1060;
inline constexpr int kCrossLevelName = 1062;
inline constexpr int kCrossLookup = 1063;
inline constexpr int kCrossStation = 1064;
inline constexpr int kCrossOk = 1065;
inline constexpr int kCrossCancel = 1066;
inline constexpr int kCrossMapSelect = 1123;

inline constexpr int kTimeDialog = 113;
inline constexpr int kTimeLatitude = 1067;
inline constexpr int kTimeLatitudeLetter = 1068;
inline constexpr int kTimeLongitude = 1069;
inline constexpr int kTimeLongitudeLetter = 1070;
inline constexpr int kTimeLevelLetter = 1071;
inline constexpr int kTimeLevelName = 1072;
inline constexpr int kTimeTimeLetter = 1074;
inline constexpr int kTimeHourName = 1076;
inline constexpr int kTimeLookup = 1077;
inline constexpr int kTimeStation = 1078;
inline constexpr int kTimeOk = 1079;
inline constexpr int kTimeCancel = 1080;
inline constexpr int kTimeMapSelect = 1122;

// The level kind of a letter (U 1, A 2, I 3, H 4, X 10) and of the time
// kind (U 1, A 2, X 10); nullopt for any other letter.
std::optional<int> levelKindOf(char letter);
std::optional<int> timeKindOf(char letter);

// The lines of the macros (signed end points: latitude north-positive,
// longitude west-positive, whatever the settings' longitude polarity),
// each line ended by a new line.
std::string crossSectionMacro(int levelKind, const std::string& levelName, float lat1, float lon1, float lat2,
                              float lon2);
std::string timeSectionMacro(int levelKind, const std::string& levelName, int timeKind,
                             const std::string& hourName, float lat, float lon);
}  // namespace app

// Status 0 after OK (the macro written, "0000." at the start of the command
// line); 999 after Cancel or when the macro cannot be written (a message
// box says so). OK with a kind or list name that cannot be used says so and
// leaves the dialog open.
int MENUDISPLAYCROSSENTRY(std::string& commandLine);
int MENUDISPLAYTIMEENTRY(std::string& commandLine);

}  // namespace kest
