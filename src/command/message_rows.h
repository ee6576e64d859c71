// The message area: text rows at the top of the current window or panel,
// and the timed waits shown there. Every subsystem reports to the user
// through these routines.
#pragma once
#include <string>
#include <string_view>

namespace kest {

// Draws the first min(78, trimmed length) characters of text on row max(row, 1).
void WTQAVLN(int row, std::string_view text);
// Sets the next message row to n + 1 (0 starts again at row 1).
void BLQAVLN(int n);
// Draws text, a blank and the value on row row + 1, then acts by mode
// (0 none, 1 a three-second wait, further modes as the message rows define).
void WTQAVMSG(std::string_view text, std::string_view value, int row, int mode);
// Waits |n| seconds; positive n counts down on message row 1.
void TWAIT(int seconds);

}  // namespace kest
