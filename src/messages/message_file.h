// The message file "DATA\MESSAGES.FTN": message N is line N, of which the
// first 77 characters are used. It is read on the first request and kept
// until message 999 is asked for.
#pragma once
#include <string>
#include <string_view>

namespace kest {

// The number of the last message the program says: a message file with
// fewer lines is cut short.
inline constexpr int kMessageCount = 333;

// Message n blank-padded (or cut) to length characters; 999 closes the file
// and gives blanks. A missing file or message gives blanks and a clear
// message on the rows and in the log. Message 0 is the empty message.
std::string GETMSG(int n, int length = 77);

// Shows message n with the appended text after it (from two columns after
// its last character, or from column 1 when it is blank) on message row
// max(row, 1) and in the log; beeps when beep is 1; with wait 1 the
// continuation prompt (message 24) goes on the row below. Nothing waits.
void WRTMSG(int row, int n, int colour, int beep, int wait, std::string_view appended, int appendedLength);

}  // namespace kest
