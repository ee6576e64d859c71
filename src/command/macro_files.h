// Names of macro files: "MACROS\" + macro word + ".CMD".
#pragma once
#include <string>

#include "core/word.h"

namespace kest {

// The file name of the macro word: the word from its first to its last
// non-blank character between "MACROS\" and ".CMD" (at most 15 characters).
std::string CMDFNAM(Word word);

}  // namespace kest
