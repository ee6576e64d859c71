// Storage areas filled by the soundings folder. Each area is one plain struct
// and they make up the folder's aggregate below, reached as
// kest::soundingsState().<area>.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/word.h"

namespace kest {

// The plot rectangle of the sounding diagram in pixels, then the temperature
// span and the skew of the diagram.
struct DiagramFrame {
    int32_t left = 0, bottom = 0, right = 0, top = 0;
    float temperatureSpan = 0.0f;
    float skew = 0.0f;
};

// Levels a sounding profile holds; the missing value of its columns.
inline constexpr int kProfileLevels = 200;
inline constexpr float kProfileMissing = -9999.0f;
using ProfileColumn = std::array<float, kProfileLevels>;

// One vertical profile of a sounding command. Index 0 is level 1, at the
// ground; pressure decreases upward. Missing values are -9999.0. The wind
// speed is in knots; an observed level without a speed holds -9999 x 1.9425.
struct SoundingProfile {
    ProfileColumn P{};     // pressure, hPa
    ProfileColumn Z{};     // height, m
    ProfileColumn TD{};    // dew point, deg C
    ProfileColumn TDX{};   // dew point handed to the parcel analysis and the indices, deg C
    ProfileColumn TVIR{};  // virtual temperature, deg C
    ProfileColumn T{};     // temperature, deg C
    ProfileColumn DIR{};   // direction the wind blows from, degrees
    ProfileColumn SPD{};   // wind speed, knots
    int32_t N = 0;         // levels in use (the count of the previous call until a new build sets it)
};

// The point a sounding command was asked for, and the texts its panel shows
// for it. The texts keep the values of the previous call until a step sets
// them.
struct SoundingPointRequest {
    int32_t locationKind = 0;  // 0 none, 1 position, 2 station identifier, 3 WMO number
    float latitude = 0.0f;     // degrees, north positive
    float longitude = 0.0f;    // degrees, west positive
    float x = 0.0f, y = 0.0f;  // grid coordinates, 1-based, fractional
    bool byLatLon = false;
    bool byGridPoint = false;
    std::string identifier = "     ";  // requested station identifier (5)
    std::string wmo = "      ";        // requested WMO number (6)
    // Panel texts.
    std::string stationId = "     ";    // 5
    std::string stationWmo = "      ";  // 6, "(I5)" form
    std::string stationName = std::string(30, ' ');
    std::string stationState = "  ";
    std::string stationCountry = "  ";
    float stationElevation = 0.0f;
    std::string GRDX = "     ";  // "(I5)" of the truncated grid column
    std::string GRDY = "     ";  // "(I5)" of the truncated grid row
    int32_t stationKnown = 0;    // 1: observed profile of a station the table knows ("OBS DATA")
    float tropopausePressure = kProfileMissing;  // hPa, from an observed report
};

// The private storage of one sounding command routine, kept between calls.
struct SoundingCommandStore {
    SoundingProfile profile;
    SoundingPointRequest point;
    std::vector<Word> levelCodes;  // the pressure levels of the last model profile, bottom up
};

struct SoundingsState {
    DiagramFrame diagramFrame;
    int32_t DiagramKind = 1;         // 1 Skew-T, 2 Stuve
    SoundingCommandStore skewt;      // "SKEW" and "STUV"
    SoundingCommandStore tephigram;  // "TEPH"
    SoundingCommandStore hodograph;  // "HODO"
};

// The one SoundingsState of the program, and its return to the initial state.
SoundingsState& soundingsState();
void resetSoundingsState();

}  // namespace kest
