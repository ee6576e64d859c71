/*
 * Registers two words that take a whole command set, in the registry's first whole-set table:
 * "POPT" hands the set's second word and the processor's command word to SETPOPT, and "LSVG" calls
 * LSTSVG. Both handlers end the set quietly.
 */
#include "command/page_words.h"

#include "command/state.h"
#include "language/word_classes.h"
#include "language/word_registry.h"
#include "output/page_replay.h"
#include "output/print_screen.h"

namespace kest::command {
namespace {

WordOutcome plotOutputWord(WholeSetCall& call) {
    SETPOPT(call.set.words[1], 1, commandState().processor.CommandWord);
    return WordOutcome::EndQuietly;
}

WordOutcome pageListWord(WholeSetCall&) {
    LSTSVG();
    return WordOutcome::EndQuietly;
}

}  // namespace

void registerPageWords() {
    auto& r = language::wordRegistry();
    r.wholeSetFirst.add(language::WordKey::word("POPT"), plotOutputWord);
    r.wholeSetFirst.add(language::WordKey::word("LSVG"), pageListWord);
}

}  // namespace kest::command
