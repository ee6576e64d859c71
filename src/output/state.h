// Storage areas filled by the output folder. Each area is one plain struct; the
// folder's aggregate below is a member of Globals (core/globals.h), so every
// area is reached as kest::globals().output.<area>.
#pragma once
#include <array>
#include <string>

namespace kest {

// Label state: the four direction letters north, south, east, west (the
// label initialisation reads them from message 127 of the message file).
struct LabelState {
    std::array<char, 4> hemisphereLetters{'N', 'S', 'E', 'W'};
};

// The word tables of the date texts, read from the message file once a run.
struct DateTextTables {
    bool loaded = false;
    std::array<std::string, 3> unitWords;    // W1, W2, W3
    std::array<std::string, 12> monthNames;  // January first
    std::array<std::string, 7> dayNames;     // Sunday first
};

// The display-mode letters (plan view, cross section, time section), read
// from the message file on first use.
struct DisplayModeLetters {
    bool loaded = false;
    std::array<char, 3> letters{' ', ' ', ' '};
};

struct OutputState {
    LabelState labelState;
    DateTextTables dateTextTables;
    DisplayModeLetters displayModeLetters;
};

}  // namespace kest
