// The level, layer and forecast-hour steps shared by the operator words
// inside a set and the same words alone as a whole set.
#pragma once
#include "core/word.h"

namespace kest::command {

// The step of a level or hour word: its fourth character read as a whole
// number (1 for "FH+1"); 0 when it is not a digit.
int stepDigit(Word w);

// "LV+n", "LV-n", "LS+n", "LS-n": the level steps by n ("LS" first returns to
// the level at which the last word walk began); the plan-view copy follows.
void stepLevel(Word w);
// "LY+n", "LY-n": the layer from n levels below to n levels above the
// current level, which stays.
void stepLayer(Word w);
// "LVL0": back to the level at which the last word walk began.
void returnToStartLevel();
// "FH+n", "FH-n": the forecast hour steps by n, the plan-view copy follows
// and the level and hour lists are written again.
void stepHour(Word w);
// The value an "HOUR" grid is filled with: the forecast hour, 0.002 more in
// the first hour pass and 0.002 less in the last hour pass (both in a single
// pass), so that the contouring never sees a flat field.
float hourGridValue();

}  // namespace kest::command
