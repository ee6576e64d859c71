/*
 * Packs the RGB triples and line patterns of the settings store into the colour table and applies
 * a pending colour override to one load.
 */
#include "settings/colour_table.h"

#include "settings/state.h"

namespace kest {
namespace {
// Keeps the low 16 bits of a pattern and reads them as signed, so 0xFFFF becomes -1 and 0x8000
// becomes -32768.
int32_t lower16Signed(int32_t v) { return int32_t(int16_t(uint16_t(uint32_t(v) & 0xffffu))); }
}  // namespace

int32_t settings::packRgb(int32_t red, int32_t green, int32_t blue) {
    // Example: red 255, green 128 and blue 0 pack to 255 + 32768 = 33023.
    return int32_t(uint32_t(red) + 256u * uint32_t(green) + 65536u * uint32_t(blue));
}

int32_t settings::packRgb(const RgbColour& c) { return packRgb(c.red, c.green, c.blue); }

RgbColour settings::unpackRgb(int32_t packed) {
    const uint32_t p = uint32_t(packed);
    return RgbColour{int32_t(p & 0xffu), int32_t((p >> 8) & 0xffu), int32_t((p >> 16) & 0xffu)};
}

void settings::loadColourTable(const SettingsFileValues& s, ColourTable& t) {
    // Each loop runs to the size of the table array, so each settings array must be at least that
    // long.
    for (size_t i = 0; i < t.PlotColourTable.size(); ++i) t.PlotColourTable[i] = packRgb(s.PlotColourRgb[i]);
    for (size_t i = 0; i < t.SymbolColours.size(); ++i) t.SymbolColours[i] = packRgb(s.StationPartColours[i]);
    t.BoundaryColour = packRgb(s.BoundaryColour);
    t.LatLonLineColour = packRgb(s.LatLonLineColour);
    t.SectionPointColour = packRgb(s.SectionPointColour);
    t.MapBackgroundColour = packRgb(s.MapBackgroundColour);
    t.StatusTextColour = packRgb(s.StatusTextColour);
    t.LatLonLinePattern = lower16Signed(s.LatLonLinePattern);
    t.BoundaryLinePattern = lower16Signed(s.BoundaryLinePattern);
    t.SectionLinePattern = lower16Signed(s.SectionLinePattern);
    // The override is consumed here and cleared. The next load falls back to code 0 unless CLRNUM
    // stores a new one first.
    if (t.ColourOverride > 0) {
        t.CurrentColourCode = t.ColourOverride;
        t.ColourOverride = 0;
    } else {
        t.CurrentColourCode = 0;
    }
}

void LOADCOLOR() { settings::loadColourTable(settingsState().settingsStore, settingsState().colourTable); }

void CLRNUM(int32_t n) { settingsState().colourTable.ColourOverride = n; }

}  // namespace kest
