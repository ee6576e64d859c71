// The command history "CMDS.LST" (newest line first, 21 lines once used, with
// its work copy "CMDS.CPY" during an append) and the command journal
// "CMDS.OUT" (every command line that runs, as handed to the command
// processor; a line refused for its form is not journalled).
#pragma once
#include <optional>
#include <string>

#include "language/command_types.h"

namespace kest {

namespace command {
// At program start: a history of 22 blank lines and an empty journal.
void initCommandFiles();

// Appends the line (79-character layout) to the journal.
void journalCommandLine(const CommandLineWords& line);
}  // namespace command

// The history words: "CMDS" and "LCMD" list the history, "RPT" and a line
// number (1..9, A..L) recall that line into `line`, "CMD" and a number show
// it; any other line is appended. Status 1 when the line was handled here
// (listed or shown), else 0. Macro calls (delimiter 1 "." or ":") are not
// recorded.
int LSTCMD(CommandLineWords& line, int repeatCount);

namespace command {
// Line n (1 = newest) of the history, 79 characters; nullopt when the
// history cannot be read.
std::optional<std::string> historyLine(int n);
// Puts a typed line that was refused for its form (its length, sets after
// AREA that do not fit) at the head of the history as typed (up to 90
// characters), so that the Command History button brings it back whole to be
// mended.
void keepInHistory(const std::string& typed);
}  // namespace command

}  // namespace kest
