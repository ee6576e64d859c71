// Operator words of a command set that the evaluator carries out itself after
// the setting and stack words declined them: level, hour and file steps,
// diagnostics, winds and kinematics, section-relative winds and map-constant
// fields. Whatever none of them takes is a parameter code.
#pragma once
#include "command/word_classes.h"

namespace kest {

// NotTaken hands the word on to the field requests.
WordOutcome evaluateOperatorWord(OperatorWordCall& call);

}  // namespace kest
