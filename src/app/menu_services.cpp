/*
 * Routes the menu commands' calls to the dialogs and routines of other parts of the program
 * through one MenuServices object picked at run time. ProgramMenuServices forwards each virtual
 * member to the free function of the same name in namespace kest. bindMenuServices stores a
 * pointer to a caller's object, and menuServices returns that object, or the program's own when
 * nothing is bound. The bound object is not owned here, so it must stay alive while bound.
 */
#include "app/menu_services.h"

#include "app/download_menus.h"
#include "app/file_change_dialog.h"
#include "app/grib_conversion.h"
#include "app/hour_level_dialogs.h"
#include "app/observation_conversion.h"
#include "app/plan_area_dialog.h"
#include "app/point_dialog.h"
#include "app/section_dialogs.h"
#include "settings/properties_dialog.h"

namespace kest {
namespace {

// Null until bindMenuServices is first called; until then menuServices falls back to
// programMenuServices.
MenuServices* g_services = nullptr;

// The program's dialogs and routines behind the menu and toolbar commands.
class ProgramMenuServices : public MenuServices {
  public:
    // Each body qualifies its call with "::kest::" because the member has the same name as the
    // free function, and an unqualified call would find the member and call itself.
    int MENUDISPLAYPLANENTRY(std::string& commandLine) override {
        return ::kest::MENUDISPLAYPLANENTRY(commandLine);
    }
    int MENUDISPLAYCROSSENTRY(std::string& commandLine) override {
        return ::kest::MENUDISPLAYCROSSENTRY(commandLine);
    }
    int MENUDISPLAYTIMEENTRY(std::string& commandLine) override {
        return ::kest::MENUDISPLAYTIMEENTRY(commandLine);
    }
    int MENUDISPLAYSNDHDOBUFTRJENTRY(std::string& commandLine) override {
        return ::kest::MENUDISPLAYSNDHDOBUFTRJENTRY(commandLine);
    }
    void MENUSPECSFORECASTENTRY(int& status) override { ::kest::MENUSPECSFORECASTENTRY(status); }
    void MENUSPECSVERTICALENTRY(int& status) override { ::kest::MENUSPECSVERTICALENTRY(status); }
    void CHANGEFORECASTFILE() override { ::kest::CHANGEFORECASTFILE(); }
    void INGESTGRIB(int kind) override { ::kest::INGESTGRIB(kind); }
    void INGESTOBS() override { ::kest::INGESTOBS(); }
    void CREATEDLMENU1(int commandId) override { ::kest::CREATEDLMENU1(commandId); }
    void PROPERTIESCONFIG() override { ::kest::PROPERTIESCONFIG(); }
};

}  // namespace

// Only the address is kept, and a later call replaces it.
void app::bindMenuServices(MenuServices& services) { g_services = &services; }

MenuServices& app::programMenuServices() {
    // A function-local static, built on first use and shared by every later call.
    static ProgramMenuServices services;
    return services;
}

MenuServices& app::menuServices() { return g_services ? *g_services : programMenuServices(); }

}  // namespace kest
