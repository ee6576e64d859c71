// Stand-ins for the routines of parts of the program that are not built yet
// (the shell's, maps', output's and grid data's share). Each one writes to
// the log that its part is not built and answers as a routine with nothing to
// do would; a menu command also tells the user in a message box. The change
// that builds the part deletes its stand-in here (a routine defined twice
// fails the build).
//
// | routine                      | replaced by                                     | meanwhile the user sees
// |
// |------------------------------|-------------------------------------------------|------------------------------------------------|
// | MENUDISPLAYPLANENTRY         | the "Plan View" display set-up dialog           | a message box saying so;
// nothing runs          | | MENUDISPLAYCROSSENTRY        | the "Cross Section" display set-up dialog       |
// the same                                       | | MENUDISPLAYTIMEENTRY         | the "Time Section"
// display set-up dialog        | the same                                       | |
// MENUDISPLAYSNDHDOBUFTRJENTRY | the "Sounding/Hodograph/Bufkit/Trajectory"      | the same | | | display
// set-up dialog                           |                                                | |
// MENUSPECSFORECASTENTRY       | the "Forecast Hour" dialog                      | the same; the command
// status is 999            | | MENUSPECSVERTICALENTRY       | the "Vertical Level" dialog | the same; the
// command status is 999            | | CHANGEFORECASTFILE           | the "Change Forecast File" dialog | the
// same                                       | | INGESTGRIB                   | converting GRIB files
// ("Convert ... GRIB")      | the same                                       | | INGESTOBS | "Convert
// Observation Files"                     | the same                                       | | CREATEDLMENU1
// | the download menus ("Download ...")             | the same                                       | |
// PROPERTIESCONFIG             | the "Properties" dialog                         | the same; USER\KESTCFG.DAT
// can be edited       | | findFrontBulletin            | fronts matching an observation grid file        | no
// fronts offered for the file                 | | recordPenCall, DRWREW        | saving display pages for
// replay and printing    | nothing is recorded                            | | PLOTMAPSELECT                |
// degree labels on the map selection panel        | no labels on that panel                        |
#include <string>

#include "app/menu_services.h"
#include "app/menu_table.h"
#include "core/log.h"
#include "griddata/directory.h"
#include "maps/map_background.h"
#include "output/label_inputs.h"
#include "output/page_recording.h"
#include "platform/dialogs.h"

namespace kest {
namespace {

void notBuilt(const std::string& routine, const std::string& what) {
    logLine(routine + ": " + what + " not built yet");
}

// A menu command whose feature is not built: a log line and a message box,
// which a run without a display answers at once.
void functionNotAvailable(int commandId) {
    const std::string text = commandText(commandId);
    logLine("MENU COMMAND " + std::to_string(commandId) + " (" + text + "): NOT AVAILABLE YET");
    platform::messageBox(platform::MessageKind::Information, text,
                         "\"" + text + "\" is not available yet in this version of KESTOVARN.");
}

class NotBuiltMenuServices : public MenuServices {
  public:
    // As a cancelled dialog: nothing is run.
    int MENUDISPLAYPLANENTRY(std::string&) override { return cancelled(kDisplayPlan); }
    int MENUDISPLAYCROSSENTRY(std::string&) override { return cancelled(kDisplayCross); }
    int MENUDISPLAYTIMEENTRY(std::string&) override { return cancelled(kDisplayTime); }
    int MENUDISPLAYSNDHDOBUFTRJENTRY(std::string&) override { return cancelled(kDisplayPoint); }
    void MENUSPECSFORECASTENTRY(int& status) override { status = cancelled(kSpecsForecastHour); }
    void MENUSPECSVERTICALENTRY(int& status) override { status = cancelled(kSpecsVerticalLevel); }
    void CHANGEFORECASTFILE() override { functionNotAvailable(kChangeForecastFile); }
    void INGESTGRIB(int kind) override {
        functionNotAvailable(kind == 1 ? kConvertWafs : kind == 2 ? kConvertRegular : kConvertMos);
    }
    void INGESTOBS() override { functionNotAvailable(kConvertObservations); }
    void CREATEDLMENU1(int commandId) override { functionNotAvailable(commandId); }
    void PROPERTIESCONFIG() override { functionNotAvailable(kProperties); }

  private:
    static int cancelled(int commandId) {
        functionNotAvailable(commandId);
        return 999;
    }
};

}  // namespace

MenuServices& programMenuServices() {
    static NotBuiltMenuServices services;
    return services;
}

void findFrontBulletin(const std::string& fileName) {
    notBuilt("findFrontBulletin", "finding the fronts of observation grid file " + fileName + " is");
}

void recordPenCall(int16_t, int16_t, int16_t, int16_t) {
    if (labelPageRecordingSwitch() == 1) notBuilt("recordPenCall", "page recording is");
}

void DRWREW() {
    if (labelPageRecordingSwitch() == 1) notBuilt("DRWREW", "page recording is");
}

void PLOTMAPSELECT(float, float, int) { notBuilt("PLOTMAPSELECT", "the map selection panel is"); }

}  // namespace kest
