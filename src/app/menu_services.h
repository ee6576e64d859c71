// The dialogs and routines of other parts of the program that menu and
// toolbar commands call. The program binds its own at start-up
// (bindInterfaces); tests bind one of their own to watch what a command
// asks for.
#pragma once
#include <string>

namespace kest {

class MenuServices {
  public:
    virtual ~MenuServices() = default;
    // Display setup dialogs (plan area, cross section, time section, point
    // displays): after OK they have written the temporary macro
    // "MACROS\0000.CMD", put "0000." at the start of the command line and
    // return 0; after Cancel 999.
    virtual int MENUDISPLAYPLANENTRY(std::string& commandLine) = 0;
    virtual int MENUDISPLAYCROSSENTRY(std::string& commandLine) = 0;
    virtual int MENUDISPLAYTIMEENTRY(std::string& commandLine) = 0;
    virtual int MENUDISPLAYSNDHDOBUFTRJENTRY(std::string& commandLine) = 0;
    // The forecast-hour and vertical-level dialogs; status out.
    virtual void MENUSPECSFORECASTENTRY(int& status) = 0;
    virtual void MENUSPECSVERTICALENTRY(int& status) = 0;
    // Lists the grid files opened in the run in a dialog and makes the chosen
    // one current.
    virtual void CHANGEFORECASTFILE() = 0;
    // GRIB conversion (1 WAFS, 2 regular, 3 MOS) and observation conversion.
    virtual void INGESTGRIB(int kind) = 0;
    virtual void INGESTOBS() = 0;
    // The download menus, by the command id that asked for them.
    virtual void CREATEDLMENU1(int commandId) = 0;
    // The Properties dialog.
    virtual void PROPERTIESCONFIG() = 0;
};

namespace app {
// The services the menu commands use from now on.
void bindMenuServices(MenuServices& services);
MenuServices& menuServices();

// The program's own services, bound at start-up.
MenuServices& programMenuServices();
}  // namespace app

}  // namespace kest
