// What the files of soundings/ share among themselves (no other folder
// includes it): the display settings' switches and colours of the diagrams'
// elements, and the profile's missing value in a speed.
#pragma once
#include <cstddef>

#include "core/grid.h"
#include "settings/state.h"
#include "soundings/diagram_pen.h"

namespace kest::soundings {

// The diagrams' entries in the element colours and switches: the
// background families, then the traces.
enum DiagramElement {
    kPressure = 0,
    kTemperature,
    kDryAdiabats,
    kSaturatedAdiabats,
    kMixingRatios,
    kTemperaturePlot,
    kDewPointPlot,
    kVirtualPlot,
    kWetBulbPlot,
    kParcel
};

inline const SoundingDisplaySettings& displaySettings() {
    return settingsState().settingsStore.soundingDisplaySettings;
}
// Whether the element is switched on.
inline bool switchedOn(int element) { return displaySettings().ElementSwitches[size_t(element)] == 1; }
// The pen takes the element's colour.
inline void elementColour(int element) { setColour(displaySettings().ElementColours[size_t(element)]); }

// A speed the profile holds as missing: the missing value, or that value
// turned into knots.
inline bool missingSpeed(float s) { return s == kProfileMissing || s == kProfileMissing * 1.9425f; }

}  // namespace kest::soundings
