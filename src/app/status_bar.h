// The status bar of the main window and the keystroke input of the messages
// that wait for a key.
#pragma once

namespace kest {

// The empty specification line (shown padded to 92 characters).
inline constexpr const char* kEmptySpecificationLine =
    " LEVEL=****  LAYER=****/****  FHR=***  FHRS=***/***  MODEL=****";

// Puts the specification line (100 characters) into status-bar field 1; a
// line that was never written, or whose 100th character is not a blank,
// gives the empty template instead.
void WRITESTATUSBAR();

// One keystroke without echo: code 0..255, and extended 1 for a function or
// cursor key (whose keyboard code comes as 0 or 224 and a second code, the
// one returned), 0 for an ordinary character.
void DIRIKEYS(int& code, int& extended);

}  // namespace kest
