// Storage areas filled by the app folder. Each area is one plain struct and
// they make up the folder's aggregate below, reached as
// kest::appState().<area>.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/word.h"
#include "platform/draw_surface.h"
#include "settings/initgrid.h"

namespace kest::platform {
class ShellWindow;
}

namespace kest {

// The initial display specification read from "USER\INITGRID.SPC" (line 1),
// in the form the grid-file opener logs it.
struct InitialSpecs {
    Word level;
    std::array<Word, 2> layerLevels{};
    int forecastHour = 0;
    int alwaysZero = 0;
    std::array<int, 2> hourPair{0, 0};
    int levelMode = 0;
    int hourMode = 0;
};

struct WindowGeometry {
    int32_t width = 0, height = 0;  // pixels of the current window or panel
};

// The grid file chosen for the "OPEN" command: in the Open dialog, or from the
// command line in an unattended run.
struct OpenFileChoice {
    std::string SelectedFileName;   // name part of the file chosen in the Open dialog (60 characters)
    std::string AutoFileName;       // unattended run: the grid file of the current argument (44 characters)
    int32_t AutomaticModeFlag = 0;  // not 0 while the unattended run from the command line lasts
};

// The panels of the graphics area: one, or four while FourPanelFlag is set.
// Each has its drawing surface; the picture of panel k is saved as its
// backing image "DA<k>.BMP".
struct PanelSet {
    std::vector<std::unique_ptr<DrawSurface>> surfaces;  // panel k at [k - 1]
    std::string lastMapImage;                            // the background picture the last DMPXYMAP loaded
    int BackgroundRedrawFlag = 0;
    // What panel k shows, at [k - 1], so that a resize can draw it again at
    // the new size: the plan-view map background, and the command lines run
    // on it since its last new picture (the first one started the picture,
    // the others overlaid it).
    struct Content {
        bool background = false;
        std::vector<std::string> lines;
        bool restarted = false;  // a new picture was started during the line now running
    };
    std::array<Content, 4> content{};
};

// The panel windows: the handle of panel k at panel[k - 1] and the handle
// of the panel that receives the drawing ("WIN1" to "WIN4" choose it). The
// current handle is the one record of the current panel.
struct PanelWindowHandles {
    std::array<int32_t, 4> panel{1, 2, 3, 4};
    int32_t current = 1;
};

// Animation frames being built: while active is 1 and holdWord is 0, the
// field requests take the frame's forecast hour.
struct AnimationFrameState {
    int32_t active = 0;
    int32_t holdWord = 0;
    int16_t ForecastHour = 0;
};

// The enabled and checked states of the menu items and toolbar buttons, by
// command id, as the program last set them; an id never set is enabled and
// unchecked. The window shows them.
struct MenuStates {
    struct State {
        bool enabled = true;
        bool checked = false;
    };
    std::map<int, State> byId;
};

struct AppState {
    OpenFileChoice openFileChoice;
    // The command line handed to the command processor and its status.
    std::string CommandLine = std::string(90, ' ');
    int CommandStatus = 0;
    int NX = 0, NY = 0;

    std::string statusBarField1;  // the text shown in field 1 of the status bar
    bool OverlayToggle = false;   // "Overlay with Previous Display" pressed for the next line
    std::string PreviousCommandLine = std::string(90, ' ');
    bool FourPanelFlag = false;
    std::string AutoMacroName;  // the last argument, run as a command line
    PanelWindowHandles panelWindowHandles;
    // -1 after "ALWN": animation, screen print and picture saving take the
    // whole main window.
    int32_t AllPanelsFlag = 0;
    InitialSpecs initialSpecs;
    InitialDisplaySpec initialDisplaySpec;  // all three lines of USER\INITGRID.SPC
    Word SavedLevelCode;
    int SavedForecastHour = 0;
    WindowGeometry windowGeometry;
    PanelSet panels;

    platform::ShellWindow* window = nullptr;  // the main window, once open
    bool mainLoopRunning = false;             // the interactive loop has been entered
    bool ended = false;                       // the shutdown path has run
    int exitStatus = 0;
    AnimationFrameState animationFrameState;

    MenuStates menuStates;
    // The text of field 1122 of dialog 102 "Grid File Contents", which the
    // inventory listing fills and the "List" commands show.
    std::string GridFileContentsText;
};

// The one AppState of the program, and its return to the initial state.
AppState& appState();
void resetAppState();

}  // namespace kest
