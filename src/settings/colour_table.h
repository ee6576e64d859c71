// The colour table: the packed colours and line patterns that the drawing
// code uses, rebuilt from the settings store at start and before every GUI
// message, right after the settings have been loaded.
#pragma once
#include <cstdint>

#include "settings/state.h"

namespace kest {

namespace settings {
// red + 256 x green + 65536 x blue. Components are taken as stored (the
// settings are not range-checked); the sum wraps in 32 bits.
int32_t packRgb(const RgbColour& c);
int32_t packRgb(int32_t red, int32_t green, int32_t blue);
// The inverse for components 0..255.
RgbColour unpackRgb(int32_t packed);

// Fills ColourTable from the settings: the 16 plot colours, the 8
// station-model colours, the map and status colours and the three line
// patterns (lower 16 bits, signed). A pending colour override becomes the
// current colour code once; without one the current code becomes 0.
void loadColourTable(const SettingsFileValues& settings, ColourTable& table);
}  // namespace settings

// loadColourTable on settingsState().
void LOADCOLOR();

// Stores n as the colour override of settingsState() (0: none pending): a
// plot colour code waiting to replace the code of the next colour request.
void CLRNUM(int32_t n);

}  // namespace kest
