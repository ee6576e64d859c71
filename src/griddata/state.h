// Storage areas filled by the griddata folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().griddata.<area>.
#pragma once

#include <cstdint>

namespace kest {

// The plotted window of the full file grid (first plotted column and row) and
// its real edges in grid coordinates; overlays are placed with it.
struct PlotSubsetWindow {
    int16_t IYNTH = 0, IYSTH = 0, IXWST = 0, IXEST = 0;
    float XLLFT = 9.9e31f, YLLFT = 9.9e31f, XURHT = 9.9e31f, YURHT = 9.9e31f;
};

struct GridDataState {
    PlotSubsetWindow plotSubsetWindow;
};

}  // namespace kest
