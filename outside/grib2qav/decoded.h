// One field as the converters hold it between decoding and writing: its
// run, parameter, level and hour, its values in the program's order (rows
// south to north, points west to east), and its grid: the description
// words of the grid file and the position of every point.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kest::grib2qav {

// The grid description words of a grid file.
using Kgds = std::array<int32_t, 100>;

struct Decoded {
    std::string model;
    int year = 0, month = 0, day = 0, hour = 0;
    Kgds kgds{};
    int nx = 0, ny = 0;
    std::string param, level;
    int forecastHour = 0;
    std::vector<float> values;
    std::vector<double> lat, lon;  // of every point, east-positive longitudes
    bool latLon = false;
    double meshDegrees = 0.0;  // latitude/longitude grids: the one increment
};

// Degrees in the thousandths the description words hold.
inline int32_t milli(double degrees) { return int32_t(std::lround(degrees * 1000.0)); }
// A longitude in [0, 360).
inline double east360(double lon) {
    const double l = std::fmod(lon, 360.0);
    return l < 0 ? l + 360.0 : l;
}
// The difference of two longitudes, degrees, in [-180, 180].
inline double longitudeGap(double a, double b) { return std::remainder(a - b, 360.0); }

}  // namespace kest::grib2qav
