// Storage areas filled by the app folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().app.<area>.
#pragma once
#include <array>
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

struct AppState {
    std::string statusBarField1;  // the text shown in field 1 of the status bar
    bool OverlayToggle = false;   // "Overlay with Previous Display" pressed for the next line
    bool FourPanelFlag = false;
    bool AutomaticModeFlag = false;  // the unattended run from the command line
    InitialSpecs initialSpecs;
};

}  // namespace kest
