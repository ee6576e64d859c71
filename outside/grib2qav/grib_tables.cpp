#include "grib_tables.h"

#include <cstdio>

namespace kest::grib2qav {
namespace {

struct Grib1Row {
    long number;
    ParameterCode code;
};
// NCEP GRIB 1 parameter table 2.
// clang-format off
constexpr Grib1Row kGrib1[] = {
    {1,   {"PRES", 0.01}},   // pressure, Pa
    {2,   {"PMSL", 0.01}},   // pressure reduced to mean sea level, Pa
    {7,   {"HGHT", 1.0}},    // geopotential height, gpm
    {11,  {"TEMP", 1.0}},    // temperature, K
    {15,  {"TMAX", 1.0, kMaximum}},    // maximum temperature, K
    {16,  {"TMIN", 1.0, kMinimum}},    // minimum temperature, K
    {17,  {"DWPT", 1.0}},    // dew point temperature, K
    {33,  {"UGRD", 1.0}},    // u wind, m/s
    {34,  {"VGRD", 1.0}},    // v wind, m/s
    {39,  {"OMGA", 1.0}},    // pressure vertical velocity, Pa/s
    {51,  {"SPFH", 1.0}},    // specific humidity, kg/kg
    {52,  {"RELH", 1.0}},    // relative humidity, %
    {54,  {"PWAT", 1.0}},    // precipitable water, kg/m2
    {61,  {"TPCP", 1.0, kAccumulation}},    // total precipitation, kg/m2 = mm
    {71,  {"TCDC", 1.0}},    // total cloud cover, %
    {157, {"CAPE", 1.0}},    // convective available potential energy, J/kg
};

struct Grib2Row {
    long discipline, category, number;
    ParameterCode code;
};
// GRIB 2 code table 4.2, discipline 0 (meteorological products).
constexpr Grib2Row kGrib2[] = {
    {0, 0, 0, {"TEMP", 1.0}},   {0, 0, 4, {"TMAX", 1.0, kMaximum}},   {0, 0, 5, {"TMIN", 1.0, kMinimum}},
    {0, 0, 6, {"DWPT", 1.0}},   {0, 1, 0, {"SPFH", 1.0}},   {0, 1, 1, {"RELH", 1.0}},
    {0, 1, 3, {"PWAT", 1.0}},   {0, 1, 8, {"TPCP", 1.0, kAccumulation}},   {0, 2, 2, {"UGRD", 1.0}},
    {0, 2, 3, {"VGRD", 1.0}},   {0, 2, 8, {"OMGA", 1.0}},   {0, 3, 0, {"PRES", 0.01}},
    {0, 3, 1, {"PMSL", 0.01}},  {0, 3, 5, {"HGHT", 1.0}},   {0, 6, 1, {"TCDC", 1.0}},
    {0, 7, 6, {"CAPE", 1.0}},
};

struct ModelRow {
    long process;
    const char* name;
};
// NCEP generating processes (ON388 table A).
constexpr ModelRow kModels[] = {
    {77, "AVN"}, {81, "GFS"}, {82, "GFS"}, {84, "NAM"}, {89, "NMM"}, {96, "GFS"},
    {105, "RUC"}, {107, "GEN"}, {110, "NAM"}, {116, "WRF"}, {140, "NRK"},
};
// clang-format on

}  // namespace

std::optional<ParameterCode> grib1Parameter(long tableVersion, long number) {
    if (tableVersion > 3) return std::nullopt;  // only the shared part of table 2
    for (const auto& r : kGrib1)
        if (r.number == number) return r.code;
    return std::nullopt;
}

std::optional<ParameterCode> grib2Parameter(long discipline, long category, long number) {
    for (const auto& r : kGrib2)
        if (r.discipline == discipline && r.category == category && r.number == number) return r.code;
    return std::nullopt;
}

std::optional<std::string> levelWord(const std::string& typeOfLevel, long level) {
    char b[16];
    if (typeOfLevel == "isobaricInhPa" && level > 0 && level <= 9999) {
        std::snprintf(b, sizeof b, "%4ld", level);
        return std::string(b);
    }
    if (typeOfLevel == "surface") return std::string(" SFC");
    if (typeOfLevel == "meanSea") return std::string(" MSL");
    if (typeOfLevel == "heightAboveGround" && level > 0 && level <= 99) {
        std::snprintf(b, sizeof b, "%3ldM", level);
        return std::string(b);
    }
    return std::nullopt;
}

std::optional<std::string> modelName(long centre, long process) {
    if (centre != 7) return std::nullopt;
    for (const auto& m : kModels)
        if (m.process == process) return std::string(m.name);
    return std::nullopt;
}

}  // namespace kest::grib2qav
