// The command folder's own words in the word table: the file words, taken
// before the evaluator, and the setting words. The setting words decide by
// their neighbours and the set's first word, in a fixed order of tests, so
// they stand in the table as one class entry (FLGSET) rather than word by word.
#include "command/file_words.h"
#include "command/flgset.h"
#include "command/word_registry.h"

namespace kest::command {

void registerWords() {
    auto& r = wordRegistry();
    r.fileWords.add(WordKey::word("OPEN"), openWord);
    r.fileWords.add(WordKey::word("BSMP"), mapBackgroundWord);
    r.settingWords.add(WordKey::wholeClass(), FLGSET);
}

}  // namespace kest::command
