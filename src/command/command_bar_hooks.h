// Stand-in for reading an answer from the command bar, which the command
// processor will provide (GETCOMMAND: waits until the user presses GO and
// returns the typed text). Until it is wired the answer is taken from
// globals().planview.placeholderCalls.commandBarAnswers, and is empty when
// that list is empty, as it is when nobody can answer.
#pragma once
#include <string>

namespace kest {

std::string askCommandBar(int& status);

}  // namespace kest
