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
// | CALCIPV, CALCPV, CALCISAL,   | the dynamic diagnostics: potential vorticity,    | "<word> IS NOT AVAILABLE YET" on message row 1; |
// | CALCINAD, CALCJCBN,          | isallobaric and inertial-advective winds, the    | the set fails (status 11), nothing drawn        |
// | FRNTWAVE, FRNTSPEED,         | Jacobian, frontal waves and speeds, Corfidi      |                                                 |
// | CALCCORFIDI, CALCFRTG,       | vectors, frontogenesis, Brunt-Vaisala frequency  |                                                 |
// | CALCROTFRNTG,                |                                                  |                                                 |
// | CALCESCALARFRNTG, CALCERPV,  |                                                  |                                                 |
// | CALCBVF                      |                                                  |                                                 |
// | THETAE, TMPTHE, CALCVTEMP,   | equivalent potential temperature, virtual        | the same                                        |
// | GETSHEAR                     | temperature, shear and storm-motion words        |                                                 |
// | section set-ups              | cross and time sections ("CROS", "TIME", ...),   | "<word> IS NOT AVAILABLE YET"; the set ends     |
// |                              | the section-relative winds ("XREL", "TANG", ...) | quietly, display mode and menus unchanged; the  |
// |                              |                                                  | wind words fail their set                       |
// | SKEWT, TEPHIGRAM, HODOGRAPH  | soundings and hodographs ("SKEW", "TEPH", ...)   | the same                                        |
// | BUFKIT, PLOTTRAJECTORY       | "BUFK" exports and trajectories ("TRAJ")         | the same                                        |
// | SETPOPT, LSTSVG              | "POPT", "LSVG"                                   | the same                                        |
// | VECTOR                       | wind arrows, barbs and streamlines               | no arrows; the log names the call               |
// | LSTDSRS                      | the display resolution on the message line       | no resolution line                              |
// | MENUDISPLAYCROSSENTRY        | the "Cross Section" display set-up dialog        | a message box saying so; nothing runs           |
// | MENUDISPLAYTIMEENTRY         | the "Time Section" display set-up dialog         | the same                                        |
// | MENUDISPLAYSNDHDOBUFTRJENTRY | the "Sounding/Hodograph/Bufkit/Trajectory" dialog| the same                                        |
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
#include "app/file_change_dialog.h"
#include "app/hour_level_dialogs.h"
#include "app/menu_services.h"
#include "app/menu_table.h"
#include "app/plan_area_dialog.h"
#include "command/evaluator_hooks.h"
#include "command/neighbour_routines.h"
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

namespace {

// A word whose part is not built: a log line and the message on row 1.
void notAvailable(Word word, const std::string& routine) {
    const std::string text = word.str() + " IS NOT AVAILABLE YET";
    logLine(routine + ": " + text);
    WTQAVLN(1, text);
}

// The routines each operator word of an unbuilt part would call.
struct NotBuiltWord {
    const char* word;
    const char* routine;
    bool prefix = false;
};
constexpr NotBuiltWord kNotBuiltOperatorWords[] = {
    {"ISAL", "CALCISAL"},
    {"INAD", "CALCINAD"},
    {"JCBN", "CALCJCBN"},
    {"FNTW", "FRNTWAVE"},
    {"FNSP", "FRNTSPEED"},
    {"CFDV", "CALCCORFIDI"},
    {"FRTG", "CALCFRTG"},
    {"RFG", "CALCROTFRNTG", true},
    {"EFG", "CALCESCALARFRNTG", true},
    {"ERPV", "CALCERPV"},
    {"BVFS", "CALCBVF"},
    {"BVFQ", "CALCBVF"},
    {"BVFP", "CALCBVF"},
    {"THTE", "THETAE"},
    {"THTS", "THETAE"},
    {"VTMK", "CALCVTEMP"},
    {"TTHE", "TMPTHE"},
    {"TCSH", "GETSHEAR"},
    {"SHOL", "GETSHEAR"},
    {"SHOR", "GETSHEAR"},
    {"SHEL", "GETSHEAR"},
    {"SHER", "GETSHEAR"},
    {"LMDR", "GETSHEAR"},
    {"LMSP", "GETSHEAR"},
    {"LMSV", "GETSHEAR"},
    {"LMSU", "GETSHEAR"},
    {"RMDR", "GETSHEAR"},
    {"RMSP", "GETSHEAR"},
    {"RMSV", "GETSHEAR"},
    {"RMSU", "GETSHEAR"},
    {"VSHR", "GETSHEAR"},
    {"USHR", "GETSHEAR"},
    {"BLKS", "GETSHEAR"},
    {"VAVG", "GETSHEAR"},
    {"BRSH", "GETSHEAR"},
    {"UAVG", "GETSHEAR"},
    {"SRWL", "GETSHEAR"},
    {"SRWR", "GETSHEAR"},
    {"TSHR", "GETSHEAR"},
    {"LMSS", "GETSHEAR"},
    {"WAVG", "GETSHEAR"},
    {"RMSS", "GETSHEAR"},
};

const char* routineOf(Word w) {
    for (const auto& n : kNotBuiltOperatorWords)
        if (n.prefix ? w.startsWith(n.word) : w == Word(n.word)) return n.routine;
    return "?";
}

WordOutcome notBuiltOperatorWord(OperatorWordCall& call) {
    notAvailable(call.word, routineOf(call.word));
    return WordOutcome::Fail;
}

// The whole-set words of unbuilt parts, as the first word of a set.
constexpr NotBuiltWord kNotBuiltFirstGroup[] = {{"POPT", "SETPOPT"}, {"LSVG", "LSTSVG"}};
constexpr NotBuiltWord kNotBuiltSectionWords[] = {
    {"CRSH", "CRSSCTNSETUP"}, {"CRSI", "CRSSCTNSETUP"}, {"CROS", "CRSSCTNSETUP"}, {"XSTH", "CRSSCTNSETUP"},
    {"XSCH", "CRSSCTNSETUP"}, {"XSTI", "CRSSCTNSETUP"}, {"XSTN", "CRSSCTNSETUP"}, {"XSCT", "CRSSCTNSETUP"},
    {"XSCI", "CRSSCTNSETUP"}, {"TIMH", "TIMSCTNSETUP"}, {"TIMI", "TIMSCTNSETUP"}, {"TIME", "TIMSCTNSETUP"},
    {"TSTH", "TIMSCTNSETUP"}, {"TSCH", "TIMSCTNSETUP"}, {"TSTI", "TIMSCTNSETUP"}, {"TSTN", "TIMSCTNSETUP"},
    {"TSCT", "TIMSCTNSETUP"}, {"TSCI", "TIMSCTNSETUP"},
};
constexpr NotBuiltWord kNotBuiltSecondGroup[] = {
    {"SKEW", "SKEWT"},     {"STUV", "SKEWT"},  {"TEPH", "TEPHIGRAM"},
    {"HODO", "HODOGRAPH"}, {"BUFK", "BUFKIT"}, {"TRAJ", "PLOTTRAJECTORY"},
};

template <size_t N>
const char* routineIn(const NotBuiltWord (&table)[N], Word w) {
    for (const auto& n : table)
        if (n.prefix ? w.startsWith(n.word) : w == Word(n.word)) return n.routine;
    return "?";
}

WordOutcome notBuiltFirstGroup(WholeSetCall& call) {
    notAvailable(call.set.words[0], routineIn(kNotBuiltFirstGroup, call.set.words[0]));
    return WordOutcome::EndQuietly;
}
WordOutcome notBuiltSectionWord(WholeSetCall& call) {
    notAvailable(call.set.words[0], routineIn(kNotBuiltSectionWords, call.set.words[0]));
    return WordOutcome::EndQuietly;
}
WordOutcome notBuiltSecondGroup(WholeSetCall& call) {
    notAvailable(call.set.words[0], routineIn(kNotBuiltSecondGroup, call.set.words[0]));
    return WordOutcome::EndQuietly;
}

}  // namespace

void CALCIPV(std::span<float>, int32_t, int32_t, int32_t, Word, Word, Word word, int32_t& status) {
    notAvailable(word, "CALCIPV");
    status = 11;
}

void CALCPV(std::span<float>, int32_t, int32_t, int32_t, Word word, int32_t& status) {
    notAvailable(word, "CALCPV");
    status = 11;
}

// The word classes above, in the evaluator's word table.
void registerNotBuiltWords() {
    using command::WordKey;
    auto& r = command::wordRegistry();
    auto key = [](const NotBuiltWord& n) {
        return n.prefix ? WordKey::prefix(n.word) : WordKey::word(n.word);
    };
    for (const auto& n : kNotBuiltOperatorWords) r.operatorWords.add(key(n), notBuiltOperatorWord);
    for (const auto& n : kNotBuiltFirstGroup) r.wholeSetFirst.add(key(n), notBuiltFirstGroup);
    for (const auto& n : kNotBuiltSectionWords) r.sectionWords.add(key(n), notBuiltSectionWord);
    for (const auto& n : kNotBuiltSecondGroup) r.wholeSetSecond.add(key(n), notBuiltSecondGroup);
}

void VECTOR(float*, float*, float*, int nx, int ny, int, char mode, int& status) {
    status = 0;
    notBuilt("VECTOR " + num(nx) + " x " + num(ny) + " mode " + std::string(1, mode), "vector displays are");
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
    // Built: the plan area, hour, level and file dialogs.
    int MENUDISPLAYPLANENTRY(std::string& commandLine) override {
        return ::kest::MENUDISPLAYPLANENTRY(commandLine);
    }
    int MENUDISPLAYCROSSENTRY(std::string&) override { return cancelled(kDisplayCross); }
    int MENUDISPLAYTIMEENTRY(std::string&) override { return cancelled(kDisplayTime); }
    int MENUDISPLAYSNDHDOBUFTRJENTRY(std::string&) override { return cancelled(kDisplayPoint); }
    void MENUSPECSFORECASTENTRY(int& status) override { ::kest::MENUSPECSFORECASTENTRY(status); }
    void MENUSPECSVERTICALENTRY(int& status) override { ::kest::MENUSPECSVERTICALENTRY(status); }
    void CHANGEFORECASTFILE() override { ::kest::CHANGEFORECASTFILE(); }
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
