// The command folder's own words in the word table: the file words, taken
// before the evaluator, the label words, and the setting words. The setting
// words decide by their neighbours and the set's first word, in a fixed order
// of tests, so they stand in the table as one class entry (FLGSET) rather
// than word by word.
#include <algorithm>

#include "command/dynamics_words.h"
#include "command/file_steps.h"
#include "command/file_words.h"
#include "command/flgset.h"
#include "command/operator_words.h"
#include "command/page_words.h"
#include "command/point_words.h"
#include "command/stack_commands.h"
#include "command/thermo_words.h"
#include "command/whole_set_words.h"
#include "command/words.h"
#include "language/word_registry.h"
#include "messages/word_utils.h"
#include "output/label_commands.h"

namespace kest::command {
namespace {

// A label request: the family in the first three characters, the label line
// (1 to 29) in the fourth.
void labelWord(Word w) { LBLCMD(w.str().substr(0, 3), std::clamp(messages::digitValue(w.at(3)), 1, 29)); }

}  // namespace

void registerWords() {
    auto& r = language::wordRegistry();
    r.fileWords.add(language::WordKey::word("OPEN"), openWord);
    r.fileWords.add(language::WordKey::word("BSMP"), mapBackgroundWord);
    r.labelWords.add(language::WordKey::word("LDEF"), labelWord);
    r.labelWords.add(language::WordKey::word("LNDF"), labelWord);
    for (const char* p : {"LSN", "LWT", "LLL", "LLN", "LFO", "LMN", "LFD", "LDN", "LFL", "LTM", "LPL"})
        r.labelWords.add(language::WordKey::prefix(p), labelWord);
    r.settingWords.add(language::WordKey::wholeClass(), FLGSET);
    r.stackWords.add(language::WordKey::wholeClass(), GCMDS);
    registerFileStepWords();
    registerOperatorWords();
    registerThermoWords();
    registerDynamicsWords();
    registerWholeSetWords();
    registerPageWords();
    registerPointWords();
}

}  // namespace kest::command
