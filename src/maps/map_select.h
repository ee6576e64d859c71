// The map selection panels of the set-up dialogs: a world outline in the
// projection of the open grid on which the user picks an area (plan view), a
// line (cross section) or a point (time section and point displays).
#pragma once

namespace kest {

// What a panel returns: magnitudes with hemisphere letters ("N"/"S",
// "W"/"E"), and for an area its north-south distance in degrees; a line's
// second end in latitude2 and longitude2.
struct MapSelectResult {
    float latitude = 0.0f, longitude = 0.0f, distance = 0.0f;
    char latitudeLetter = 'N', longitudeLetter = 'W';
    float latitude2 = 0.0f, longitude2 = 0.0f;
    char latitudeLetter2 = 'N', longitudeLetter2 = 'W';
};

// Each shows its panel until the user accepts or closes it: 0 accepted
// (result filled), any other value nothing chosen.
int MAPSELECTPLAN(MapSelectResult& result);

}  // namespace kest
