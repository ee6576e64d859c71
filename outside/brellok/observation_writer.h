// The observation file BRELLOK writes, in the layout the program reads:
// the surface section (two lines a station: identifier and WMO number with
// values 1 to 7, then values 8 to 15, every number in 9 columns with 2
// decimals), its end line "****" / "99999", then one block per upper-air
// station ("FOUND", "MESSAGE", station line, position line, and the
// sections "TTAA", "TTBB" and "PPBB", each a header, a count and level
// lines: flag in columns 2-4, pressure in 8-16, then height, temperature,
// dew point, wind direction and speed in 9 columns each).
//
// The values of a surface station: 1 latitude, 2 longitude (east positive),
// 3 elevation (m), 4 temperature, 5 dew point (deg C), 6 visibility (km),
// 7 altimeter setting (hPa), 8 the sea-level pressure's last three figures
// in tenths of hPa (1012.3 hPa is 123), 9 wind direction (deg), 10 wind
// speed (m/s), 11 three-hour pressure change (hPa), 12 tendency code
// (characteristic * 1000 + change in tenths of hPa), 13 sky cover (oktas,
// 9 obscured), 14 past weather, 15 present weather (WMO ww).
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "reports.h"

namespace kest::brellok {

struct SurfaceLine {
    std::string identifier;  // up to four characters, right-justified in columns 2-5
    std::string wmo;         // five digits or blank
    std::array<float, 15> values{};
};

struct UpperAirBlock {
    std::string identifier, wmo;
    float latitude = 0.0f, longitude = 0.0f, elevation = kMissing;
    std::vector<Level> ttaa, ttbb, ppbb;
};

struct ObservationContents {
    std::vector<SurfaceLine> surface;
    std::vector<UpperAirBlock> upperAir;
};

std::string observationText(const ObservationContents& contents);

// Reads a file of this layout back (an edited one too) with the program's
// own reader (observations/observation_file.h): the surface stations and,
// of each upper-air station, its position and its TTAA levels, the ones
// the analysis takes; false with the line that could not be read.
bool readObservationFile(const std::filesystem::path& file, ObservationContents& contents, std::string& why);

}  // namespace kest::brellok
