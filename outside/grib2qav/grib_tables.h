// The GRIB codes the converters know: parameters (GRIB 1 by the NCEP
// parameter table 2, GRIB 2 by discipline, category and number) with the
// factor that brings their values to the units the program keeps (K, hPa,
// gpm, m/s, mm), the level types, and the model names of the NCEP
// generating-process numbers.
#pragma once
#include <optional>
#include <string>

namespace kest::grib2qav {

// What a parameter's value is over the forecast's time: an instant, or a
// statistic over a time range (the numbers of GRIB 2 code table 4.10).
enum Statistic : int { kInstant = -1, kAverage = 0, kAccumulation = 1, kMaximum = 2, kMinimum = 3 };

struct ParameterCode {
    const char* word;   // the four-character parameter of the grid file
    double factor = 1;  // value in the file = value in the GRIB message * factor
    // What the grid file holds under the word: total precipitation is an
    // accumulation, maximum and minimum temperature are extremes over a
    // time range; every other parameter is an instant value.
    Statistic statistic = kInstant;
};

std::optional<ParameterCode> grib1Parameter(long tableVersion, long number);
std::optional<ParameterCode> grib2Parameter(long discipline, long category, long number);

// The four-character level of the grid file for ecCodes' typeOfLevel and
// level: isobaric " 500", "1000"; " SFC"; " MSL"; 2 m and 10 m "  2M",
// " 10M". Nothing for levels the program has no code for.
std::optional<std::string> levelWord(const std::string& typeOfLevel, long level);

// The three-character model of an NCEP generating process (96 "GFS");
// nothing when unknown.
std::optional<std::string> modelName(long centre, long process);

}  // namespace kest::grib2qav
