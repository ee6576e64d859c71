// Storage areas filled by the soundings folder. Each area is one plain struct
// and they make up the folder's aggregate below, reached as
// kest::soundingsState().<area>.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/grid.h"
#include "core/word.h"

namespace kest {

// The plot rectangle of the sounding diagram in pixels, then the temperature
// span and the skew of the diagram.
struct DiagramFrame {
    int32_t left = 0, bottom = 0, right = 0, top = 0;
    float temperatureSpan = 0.0f;
    float skew = 0.0f;
    float rightEdgeTemperature = 0.0f;  // Tr, deg C at 1050 hPa
};

// The extent of the tephigram in cm, the frame size in pixels and the
// temperatures (K, at 1000 hPa) that fix the left and right edges. XMin and
// XMax are recomputed only while edgeFlag is 1.
struct TephigramFrame {
    float XMin = 0.0f, XMax = 0.0f, YMin = 0.0f, YMax = 0.0f;
    float FrameWidthPixels = 0.0f, FrameHeightPixels = 0.0f;
    int32_t edgeFlag = 0;
    float LeftEdgeTemperature = 0.0f, RightEdgeTemperature = 0.0f;
};

// The hodograph frame in pixels and its speed scale (knots).
struct HodographFrame {
    int32_t left = 0, bottom = 0, right = 0, top = 0;
    int32_t speedRange = 50;
    int32_t ringInterval = 10;
};

// The winds the hodograph works out, printed by its panel (degrees, knots):
// the whole-profile mean wind, the 15/85 and the 30/75 storm motions.
struct HodographScale {
    float meanDir = -9999.0f, meanSpd = -9999.0f;
    float motion1585Dir = -9999.0f, motion1585Spd = -9999.0f;
    float motion3075Dir = -9999.0f, motion3075Spd = -9999.0f;
};

// Levels a sounding profile holds (the missing value of its columns,
// kProfileMissing, is the one of core/grid.h).
inline constexpr int kProfileLevels = 200;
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

// The room a label of a diagram takes, in pixels: the labels placed so far
// on the diagram being drawn, which later labels keep clear of.
struct PlacedLabelRoom {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct SoundingsState {
    DiagramFrame diagramFrame;
    std::vector<PlacedLabelRoom> placedLabels;
    // Lines the labels keep clear of (from x0, y0 to x1, y1): the traces.
    std::vector<PlacedLabelRoom> placedLines;
    // The lines drawn in pixels while a capture is open (see keptLines).
    bool capturingLines = false;
    std::vector<PlacedLabelRoom> capturedLines;
    int32_t lastPixelX = 0, lastPixelY = 0;
    int32_t DiagramKind = 1;         // 1 Skew-T, 2 Stuve (0 while the tephigram is drawn)
    SoundingCommandStore skewt;      // "SKEW" and "STUV"
    SoundingCommandStore tephigram;  // "TEPH"
    SoundingCommandStore hodograph;  // "HODO"
    TephigramFrame tephigramFrame;
    HodographFrame hodographFrame;
    HodographScale hodographScale;
};

// The one SoundingsState of the program, and its return to the initial state.
SoundingsState& soundingsState();
void resetSoundingsState();

}  // namespace kest
