// Words that act on the whole command set when they stand first in it:
// animation and resolution words, the section words and the return to the
// plan view, soundings, hodographs, exports, trajectories, level, hour and
// file steps. The evaluator asks them at four points of a call.
#pragma once
#include "command/word_classes.h"

namespace kest {

// "ANIM", "ANMA", "ANFA", "FULG", "NRMG", "POPT", "LSVG", "SVMP": Finish,
// EndQuietly or NotTaken.
WordOutcome wholeSetFirstGroup(WholeSetCall& call);
// The cross- and time-section words: EndQuietly (the section was entered or
// ran the set itself), ReturnToPlanView (the user left the section), or
// NotTaken (not a section word, or the set is to be evaluated in the section
// mode now established).
WordOutcome sectionWords(WholeSetCall& call);
// Back to the plan view: EndQuietly for "PLAN", "TSCT", "XSCT", else NotTaken.
WordOutcome planReset(WholeSetCall& call);
// Soundings, hodographs, exports, trajectories, file, level and hour steps,
// "HOUR": Finish, EndWithReset, RestartSectionWords or NotTaken.
WordOutcome wholeSetSecondGroup(WholeSetCall& call);

}  // namespace kest
