// Names of macro files: "MACROS\" + macro word + ".CMD".
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/word.h"

namespace kest {

// The file name of the macro word: the word from its first to its last
// non-blank character between "MACROS\" and ".CMD" (at most 15 characters).
std::string CMDFNAM(Word word);

namespace command {
// The lines of a macro file as its commands read them: the byte-order mark
// an editor may write before the first line is no part of it, and a tab
// separates words as a blank does. False when the file cannot be read.
bool readMacroLines(const std::filesystem::path& file, std::vector<std::string>& lines);
}  // namespace command

}  // namespace kest
