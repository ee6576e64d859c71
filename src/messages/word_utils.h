// Command bar replies and word utilities: waiting for a reply typed into the
// command bar, blanking word arrays (CLRCMD, line_layout.h), the base-36
// digit values of a word's characters, splitting a macro-style word, and the
// editing keys of a typed field.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/word.h"

namespace kest {

// Waits until GO is pressed in the command bar and returns the edit field
// (80 characters); STOP and "Command History" clear the field and the wait
// goes on. Where nobody can answer the reply is blank at once. Status 0.
std::string GETCOMMAND(int& status);

namespace messages {
// The same wait: the edit field when GO is pressed, nullopt at once where
// nobody can answer (so that a caller can tell no answer from a blank one).
std::optional<std::string> commandReply();
// Base-36 digit value of a character: "0".."9" 0..9, "A".."Z" 10..35, any
// other character 9999.
int digitValue(char c);
}  // namespace messages
void CCHSUB(Word word, std::array<char, 4>& chars, std::array<int, 4>& values);
// The same for a word held in a 32-bit integer (first character lowest).
void ICHSUB(int32_t word, std::array<char, 4>& chars, std::array<int, 4>& values);

// Splits the word at the first "." or ":" among its characters 2 to 4: the
// suffix is that character (left unchanged when there is none) and the name
// is the word blanked from there on.
void CMDCHR(Word word, char& suffix, Word& name);

// Applies one editing key ("LA", "RA", "BS", "DE", "F6", "IN") to a typed
// field of `length` characters. Status '0', '1' at the first column, '2' at
// the end of the field, '3' not an editing key.
struct FieldCursor {
    int fieldMode = 0;     // 2: a right-justified field
    int cursorColumn = 1;  // 1-based column in the field
    int editPosition = 1;
    int screenColumn = 1;
    bool insert = false;
};
char CSRCNTRL(FieldCursor& cursor, const std::string& keyCode, std::string& field, int length);

}  // namespace kest
