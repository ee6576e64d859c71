// The status of a command set, decided in one place from what the set said.
// A set fails when its status word says it did not do what it was asked, or
// when it said an error (a message box of the error kind, an error on the
// message rows). A set that fails says why on the message rows, and the
// run keeps it with its reason: a run with a failed set does not end well.
#pragma once
#include <string>
#include <string_view>

#include "language/command_types.h"

namespace kest::command {

// What had been said when a set started.
struct SetStart {
    int errors = 0;
    int messages = 0;
};
SetStart setStarts();

// The kinds of status word a set ends with.
enum class SetStatus {
    Done,    // it did what it was asked (whatever it said decides)
    Failed,  // its status word says it failed
};

// Decides the set's status from its status word and from what it said
// since start. A failed set that said no reason on the message rows says
// there that it failed; the set and its reason are kept. True when failed.
bool decideSet(const SetStart& start, std::string_view setText, SetStatus status, int statusWord = 0);

// A line or set refused before its words ran: the reason is said as an
// error on row 2 and kept with the line.
void refuseLine(std::string_view lineText, std::string_view reason, int row = 2);

// A set's words as typed ("HGHT 500 SMTH").
std::string setText(const CommandSet& set);

// The set as the user typed it in the line typed: the ordinal-th set of the
// line (from 0, first to last), when it holds the set's words; the set's
// words otherwise (a line recalled or changed by an alias).
std::string typedSetText(std::string_view typed, int ordinal, const CommandSet& set);

}  // namespace kest::command
