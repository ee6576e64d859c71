// The station table DATA\STNID.DAT: one station a line, identifier in
// columns 1-4, latitude 5-10, longitude 11-17 (east positive), elevation
// 18-22, WMO number 25-29, name 31-60, state 62-63, country 65-66. Three-letter
// identifiers stand right-justified behind a blank; an identifier beginning
// with 'K' is tried again in its three-letter form.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/word.h"

namespace kest {

inline constexpr const char* kStationTableName = "DATA\\STNID.DAT";

// Looks the station up in the station table; latitude north-positive and
// longitude west-positive; status 0 when found, 1 when not found or the
// table cannot be read (positions 0.0). The last matching line wins; a
// 'K' identifier's three-letter line, when there is one, wins over it.
void STLTLN(Word station, float& latitude, float& longitude, int32_t& status);

namespace observations {
// Why STLTLN did not find the station: "STATION QQQQ IS NOT IN
// DATA\STNID.DAT", or, when the table cannot be read, "NO STATION LIST:
// DATA\STNID.DAT CANNOT BE READ".
std::string stationNotFound(Word station);

// The refusal of a point given by a station that STNIDINFO did not find
// (status st): the table that cannot be read is named; a station the table
// does not hold keeps the given text.
std::string stationRefusal(int32_t st, const std::string& notFound);
}  // namespace observations

// One station by position (mode 1, latitude and west-positive longitude
// exactly as stored), identifier (mode 2) or WMO number (mode 3). In mode 2
// an identifier found only in its three-letter form leaves that form (blank
// for the 'K') in identifier. Status 0 found, 999 not found, 1 the table
// cannot be opened (" ****ERROR OPENING DATA\STNID.DAT" on the log and row).
struct StationInfo {
    std::string foundIdentifier = "    ";  // 4
    std::string foundWmo = "      ";       // 6: five digits and a blank
    std::string name = std::string(30, ' ');
    std::string state = "  ";
    std::string country = "  ";
};
void STNIDINFO(int32_t mode, std::string& identifier, std::string_view wmo, StationInfo& info,
               float& latitude, float& longitude, int32_t& status);

// Asks for one (count 1) or two (count 2) station identifiers in the "Station
// ID Entry" dialog until they are known stations (and different), and writes
// their positions as degree texts: entries 1-4 latitude, its letter,
// longitude, its letter; 5-8 the second station. Status 0, 999 cancelled, or
// the I/O status when the table cannot be opened or read.
void STNIDLKUP(int32_t count, std::array<std::string, 8>& entries, int32_t& status);

namespace observations {

// The identifier right-justified in four characters (trailing blanks become
// leading blanks).
std::string rightJustifiedIdentifier(std::string_view id);
// A three-letter identifier (blank first, fourth not blank) shown with a 'K'
// in place of the blank.
std::string displayIdentifier(std::string_view id);

// Columns 1-17 of a table line: identifier, latitude and longitude (east
// positive) as the table stores them. A number field without a decimal point
// has two implied decimals; an empty field is 0. False for a line that
// cannot be read.
struct StationPosition {
    std::string identifier;
    float latitude = 0.0f, longitude = 0.0f;
};
bool readStationPosition(std::string_view line, StationPosition& p);
// The whole station of a table line, as the observation converter places
// its reports: the position as above, the elevation in metres (columns
// 18-22, whole metres; -9999 when blank or unreadable) and the WMO number
// (columns 25-29 when they are five figures, else empty).
struct StationLine {
    StationPosition position;
    float elevation = -9999.0f;
    std::string wmo;
};
bool readStationLine(std::string_view line, StationLine& s);
// Whether columns 1-4 of the line (blanks beyond its end) are the identifier.
bool identifierIs(std::string_view line, std::string_view id);

}  // namespace observations
}  // namespace kest
