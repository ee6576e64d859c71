// The table of every text the program says that may report a problem (a
// message box of the error or warning kind, a text of the message file, a
// text written on the message rows through the error seam), each marked an
// error or a notice. A command set that says an error has not done what it
// was asked and fails; a notice tells the user something (a table looked up
// further, a map drawn without its outlines, default settings taken) while
// the work goes on, and fails nothing. set_outcome.cpp decides a set's status
// from this table.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/said.h"

namespace kest::command {

enum class SaidKind { Error, Notice };

struct SaidTextEntry {
    // The text as said; a part that changes (a name, a number) is written
    // as "*". Blanks and line breaks count as one blank; leading and
    // trailing blanks do not count.
    std::string_view text;
    SaidKind kind;
};

// The table, in the order it is searched: the first entry that matches a
// text decides its kind.
const std::vector<SaidTextEntry>& saidTextTable();

// The entry that matches the text, or none.
const SaidTextEntry* saidTextEntry(std::string_view text);

// The kind of a text said: the table's, or for a text the table does not
// hold, the kind its sayer gave it.
SaidKind kindOfSaid(const core::SaidText& said);

// Whether a said text matches an entry's text.
bool saidTextMatches(std::string_view entry, std::string_view text);

// The first error said from the count on (its text), or none when only
// notices (or nothing) were said.
std::optional<std::string> firstErrorSaidAfter(int count);

// The table as the kinds of texts said, told apart as they are said (the
// program binds it with core::bindSaidKinds at start-up).
const core::SaidKinds& saidKindsOfTheTable();

}  // namespace kest::command
