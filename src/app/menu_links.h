// The dialogs and routines of other parts of the program that menu and
// toolbar commands call, held as replaceable entries (in the manner of
// app/links.h). Until the part that owns a function is linked in, its entry
// says plainly that the function is not available yet (a message box, which
// a run without a display answers at once, and a log line); the part that
// lands puts its routine in the default's place in menu_links.cpp, and tests
// put their own in a case's AppState.
#pragma once
#include <functional>
#include <string>

namespace kest {

struct MenuLinks {
    // Display setup dialogs (plan area, cross section, time section, point
    // displays): after OK they have written the temporary macro
    // "MACROS\0000.CMD", put "0000." at the start of the command line and
    // return 0; after Cancel 999.
    using SetupDialog = std::function<int(std::string& commandLine)>;
    SetupDialog MENUDISPLAYPLANENTRY;
    SetupDialog MENUDISPLAYCROSSENTRY;
    SetupDialog MENUDISPLAYTIMEENTRY;
    SetupDialog MENUDISPLAYSNDHDOBUFTRJENTRY;
    // The forecast-hour and vertical-level dialogs; status out.
    std::function<void(int& status)> MENUSPECSFORECASTENTRY;
    std::function<void(int& status)> MENUSPECSVERTICALENTRY;
    // Lists the grid files opened in the run in a dialog and makes the
    // chosen one current.
    std::function<void()> CHANGEFORECASTFILE;
    // GRIB conversion (1 WAFS, 2 regular, 3 MOS) and observation conversion.
    std::function<void(int kind)> INGESTGRIB;
    std::function<void()> INGESTOBS;
    // The download menus, by the command id that asked for them.
    std::function<void(int commandId)> CREATEDLMENU1;
    // The Properties dialog.
    std::function<void()> PROPERTIESCONFIG;
    // The map zoom and pan step (1 zoom out, 2 zoom in, 3 pan west, 4 pan
    // east, 5 pan north, 6 pan south): writes "MACROS\0000.CMD" and puts
    // "0000." into the command line.
    std::function<void(std::string& commandLine, int direction)> ADJMAP;
    // A frontal-position bulletin was found for the open grid file.
    std::function<bool()> FrontBulletinFlag;
    // A cross section and a time section have been defined (they enable the
    // section buttons).
    std::function<bool()> crossSectionDefined;
    std::function<bool()> timeSectionDefined;

    MenuLinks();
};

// Says that the function of a menu item or button is not available yet.
void functionNotAvailable(int commandId);

// The map zoom and pan step as the saved-map-area routines define it: the
// step is 25 degrees from a north-south distance of 50 on, 20 from 40, 15
// from 30, 10 from 20, 5 from 10 and 2.5 below; the centre latitude stays
// within -90..90. The default of MenuLinks::ADJMAP.
void zoomPanMacro(std::string& commandLine, int direction);

}  // namespace kest
