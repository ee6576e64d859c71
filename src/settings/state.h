// Storage areas filled by the settings folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().settings.<area>.
#pragma once
#include <string>

namespace kest {

// Values derived from the settings file for the rest of the program.
struct DerivedSettings {
    std::string GridDataDirectory;  // folder of the processed grid files, ending in "\" (55 characters)
};

struct SettingsState {
    DerivedSettings derived;
};

}  // namespace kest
