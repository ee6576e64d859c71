// Storage areas filled by the app folder. Each area is one plain struct and
// they make up the folder's aggregate below, reached as
// kest::appState().<area>.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/level_and_hour.h"
#include "core/word.h"
#include "platform/draw_surface.h"
#include "settings/initgrid.h"

namespace kest::platform {
class ShellWindow;
}

namespace kest {

// A command line with the level and hour it ran at: run again from there,
// it draws the same chart (a step word steps from the same level or hour).
struct ShownLine {
    std::string text;
    app::LevelAndHour at;
};

// The panels of the graphics area: one, or four while FourPanelFlag is set.
// Each has its drawing surface; the picture of panel k is kept as its
// backing image "DA<k>.BMP".
struct PanelSet {
    std::vector<std::unique_ptr<DrawSurface>> surfaces;  // panel k at [k - 1]
    // The work pictures by name: the backing images "DA1.BMP" to "DA4.BMP",
    // "DA.BMP" and the map backgrounds "PLAN.BMP", "CROS.BMP", "TIME.BMP".
    // Only the program reads them again, so they are held in memory for the
    // run and never written to disk.
    std::map<std::string, DrawSurface> workPictures;
    // The plan-view map background of an unattended run, drawn when it is
    // first read, not at open: nobody sees it then, and a run may never draw
    // a map. It keeps what the drawing at open would have used (the panel's
    // size and pen, the line colours and patterns, the map caches as they
    // were), so that the picture is the same whenever it is drawn. The
    // first display draws it straight onto its panel; the picture itself is
    // made only when a later display reads it.
    struct PendingPlanBackground {
        int width = 1, height = 1;
        Colour background = 0;
        double area[4] = {0, 0, 1, 1}, units[4] = {0, 0, 1, 1};
        Colour colour = 0;
        LineStyle lineStyle = LineStyle::Solid;
        int lineWidth = 1;
        struct LineSet {
            int cacheMode = 0;  // DMPMAP mode
            int32_t colour = 0, pattern = 0;
            bool present = false;  // the cache could be read
            std::vector<uint8_t> bytes;
        };
        std::vector<LineSet> lineSets;
        bool drawnOnPanel = false;  // the first display drew it straight onto its panel
    };
    std::optional<PendingPlanBackground> pendingPlanBackground;
    std::string lastMapImage;  // the background picture the last DMPXYMAP loaded
    int BackgroundRedrawFlag = 0;
    // What panel k shows, at [k - 1], so that the hour and level steps and
    // the map's zoom and pan can draw its chart again: whether it shows the
    // plan-view map background, and the command lines run on it since its
    // last new picture (the first one started the picture, the others
    // overlaid it), each with the level and hour it ran at.
    struct Content {
        bool background = false;
        std::vector<ShownLine> lines;
        bool restarted = false;  // a new picture was started during the line now running
    };
    std::array<Content, 4> content{};
    // The macro lines of the command line now running: a panel shows what
    // its macro's lines drew, not the macro call, which would run the whole
    // macro again.
    struct MacroLines {
        bool watching = false;  // a command line of the user is running
        bool macroRan = false;  // a macro line started during it
        bool lineOpen = false;  // `line` started and has not yet been kept
        ShownLine line;
    } macroLines;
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

// What the sounding/hodograph/BUFKIT/trajectory point dialog remembers for
// the run: the display type (0 none, 1 Skew-T ... 6 trajectory), one point
// per group (latitude north-positive, longitude west-positive), the number
// carried unchanged in GDPNT.INF and the trajectory direction.
struct PointSetupMemory {
    int32_t type = 0;
    std::array<float, 4> latitude{}, longitude{};
    int16_t carried = 0;
    bool forward = true;
};

struct AppState {
    // The command line handed to the command processor and its status.
    std::string CommandLine = std::string(90, ' ');
    int CommandStatus = 0;
    int NX = 0, NY = 0;

    std::string PreviousCommandLine = std::string(90, ' ');
    std::string AutoMacroName;  // the last argument, run as a command line
    Word SavedLevelCode;
    int SavedForecastHour = 0;
    PanelSet panels;

    platform::ShellWindow* window = nullptr;  // the main window, once open
    bool mainLoopRunning = false;             // the interactive loop has been entered
    bool ended = false;                       // the shutdown path has run
    int exitStatus = 0;

    MenuStates menuStates;
    PointSetupMemory pointSetup;
};

// The one AppState of the program, and its return to the initial state.
AppState& appState();
void resetAppState();

}  // namespace kest
