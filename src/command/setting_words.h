// Setting words: the words of a command set that change state instead of
// pushing a grid — the level, layer, forecast hour and hour pair of the next
// field request with their modes, the contour interval and limits, label
// formats, line and vector styles, colours, thinning, panel choice.
//
// FLGSET (command/flgset.h) evaluates one word of a set; this header adds the
// resets of the settings that hold for one set or one command line.
#pragma once
#include "command/flgset.h"

namespace kest {

namespace command {
// Returns the settings that hold for one command set to their defaults: the
// level and hour modes, the contour interval (kept when keepContourInterval),
// the plot limits, the line-type override, the plus-sign option and the label
// format code. The evaluator calls it at the start of a set and after every
// set it draws or abandons.
void resetPerSetSettings(bool keepContourInterval);

// Returns the display choices that hold for one command line to their
// defaults: the label format code, the contour display mode (own tracer) and
// scheme ("NULL"), and the virtual-temperature correction.
void resetSettingsForNewLine();
}  // namespace command

}  // namespace kest
