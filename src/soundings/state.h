// Storage areas filled by the soundings folder. Each area is one plain struct
// and they make up the folder's aggregate below, reached as
// kest::soundingsState().<area>.
#pragma once
#include <cstdint>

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

struct SoundingsState {
    DiagramFrame diagramFrame;
    int32_t DiagramKind = 1;  // 1 Skew-T, 2 Stuve
    TephigramFrame tephigramFrame;
    HodographFrame hodographFrame;
    HodographScale hodographScale;
};

// The one SoundingsState of the program, and its return to the initial state.
SoundingsState& soundingsState();
void resetSoundingsState();

}  // namespace kest
