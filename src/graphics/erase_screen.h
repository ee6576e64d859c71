// Clearing the message area before a listing fills it, and clearing the
// picture.
#pragma once

namespace kest {

// Clears the message rows. (Page recording and the label store, which this
// also resets, are not part of the program yet.)
void ERSCRN();

// Clears the picture: an armed colour override is taken into the plot colour
// first (SETCOLR), then the whole current drawing window is filled with the
// window background colour.
void CLRSCRN();

}  // namespace kest
