// Keyboard input: one keystroke as a two-character key code. Where nobody
// can press a key the platform answers Enter at once (platform/user_input.h).
#pragma once
#include <string>

namespace kest {

// One raw read: first character, and for an extended key (first 0 or 224)
// its scan code as the second.
void INKEY32(int& first, int& second);

// The key code of the next keystroke with a code: an ordinary character and
// a blank (upper-cased unless mode is 1), or the code of a key of its own
// ("RE" Enter, "BS", "TB", "4F" Escape and F4, "1F".."0F", "UA", "LA", ...).
// Extended keys without a code beep and the next key is read.
std::string GETCHAR(int mode);

// One keystroke without echo: code 0..255, and extended 1 for a function or
// cursor key (whose keyboard code comes as 0 or 224 and a second code, the
// one returned), 0 for an ordinary character.
void DIRIKEYS(int& code, int& extended);

}  // namespace kest
