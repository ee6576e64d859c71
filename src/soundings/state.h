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
};

struct SoundingsState {
    DiagramFrame diagramFrame;
};

// The one SoundingsState of the program, and its return to the initial state.
SoundingsState& soundingsState();
void resetSoundingsState();

}  // namespace kest
