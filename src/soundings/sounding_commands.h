// The sounding commands "SKEW" and "STUV" (SKEWT), "TEPH" (TEPHIGRAM) and
// "HODO" (HODOGRAPH). They share the front half: read the point from the
// argument text, locate it, and build its profile from the model grids or an
// observed upper-air report into the command's own SoundingCommandStore. The
// display steps then draw the command's diagram from that store.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "soundings/state.h"

namespace kest {

// argumentText: the command's argument text. It is upper-cased and cut at
// its first "&" in place, then serves as the message and panel line buffer:
// afterwards it holds the last panel line, or the message of a refusal. kind: 1 Skew-T, 2 Stuve. Status: 0
// drawn, 1 point off the grid, 2 station not found, 3 any other refusal.
void SKEWT(std::string& argumentText, int32_t kind, int32_t& status);
void TEPHIGRAM(std::string& argumentText, int32_t& status);
void HODOGRAPH(std::string& argumentText, int32_t& status);

namespace soundings {

// The front half of a sounding command. routineWord names the routine in its
// messages ("SKEW", "TEPH", "HODO"); commandWord is the word typed. Returns
// true when store.profile holds the new profile; false when the command ended
// (status 1, 2 or 3 and the message already shown).
bool buildSoundingProfile(SoundingCommandStore& store, std::string& argumentText,
                          std::string_view routineWord, std::string_view commandWord, int32_t& status);

// The display steps of each command, run on a built profile; status 0 when
// the display is drawn. Each panel line is composed in lineBuffer, which
// keeps the last one.
void drawSoundingDisplay(SoundingCommandStore& store, int32_t kind, std::string& lineBuffer, int32_t& status);
void drawTephigramDisplay(SoundingCommandStore& store, std::string& lineBuffer, int32_t& status);
void drawHodographDisplay(SoundingCommandStore& store, std::string& lineBuffer, int32_t& status);

// Runs one of the display steps above through `draw` and, on a panel that
// keeps its drawing, keeps the display to be drawn afresh from a copy of
// the store when the panel takes another size: laid out as a fresh display
// at that size lays it out, its panel's first line as first drawn.
void drawKeptForNewSizes(const std::function<void(SoundingCommandStore&, std::string&, int32_t&)>& draw,
                         SoundingCommandStore& store, std::string& lineBuffer, int32_t& status);

}  // namespace soundings
}  // namespace kest
