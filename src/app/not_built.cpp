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
// | SKEWT, TEPHIGRAM, HODOGRAPH  | soundings and hodographs ("SKEW", "TEPH", ...)   | the same                                        |
// | BUFKIT, PLOTTRAJECTORY       | "BUFK" exports and trajectories ("TRAJ")         | the same                                        |
// | MENUDISPLAYCROSSENTRY        | the "Cross Section" display set-up dialog        | a message box saying so; nothing runs           |
// | MENUDISPLAYTIMEENTRY         | the "Time Section" display set-up dialog         | the same                                        |
// | MENUDISPLAYSNDHDOBUFTRJENTRY | the "Sounding/Hodograph/Bufkit/Trajectory" dialog| the same                                        |
// clang-format on
#include <string>

#include "app/bindings.h"
#include "app/download_menus.h"
#include "app/file_change_dialog.h"
#include "app/grib_conversion.h"
#include "app/hour_level_dialogs.h"
#include "app/menu_services.h"
#include "app/menu_table.h"
#include "app/observation_conversion.h"
#include "app/plan_area_dialog.h"
#include "command/evaluator_hooks.h"
#include "command/neighbour_routines.h"
#include "language/word_registry.h"
#include "core/log.h"
#include "maps/map_background.h"
#include "messages/message_rows.h"
#include "platform/dialogs.h"
#include "settings/properties_dialog.h"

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
    using language::WordKey;
    auto& r = language::wordRegistry();
    auto key = [](const NotBuiltWord& n) {
        return n.prefix ? WordKey::prefix(n.word) : WordKey::word(n.word);
    };
    for (const auto& n : kNotBuiltOperatorWords) r.operatorWords.add(key(n), notBuiltOperatorWord);
    for (const auto& n : kNotBuiltSectionWords) r.sectionWords.add(key(n), notBuiltSectionWord);
    for (const auto& n : kNotBuiltSecondGroup) r.wholeSetSecond.add(key(n), notBuiltSecondGroup);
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
    // Built: the GRIB and observation conversions and the download menus.
    void INGESTGRIB(int kind) override { ::kest::INGESTGRIB(kind); }
    void INGESTOBS() override { ::kest::INGESTOBS(); }
    void CREATEDLMENU1(int commandId) override { ::kest::CREATEDLMENU1(commandId); }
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
