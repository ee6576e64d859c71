// Stand-ins for the routines of parts of the program that are not built yet.
// Each one writes to the log that its part is not built and answers as a
// routine with nothing to do would; a menu command also tells the user in a
// message box. The change that builds a part deletes its stand-ins here (a
// routine defined twice fails the build).
//
// The word classes not built yet stand in the word table as class entries
// (registerNotBuiltWords at the end). A folder that builds some of a class's
// words registers them as words or prefixes, which come before the class
// entry; the change that builds the whole class deletes the entry here.
//
// clang-format off
// | routine                      | replaced by                                      | meanwhile the user sees                         |
// |------------------------------|--------------------------------------------------|-------------------------------------------------|
// | STATIONID                    | station identifiers over the map ("STID")        | the map without stations                        |
// | STATIONWX                    | station models over the map ("STWX")             | the map without station models                  |
// | PLOTFRONT                    | fronts from the frontal bulletin ("FRNT")        | the map without fronts                          |
// | XSCOUT                       | cross and time sections                          | a section picture of missing values             |
// | XLFTCL, XBTMRW               | the value plots of sections                      | holes left unfilled                             |
// | evaluateOperatorWord         | operator words: level, hour and file steps,      | the word is taken as a field name and gives     |
// |                              | diagnostics, winds and kinematics                | "NO DATA FOR CNTR/VCTR"                         |
// | GCMDS                        | grid-stack words (listings, statistics, copies)  | the same                                        |
// | wholeSetFirstGroup           | animation, resolution and saved-map words        | the word is taken as a field name               |
// | sectionWords                 | cross- and time-section words                    | the word is taken as a field name               |
// | planReset                    | the return from a section to the plan view       | "PLAN", "TSCT", "XSCT" end the set quietly      |
// | wholeSetSecondGroup          | soundings, hodographs, exports, trajectories     | the word is taken as a field name               |
// | VECTOR                       | wind arrows, barbs and streamlines               | no arrows; the log names the call               |
// | MGRDLST                      | the inventory listing of the open file           | no listing after opening a file                 |
// | ANIMATION                    | animations ("ANIM", "ANMA", "ANFA")              | no animation; the line ends                     |
// | LSTDSRS                      | the display resolution on the message line       | no resolution line                              |
// | MENUDISPLAYPLANENTRY         | the "Plan View" display set-up dialog            | a message box saying so; nothing runs           |
// | MENUDISPLAYCROSSENTRY        | the "Cross Section" display set-up dialog        | the same                                        |
// | MENUDISPLAYTIMEENTRY         | the "Time Section" display set-up dialog         | the same                                        |
// | MENUDISPLAYSNDHDOBUFTRJENTRY | the "Sounding/Hodograph/Bufkit/Trajectory" dialog| the same                                        |
// | MENUSPECSFORECASTENTRY       | the "Forecast Hour" dialog                       | the same; the command status is 999             |
// | MENUSPECSVERTICALENTRY       | the "Vertical Level" dialog                      | the same; the command status is 999             |
// | CHANGEFORECASTFILE           | the "Change Forecast File" dialog                | the same                                        |
// | INGESTGRIB                   | converting GRIB files ("Convert ... GRIB")       | the same                                        |
// | INGESTOBS                    | "Convert Observation Files"                      | the same                                        |
// | CREATEDLMENU1                | the download menus ("Download ...")              | the same                                        |
// | findFrontBulletin            | fronts matching an observation grid file         | no fronts offered for the file                  |
// | recordPenCall, DRWREW        | saving display pages for replay and printing     | nothing is recorded                             |
// | PLOTMAPSELECT                | degree labels on the map selection panel         | no labels on that panel                         |
// | STLTLN                       | the station table (areas and points by station)  | "STATION TABLE NOT BUILT YET"; "ASTN" asks for  |
// |                              |                                                  | the area as for an unreadable "AREA"            |
// clang-format on
#include <string>

#include "app/bindings.h"
#include "app/menu_services.h"
#include "app/menu_table.h"
#include "command/evaluator_hooks.h"
#include "command/neighbour_routines.h"
#include "command/stack_commands.h"
#include "command/word_registry.h"
#include "core/log.h"
#include "griddata/directory.h"
#include "maps/map_background.h"
#include "messages/message_rows.h"
#include "observations/station_lookup.h"
#include "output/label_inputs.h"
#include "output/page_recording.h"
#include "planview/display_entry.h"
#include "platform/dialogs.h"
#include "settings/properties_dialog.h"

namespace kest {
namespace {

void notBuilt(const std::string& routine, const std::string& what) {
    logLine(routine + ": " + what + " not built yet");
}

std::string num(int v) { return std::to_string(v); }

}  // namespace

void STATIONID(int32_t, int32_t, int32_t) { notBuilt("STATIONID", "station plots are"); }

void STATIONWX(int32_t, int32_t) { notBuilt("STATIONWX", "station models are"); }

void PLOTFRONT(std::span<float>, int32_t, int32_t, std::string&, int32_t& status) {
    status = 0;
    notBuilt("PLOTFRONT", "front plots are");
}

void XSCOUT(const float*, int32_t, int32_t, int32_t, int32_t, float*) {
    notBuilt("XSCOUT", "section interpolation is");
}

void XLFTCL(float*, int32_t, int32_t) { notBuilt("XLFTCL", "section value plots are"); }

void XBTMRW(float*, int32_t, int32_t) { notBuilt("XBTMRW", "section value plots are"); }

void GCMDS(std::span<float>, int32_t, int32_t, int32_t& count, Word word, int32_t& status) {
    status = 0;
    notBuilt("GCMDS " + word.str() + " (" + num(count) + " grids)", "grid-stack words are");
}

namespace {

WordOutcome evaluateOperatorWord(OperatorWordCall& call) {
    notBuilt("operator word " + call.word.str() + " (" + num(call.count) + " grids)", "operator words are");
    return WordOutcome::NotTaken;
}

WordOutcome wholeSetFirstGroup(WholeSetCall&) { return WordOutcome::NotTaken; }

WordOutcome sectionWords(WholeSetCall&) { return WordOutcome::NotTaken; }

// The plan view is all there is so far: the words that only return to it
// ("PLAN", "TSCT", "XSCT") end their set without drawing.
WordOutcome planReset(WholeSetCall& call) {
    notBuilt("planReset " + call.set.words[0].str(), "sections are");
    return WordOutcome::EndQuietly;
}

WordOutcome wholeSetSecondGroup(WholeSetCall&) { return WordOutcome::NotTaken; }

}  // namespace

// The word classes above, in the evaluator's word table.
void registerNotBuiltWords() {
    using command::WordKey;
    auto& r = command::wordRegistry();
    r.stackWords.add(WordKey::wholeClass(), GCMDS);
    r.operatorWords.add(WordKey::wholeClass(), evaluateOperatorWord);
    r.wholeSetFirst.add(WordKey::wholeClass(), wholeSetFirstGroup);
    r.sectionWords.add(WordKey::wholeClass(), sectionWords);
    for (const char* w : {"PLAN", "TSCT", "XSCT"}) r.planReset.add(WordKey::word(w), planReset);
    r.wholeSetSecond.add(WordKey::wholeClass(), wholeSetSecondGroup);
}

void VECTOR(float*, float*, float*, int nx, int ny, int, char mode, int& status) {
    status = 0;
    notBuilt("VECTOR " + num(nx) + " x " + num(ny) + " mode " + std::string(1, mode), "vector displays are");
}

int MGRDLST() {
    notBuilt("MGRDLST", "the inventory listing is");
    return 0;
}

void ANIMATION(std::vector<float>&, const CommandLineWords&, int, int, int macroModeFlag, int kind,
               EnsembleAccumulators& acc, int lineRepeatCount, const std::filesystem::path& macroFile) {
    notBuilt("ANIMATION kind " + num(kind) + " macro " + num(macroModeFlag) + " repeat " +
                 num(lineRepeatCount) + " file " + macroFile.filename().string() + " member grids " +
                 num(int(acc.grids[0].size())),
             "animations are");
}

void LSTDSRS() { notBuilt("LSTDSRS", "the display resolution line is"); }

namespace {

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
    // Built: the Properties dialog of the settings.
    void PROPERTIESCONFIG() override { ::kest::PROPERTIESCONFIG(); }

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

void STLTLN(Word station, float& latitude, float& longitude, int32_t& status) {
    latitude = longitude = 99.0f;
    status = 1;
    notBuilt("STLTLN " + station.str(), "the station table is");
    WTQAVLN(0, " STATION TABLE NOT BUILT YET: " + station.str() + " NOT FOUND");
}

}  // namespace kest
