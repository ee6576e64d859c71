// Storage areas filled by the app folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().app.<area>.
#pragma once
#include <cstdint>
#include <string>

namespace kest {

// The grid file chosen for the "OPEN" command: in the Open dialog, or from the
// command line in an unattended run.
struct OpenFileChoice {
    std::string SelectedFileName;  // name part of the file chosen in the Open dialog (60 characters)
    std::string AutoFileName;      // unattended run: the grid file of the current argument (44 characters)
    int32_t AutomaticModeFlag = 0; // set when the program was started with arguments
};

struct AppState {
    OpenFileChoice openFileChoice;
};

}  // namespace kest
