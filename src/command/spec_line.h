// The specification line of the status bar: the captions of message 20 with
// the current level, layer, forecast hour, hour pair and model, the valid
// date, the display-mode and resolution letters and the grid file's name.
#pragma once

namespace kest {

// Builds the line into CommandState::SpecificationLine (100 characters) and,
// unless StatusLineHold is set, shows it in the status bar.
void WTSPECLN();

}  // namespace kest
