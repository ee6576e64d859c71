// Reading the point of a sounding command from its argument text, and the
// observed upper-air report of a station in the observation file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "soundings/state.h"

namespace kest::soundings {

// What the argument text asked for. message is empty when the text was read;
// otherwise it is the refusal the command shows.
struct PointText {
    std::string message;
    bool wait = false;  // the refusal waits a second after its message
    // The latitude and longitude fields as written, for a latitude/longitude
    // point.
    std::string latitudeField, longitudeField;
};

// A latitude or longitude as typed after "LAT" or "LON": the number and its
// hemisphere letter (blank when none was typed), blanks around either
// ignored ("12.25S", "  5.00E", " 97.50 W").
struct DegreeField {
    std::string number;
    char letter = ' ';
};
// Splits field into number and letter. False when the field is empty or ends
// in a letter other than those of letters ("NS" or "EW").
bool splitDegreeField(std::string_view field, std::string_view letters, DegreeField& out);

// The station text after "STID": the first word of what follows, wherever
// the blanks fall ("OUN", "KOUN", "72357").
std::string stationText(std::string_view afterStid);
// The text with its station ("STID" and the station text after it) blanked:
// what is left holds the other words of the point. A station identifier is
// a station whatever letters it holds ("STIDKLAX", "STIDEGSY", "STIDLATI"):
// its X, Y, "LAT" or "LON" are no grid position, latitude or longitude.
std::string withoutStation(std::string_view text);

// Upper-cases text in place, cuts it at the first "&", and reads the point
// (latitude/longitude, station identifier, WMO number or grid column and
// row) into point. routineWord starts the no-location message.
PointText readPointText(std::string& text, std::string_view routineWord, SoundingPointRequest& point);

// What was read of an observed report, for the diagnostic log: pressure and
// height of each line of the three upper-air sections, and whether the
// surface section replaced level 1.
struct ObservedReport {
    struct Line {
        float pressure, height;
    };
    std::vector<Line> ttaa, ttbb, ppbb;
    bool surfaceUpdate = false;
};

// The observed sounding of the station (point.locationKind 2 by identifier,
// 3 by WMO number) in the observation file, into profile; the station's
// identifier or WMO number taken from the file into point. False when the
// file holds no block of the station. sourceMode 3 also takes level 1 from
// the file's surface section.
bool readObservedProfile(const std::filesystem::path& file, SoundingPointRequest& point, int32_t sourceMode,
                         SoundingProfile& profile, ObservedReport* report = nullptr);

// Virtual temperature (deg C) of a level: TVRK at its own pressure, the
// temperature itself when the level has no dew point; -9999 without a
// temperature.
float levelVirtualTemperature(float t, float td, float p);

// Fills the missing values of an analysis column (levels 2 to N) linearly in
// ln p from the level below and the first of the next three levels holding a
// value; with none of them, the value below plus 1.
void fillAnalysisColumn(const ProfileColumn& P, ProfileColumn& column, int32_t N);

// The wind (u, v in m/s, grid-relative) at west-positive longitude lon turned
// to earth-relative for the open grid's projection.
void earthRelativeWind(float lon, float& u, float& v);

}  // namespace kest::soundings
