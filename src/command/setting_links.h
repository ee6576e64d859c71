// The routines of other subsystems that the setting words call, held as
// replaceable entries in the manner of command/links.h. Each entry starts at
// a default of this folder (setting_links.cpp): the routine itself where it
// is already in the program, otherwise a stand-in that says in the log that
// its subsystem is not linked in yet. When the owner lands, its routine is
// put in the default's place; tests put their own entries in a case's
// CommandState (commandState().settingLinks) to watch the calls.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

namespace kest {

struct SettingWordLinks {
    // Rewrites the display-state level and hour files for the open file and
    // the current forecast hour; result '0' done, '1' failed.
    std::function<void(char& result)> SAVLVTM;
    // Chooses the plotted subset window again (after a new thinning step).
    std::function<void()> SUBSET;
    // Shows the display mode and plotted resolution on the message line.
    std::function<void()> LSTDSRS;
    // Shows the smallest and largest value of columns i1..i2, rows j1..j2 of
    // the grid (nx columns) on the message line.
    std::function<void(std::span<const float> grid, int nx, int i1, int i2, int j1, int j2, int& status)>
        PRTMXN;
    // Asks for the contour interval on the command bar and stores it.
    std::function<void(int& status)> SETQCV;
    // Makes the plot colour code (1..38, or -1..-16 for the background
    // colours) the current drawing colour.
    std::function<void(int16_t code)> SETCOLR;
    // Clears the drawing area of the current window.
    std::function<void()> CLRSCRN;
    // Selects panel n (1..4) as the drawing window and puts the panel menu
    // items in step: "4 Pannel Window Mode" enabled, the item of panel n
    // checked, the other panels' items unchecked and enabled.
    std::function<void(int panel)> selectPanel;

    SettingWordLinks();
};

}  // namespace kest
