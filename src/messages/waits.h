// Timed waits and the beep. Waits sleep; nobody watching means no time is
// spent (platform/waits.h).
#pragma once

namespace kest {

// Waits |n| seconds; for positive n a countdown with the current time is
// shown on message row 1 at every second.
void TWAIT(int n);
// Waits for n hundredths of a second.
void MSTWAIT(int n);
// Sounds a short tone.
void BEEP();

}  // namespace kest
