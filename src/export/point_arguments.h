// The point of a "BUFK" or "TRAJ" command: latitude and longitude, station
// identifier or number, or grid position, read from the command's argument
// text ("BUFK LAT45.00N LON100.50W", "BUFK LAT45.00NLON100.50W",
// "BUFK STIDOUN", "BUFK STID72357", "BUFK X53Y26", "TRAJ LAT40.00N LON100.00W BKW").
#pragma once
#include <string>
#include <string_view>

namespace kest::exports {

enum class PointForm { GridPosition, LatitudeLongitude, Station };

struct PointArguments {
    PointForm form = PointForm::GridPosition;
    // Latitude and longitude form: the texts as typed, their letters and
    // their values (latitude north-positive, longitude west-positive).
    std::string latitudeText, longitudeText;
    char latitudeLetter = ' ', longitudeLetter = ' ';
    float latitude = 0.0f, longitude = 0.0f;
    // Station form: a 4-character identifier ("KOUN" for "OUN"), or a
    // 5-character station number; both blank for any other station text.
    std::string identifier, number;
    // Grid position form: the texts and the values.
    std::string columnText, rowText;
    int column = 0, row = 0;
    bool backward = false;  // "BKW" in the text
    // Empty when the point was read; otherwise the refusal's message.
    std::string refusal;
};

// The argument text upper-cased and cut at its first "&".
std::string cutArgumentText(std::string_view text);
// The same in place: the characters from the "&" on become blanks, so the
// text keeps its length.
void cutArgumentTextInPlace(std::string& text);

// Reads the point. trajectory: the text may end in "FWD" or "BKW" after the
// longitude and its letter, and the first refusal names "PLOTTRAJECTORY".
PointArguments readPointArguments(std::string_view cutText, bool trajectory);

// The location part of the profile file's name: "45.00N 100.50W", "KOUN",
// "72357", "35X 41Y".
std::string locationText(const PointArguments& a);

}  // namespace kest::exports
