// Storage areas filled by the settings folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().settings.<area>.
#pragma once
#include <array>

namespace kest {

struct SettingsState {
    // Colours of the message rows (red, green, blue 0..255): the rows are
    // cleared to the background and written in the text colour.
    std::array<int, 3> MessageBackgroundColour{255, 255, 255};
    std::array<int, 3> MessageTextColour{0, 0, 0};
};

}  // namespace kest
