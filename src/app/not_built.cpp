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
// | XSCOUT                       | cross and time sections                          | a section picture of missing values             |
// | XLFTCL, XBTMRW               | the value plots of sections                      | holes left unfilled                             |
// | CALCIPV, CALCPV, CALCISAL,   | the dynamic diagnostics: potential vorticity,    | "<word> IS NOT AVAILABLE YET" on message row 1; |
// | CALCINAD, CALCJCBN,          | isallobaric and inertial-advective winds, the    | the set fails (status 11), nothing drawn        |
// | FRNTWAVE, FRNTSPEED,         | Jacobian, frontal waves and speeds,              |                                                 |
// | CALCFRTG,                    | frontogenesis, Brunt-Vaisala frequency           |                                                 |
// | CALCROTFRNTG,                |                                                  |                                                 |
// | CALCESCALARFRNTG, CALCERPV,  |                                                  |                                                 |
// | CALCBVF                      |                                                  |                                                 |
// | section set-ups              | cross and time sections ("CROS", "TIME", ...),   | "<word> IS NOT AVAILABLE YET"; the set ends     |
// |                              | the section-relative winds ("XREL", "TANG", ...) | quietly, display mode and menus unchanged; the  |
// |                              |                                                  | wind words fail their set                       |
// | drawSoundingDisplay,         | the sounding and hodograph diagrams and their    | the profile is built and logged; then "<word>   |
// | drawTephigramDisplay,        | panels ("SKEW", "STUV", "TEPH", "HODO")          | DIAGRAM IS NOT AVAILABLE YET" on message row 1, |
// | drawHodographDisplay         |                                                  | status 11, nothing drawn                        |
// | MENUDISPLAYCROSSENTRY        | the "Cross Section" display set-up dialog        | a message box saying so; nothing runs           |
// | MENUDISPLAYTIMEENTRY         | the "Time Section" display set-up dialog         | the same                                        |
// | MENUDISPLAYSNDHDOBUFTRJENTRY | the "Sounding/Hodograph/Bufkit/Trajectory" dialog| the same                                        |
// | INGESTGRIB                   | converting GRIB files ("Convert ... GRIB")       | the same                                        |
// | INGESTOBS                    | "Convert Observation Files"                      | the same                                        |
// | CREATEDLMENU1                | the download menus ("Download ...")              | the same                                        |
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
#include "language/word_registry.h"
#include "core/log.h"
#include "maps/map_background.h"
#include "messages/message_rows.h"
#include "platform/dialogs.h"
#include "settings/properties_dialog.h"
#include "soundings/sounding_commands.h"

namespace kest {
namespace {

void notBuilt(const std::string& routine, const std::string& what) {
    logLine(routine + ": " + what + " not built yet");
}

}  // namespace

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
// clang-format off
constexpr NotBuiltWord kNotBuiltOperatorWords[] = {
    // The section-relative winds turn the wind pair into the section's
    // frame, which only the section set-ups define.
    {"XREL", "CRSSCTNSETUP"},
    {"EREL", "TIMSCTNSETUP"},
    {"TANG", "CRSSCTNSETUP"},
    {"VTNG", "CRSSCTNSETUP"},
    {"VCR", "CRSSCTNSETUP", true},
    {"NORM", "CRSSCTNSETUP"},
    {"VNRM", "CRSSCTNSETUP"},
    {"ISAL", "CALCISAL"},
    {"INAD", "CALCINAD"},
    {"JCBN", "CALCJCBN"},
    {"FNTW", "FRNTWAVE"},
    {"FNSP", "FRNTSPEED"},
    {"FRTG", "CALCFRTG"},
    {"RFG", "CALCROTFRNTG", true},
    {"EFG", "CALCESCALARFRNTG", true},
    {"ERPV", "CALCERPV"},
    {"BVFS", "CALCBVF"},
    {"BVFQ", "CALCBVF"},
    {"BVFP", "CALCBVF"},
};
// clang-format on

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
constexpr NotBuiltWord kNotBuiltSectionWords[] = {
    {"CRSH", "CRSSCTNSETUP"}, {"CRSI", "CRSSCTNSETUP"}, {"CROS", "CRSSCTNSETUP"}, {"XSTH", "CRSSCTNSETUP"},
    {"XSCH", "CRSSCTNSETUP"}, {"XSTI", "CRSSCTNSETUP"}, {"XSTN", "CRSSCTNSETUP"}, {"XSCT", "CRSSCTNSETUP"},
    {"XSCI", "CRSSCTNSETUP"}, {"TIMH", "TIMSCTNSETUP"}, {"TIMI", "TIMSCTNSETUP"}, {"TIME", "TIMSCTNSETUP"},
    {"TSTH", "TIMSCTNSETUP"}, {"TSCH", "TIMSCTNSETUP"}, {"TSTI", "TIMSCTNSETUP"}, {"TSTN", "TIMSCTNSETUP"},
    {"TSCT", "TIMSCTNSETUP"}, {"TSCI", "TIMSCTNSETUP"},
};

template <size_t N>
const char* routineIn(const NotBuiltWord (&table)[N], Word w) {
    for (const auto& n : table)
        if (n.prefix ? w.startsWith(n.word) : w == Word(n.word)) return n.routine;
    return "?";
}

WordOutcome notBuiltSectionWord(WholeSetCall& call) {
    notAvailable(call.set.words[0], routineIn(kNotBuiltSectionWords, call.set.words[0]));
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

namespace soundings {
namespace {

// A sounding display whose diagram is not built: the profile stands, the
// diagram does not.
void diagramNotAvailable(const std::string& routine, const std::string& word, int32_t& status) {
    logLine(routine + ": the " + word + " diagram is not built yet");
    WTQAVLN(1, word + " DIAGRAM IS NOT AVAILABLE YET");
    status = 11;
}

}  // namespace

void drawSoundingDisplay(SoundingCommandStore&, int32_t kind, int32_t& status) {
    diagramNotAvailable("SKEWT", kind == 2 ? "STUV" : "SKEW", status);
}
void drawTephigramDisplay(SoundingCommandStore&, int32_t& status) {
    diagramNotAvailable("TEPHIGRAM", "TEPH", status);
}
void drawHodographDisplay(SoundingCommandStore&, int32_t& status) {
    diagramNotAvailable("HODOGRAPH", "HODO", status);
}

}  // namespace soundings

// The word classes above, in the evaluator's word table.
void registerNotBuiltWords() {
    using language::WordKey;
    auto& r = language::wordRegistry();
    auto key = [](const NotBuiltWord& n) {
        return n.prefix ? WordKey::prefix(n.word) : WordKey::word(n.word);
    };
    for (const auto& n : kNotBuiltOperatorWords) r.operatorWords.add(key(n), notBuiltOperatorWord);
    for (const auto& n : kNotBuiltSectionWords) r.sectionWords.add(key(n), notBuiltSectionWord);
}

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

}  // namespace kest
