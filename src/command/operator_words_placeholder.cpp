// Placeholder until the operator words land: every word goes on to the field
// requests as a parameter code.
#include "command/operator_words.h"

namespace kest {

WordOutcome evaluateOperatorWord(OperatorWordCall&) { return WordOutcome::NotTaken; }

}  // namespace kest
