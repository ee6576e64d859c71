// The BUFKIT profile file: the public BUFKIT sounding text layout of one
// point. A header, one station block per forecast hour with its profile, and
// the surface time series, every line ended by CR LF.
//
// The values are held as the file shows them: pressures in hPa, temperatures
// in deg C, THTE in K, directions in degrees, speeds in knots, heights in m,
// latitudes north-positive and longitudes east-positive. -9999.0 is a missing
// profile value; 9.9E31 (a grid point that had no value) is written as
// asterisks.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kest {

inline constexpr float kBufkitMissing = -9999.0f;

// One level of a profile.
struct BufkitProfileLevel {
    float pressure = kBufkitMissing;               // PRES, hPa
    float temperature = kBufkitMissing;            // TMPC, deg C
    float virtualTemperature = kBufkitMissing;     // deg C, for the parcel analysis
    float wetBulb = kBufkitMissing;                // TMWC, deg C
    float dewPoint = kBufkitMissing;               // DWPC, deg C
    float equivalentTheta = kBufkitMissing;        // THTE, K
    float direction = kBufkitMissing;              // DRCT, degrees the wind blows from
    float speed = kBufkitMissing;                  // SKNT, knots
    float verticalMotion = kBufkitMissing;         // OMEG, scaled by the output interval
    float cloudFraction = kBufkitMissing;          // CFRL
    float height = kBufkitMissing;                 // HGHT, m
    float u = kBufkitMissing, v = kBufkitMissing;  // earth-relative wind, m/s
};

// The surface record of one hour, in the order of the surface section.
enum BufkitSurfaceValue {
    kPMSL,
    kPRES,
    kSKTC,
    kSTC1,
    kSNFL,
    kWTNS,
    kP01M,
    kC01M,
    kSTC2,
    kLCLD,
    kMCLD,
    kHCLD,
    kSNRA,
    kUWND,
    kVWND,
    kR01M,
    kBFGR,
    kT2MS,
    kQ2MS,
    kWXTS,
    kWXTP,
    kWXTZ,
    kWXTR,
    kUSTM,
    kVSTM,
    kHLCY,
    kSLLH,
    kWSYM,
    kCDBP,
    kVSBK,
    kTD2M,
    kSurfaceValueCount
};
struct BufkitSurfaceRecord {
    std::array<float, kSurfaceValueCount> values;
    BufkitSurfaceRecord() { values.fill(kBufkitMissing); }
    float& operator[](BufkitSurfaceValue k) { return values[size_t(k)]; }
    float operator[](BufkitSurfaceValue k) const { return values[size_t(k)]; }
};

// The station parameters of one hour.
struct BufkitStationIndices {
    float SHOW = kBufkitMissing, LIFT = kBufkitMissing, SWET = kBufkitMissing, KINX = kBufkitMissing;
    float LCLP = kBufkitMissing, PWAT = kBufkitMissing, TOTL = kBufkitMissing, CAPE = kBufkitMissing;
    float LCLT = kBufkitMissing, CINS = kBufkitMissing, EQLV = kBufkitMissing, LFCT = kBufkitMissing;
    float BRCH = kBufkitMissing;
};

// Everything one hour contributes to the file.
struct BufkitHour {
    int hour = 0;                      // STIM
    std::string timeStamp;             // YYMMDD/HHMM
    float latitude = 0.0f;             // SLAT, north-positive
    float eastLongitude = 0.0f;        // SLON, east-positive
    float elevation = kBufkitMissing;  // SELV: the height of the first profile level
    BufkitStationIndices indices;
    std::vector<BufkitProfileLevel> levels;
    BufkitSurfaceRecord surface;
};

// The station as the file names it: identifier ("N/A" when none) and the
// station number text (empty when none).
struct BufkitStation {
    std::string identifier;
    std::string number;
};

namespace exports {

// A value in fixed point with two decimals, as many characters as the number
// takes; ten asterisks when it does not fit ten characters (9.9E31 among
// them).
std::string valueText(float v);

// The station number as the file writes it: a five-character number gets a
// "0" as sixth character.
std::string stationNumberText(std::string_view number);

// The time stamp "YYMMDD/HH00" of a valid-time text of FMTDAT mode 0 (hour,
// unit word, day name, day, month name, year as its blank-separated words).
// Empty when the text does not hold those words.
std::string timeStamp(std::string_view validTimeText);

// The lines of the file, without their line ends.
std::vector<std::string> headerLines();
// The block of one hour: an empty line, the station lines, the indices and
// the profile.
std::vector<std::string> hourLines(const BufkitStation& station, const BufkitHour& hour);
// The surface section of all hours, and the two empty lines that end the file.
std::vector<std::string> surfaceLines(const BufkitStation& station, const std::vector<BufkitHour>& hours);

// The whole file: every line ended by CR LF.
std::string fileText(const BufkitStation& station, const std::vector<BufkitHour>& hours);
// Lines joined with CR LF after each.
std::string crlf(const std::vector<std::string>& lines);

}  // namespace exports
}  // namespace kest
