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

// | SKEWT, TEPHIGRAM, HODOGRAPH  | soundings and hodographs ("SKEW", "TEPH", ...)   | "<word> IS NOT AVAILABLE YET"; the set ends     |
// |                              |                                                  | quietly, display mode and menus unchanged       |
// | MENUDISPLAYSNDHDOBUFTRJENTRY | the "Sounding/Hodograph/Bufkit/Trajectory" dialog| a message box saying so; nothing runs           |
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
#include "app/point_dialog.h"

#include "app/section_dialogs.h"
#include "command/evaluator_hooks.h"
#include "command/neighbour_routines.h"
#include "core/log.h"
#include "language/word_registry.h"
#include "maps/map_background.h"
#include "messages/message_rows.h"
#include "platform/dialogs.h"
#include "settings/properties_dialog.h"

namespace kest {
namespace {

// A word whose part is not built: a log line and the message on row 1.
void notAvailable(Word word, const std::string& routine) {
    const std::string text = word.str() + " IS NOT AVAILABLE YET";
    core::logLine(routine + ": " + text);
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
};

template <size_t N>
const char* routineIn(const NotBuiltWord (&table)[N], Word w) {
    for (const auto& n : table)
        if (n.prefix ? w.startsWith(n.word) : w == Word(n.word)) return n.routine;
    return "?";
}

    return WordOutcome::EndQuietly;
}

}  // namespace



// The word classes above, in the evaluator's word table.
void app::registerNotBuiltWords() {
    using language::WordKey;
    auto& r = language::wordRegistry();
    auto key = [](const NotBuiltWord& n) {
        return n.prefix ? WordKey::prefix(n.word) : WordKey::word(n.word);
    };
    for (const auto& n : kNotBuiltOperatorWords) r.operatorWords.add(key(n), notBuiltOperatorWord);
}

namespace {

// A menu command whose feature is not built: a log line and a message box,
// which a run without a display answers at once.
void functionNotAvailable(int commandId) {
    const std::string text = app::commandText(commandId);
    core::logLine("MENU COMMAND " + std::to_string(commandId) + " (" + text + "): NOT AVAILABLE YET");
    platform::messageBox(platform::MessageKind::Information, text,
                         "\"" + text + "\" is not available yet in this version of KESTOVARN.");
}

class NotBuiltMenuServices : public MenuServices {
  public:
    // As a cancelled dialog: nothing is run.
    // Built: the plan area, point, hour, level and file dialogs.
    int MENUDISPLAYPLANENTRY(std::string& commandLine) override {
        return ::kest::MENUDISPLAYPLANENTRY(commandLine);
    }
    int MENUDISPLAYSNDHDOBUFTRJENTRY(std::string& commandLine) override {
        return ::kest::MENUDISPLAYSNDHDOBUFTRJENTRY(commandLine);
    }

    // Built: the cross-section and time-section dialogs.
    int MENUDISPLAYCROSSENTRY(std::string& commandLine) override {
        return ::kest::MENUDISPLAYCROSSENTRY(commandLine);
    int MENUDISPLAYTIMEENTRY(std::string& commandLine) override {
        return ::kest::MENUDISPLAYTIMEENTRY(commandLine);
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

MenuServices& app::programMenuServices() {
    static NotBuiltMenuServices services;
    return services;
}

}  // namespace kest
