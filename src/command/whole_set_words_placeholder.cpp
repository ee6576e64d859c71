// Placeholder until the whole-set words land: no word acts on the whole set,
// except that the words which only return to the plan view end their set
// without drawing (the plan view is all there is so far).
#include "command/whole_set_words.h"

namespace kest {

WordOutcome wholeSetFirstGroup(WholeSetCall&) { return WordOutcome::NotTaken; }

WordOutcome sectionWords(WholeSetCall&) { return WordOutcome::NotTaken; }

WordOutcome planReset(WholeSetCall& call) {
    const Word w1 = call.set.words[0];
    if (w1 == Word("PLAN") || w1 == Word("TSCT") || w1 == Word("XSCT")) return WordOutcome::EndQuietly;
    return WordOutcome::NotTaken;
}

WordOutcome wholeSetSecondGroup(WholeSetCall&) { return WordOutcome::NotTaken; }

}  // namespace kest
