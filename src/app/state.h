// Storage areas filled by the app folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().app.<area>.
#pragma once
#include <array>
#include <cstdint>

namespace kest {

// Colour values are r + 256 g + 65536 b.
struct ColourState {
    int32_t BackgroundColour = 0;               // blanks text boxes, symbol halos, the sky-cover disc
    std::array<int32_t, 38> PlotColourTable{};  // plot colour code k at [k - 1]
};

struct WindowGeometry {
    int32_t width = 0, height = 0;  // pixels of the current window or panel
};

struct AppState {
    ColourState colourState;
    std::array<int32_t, 8> SymbolColours{};  // symbol colour word k at [k - 1]
    WindowGeometry windowGeometry;
};

}  // namespace kest
