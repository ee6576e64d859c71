// Storage areas filled by the app folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().app.<area>.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/word.h"

namespace kest {

// The initial display specification read from "USER\INITGRID.SPC".
struct InitialSpecs {
    Word level;
    std::array<Word, 2> layerLevels{};
    int forecastHour = 0;
    std::array<int, 2> hourPair{0, 0};
    int levelMode = 0;
    int hourMode = 0;
};

// Colour values are r + 256 g + 65536 b.
struct ColourState {
    int32_t BackgroundColour = 0;               // blanks text boxes, symbol halos, the sky-cover disc
    std::array<int32_t, 38> PlotColourTable{};  // plot colour code k at [k - 1]
};

struct WindowGeometry {
    int32_t width = 0, height = 0;  // pixels of the current window or panel
};

// The grid file chosen for the "OPEN" command: in the Open dialog, or from the
// command line in an unattended run.
struct OpenFileChoice {
    std::string SelectedFileName;  // name part of the file chosen in the Open dialog (60 characters)
    std::string AutoFileName;      // unattended run: the grid file of the current argument (44 characters)
    int32_t AutomaticModeFlag = 0; // not 0 while the unattended run from the command line lasts
};

struct AppState {
    OpenFileChoice openFileChoice;
    std::string statusBarField1;  // the text shown in field 1 of the status bar
    bool OverlayToggle = false;   // "Overlay with Previous Display" pressed for the next line
    bool FourPanelFlag = false;
    InitialSpecs initialSpecs;
    ColourState colourState;
    std::array<int32_t, 8> SymbolColours{};  // symbol colour word k at [k - 1]
    WindowGeometry windowGeometry;
};

}  // namespace kest
