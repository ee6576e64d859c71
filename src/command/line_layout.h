// The fixed layout of command text: 15 pairs of a four-character word and a
// one-character delimiter, then word 16 (columns 76-79). Typed text is turned
// into it by CHSTRP, which right-justifies each word in its cell.
#pragma once
#include <string>
#include <string_view>

#include "language/command_types.h"

namespace kest {

namespace command {
// Reads a line text into words and delimiters (word k: columns 5k-4..5k-1,
// delimiter k: column 5k; word 16: columns 76-79, its delimiter blank).
CommandLineWords readLineLayout(std::string_view text);
// The 79-character text form of a line (word 16's delimiter is not carried).
std::string lineLayoutText(const CommandLineWords& line);
}  // namespace command

// Reformats free typing into right-justified words (in place; n is 16).
void CHSTRP(CommandLineWords& line);

// Blanks the first n words and delimiters.
void CLRCMD(Word* words, char* delims, int n);

namespace command {
// True for the words that end the program when typed ("X", "E", "END",
// "EXIT", "S", "Q", "QUIT", "STOP", the one-letter words either way justified).
bool isExitWord(Word w);
}  // namespace command

}  // namespace kest
