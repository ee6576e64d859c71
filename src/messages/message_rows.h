// The message area: text rows at the top of the current window or panel,
// and the timed waits shown there. Every subsystem reports to the user
// through these routines. The character-cell routines of the older screen
// layer keep their interfaces and draw nothing.
#pragma once
#include <string>
#include <string_view>

#include "messages/waits.h"

namespace kest {

// Draws the first min(78, trimmed length) characters of text on row max(row, 1).
void WTQAVLN(int row, std::string_view text);
// Sets the next message row to n + 1 (0 starts again at row 1).
void BLQAVLN(int n);
namespace messages {
// Empties the message area: no rows are shown and the next message goes to
// row 1.
void clearMessageArea();
// Writes the command prompt on row 1. A message on row 1 moves first to the
// row after the last row written: a message of the command just run (an
// error, a missing field or file) stays in view with the prompt until the
// next command empties the message area.
void writePromptRow(std::string_view text);
// The one seam for a text on the message rows that may report a problem.
// Writes an error on row (as WTQAVLN): what was asked was not done. The
// command set that says it fails (unless the table of texts said holds it
// as a notice).
void sayError(int row, std::string_view text);
// The same as WTQAVMSG writes it: the text, a blank and the value on row
// row + 1, then the mode's wait.
void sayError(std::string_view text, std::string_view value, int row, int mode);
// Writes a notice on row (as WTQAVLN): something the user should know that
// did not keep what was asked from being done.
void sayNotice(int row, std::string_view text);
}  // namespace messages
// Draws text, a blank and the value on row row + 1 (row -1 draws on row 1),
// then acts by mode: 0 none, 1 and 5 a three-second wait, 2 a prompt
// (message 251) on row 1 and a key, 3 a key, 4 a prompt (message 119)
// appended when it fits, then a key (a three-second wait when it does not).
void WTQAVMSG(std::string_view text, std::string_view value, int row, int mode);
// The row primitive: clears the row's band (row argument 2 clears rows 1
// and 2 together) and draws the text on row max(row, 1).
void GRFTXT(int row, int a, int b, std::string_view text);

// Character-cell layer: nothing is drawn.
void CWRITE(std::string_view text, int colour, int& status);
void LOCATE(int row, int column);
void POSLIN(int& row, int& column);
void WRTSTR(std::string_view text, int a, int b, int c);
void CHRWRT(int a, int b, int c, int d, int e);
void CLRMSG(int row);

}  // namespace kest
