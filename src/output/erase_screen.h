// Clearing the message area before a listing fills it.
#pragma once

namespace kest {

// Clears the message rows. (Page recording and the label store, which this
// also resets, are not part of the program yet.)
void ERSCRN();

}  // namespace kest
