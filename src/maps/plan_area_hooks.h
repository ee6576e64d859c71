// Routines the plan area calls that belong to other parts of the program and
// are not written yet. Each is a no-op here under its own name; when the
// owner writes the real routine it deletes the matching no-op from
// plan_area_hooks.cpp (a second definition fails the link, so none is left
// behind by accident).
//
//   CLRSCRN  clears the picture (output/erase_screen.cpp)
//
// planAreaReadNumbers stands in for the command processor's IN2RL (numbers
// and degree texts from a typed line); it reads the same forms and should
// become a call of IN2RL once that exists.
#pragma once
#include <string>

namespace kest {

void CLRSCRN();

// Reads n numbers from text: plain numbers, or degree texts with hemisphere
// letters (one latitude, one longitude and, for n = 3, one plain number, in
// any order). Returns false when the text does not give exactly that.
bool planAreaReadNumbers(const std::string& text, int n, float* values);

}  // namespace kest
