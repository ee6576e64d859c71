// Graphics area, user units and text metrics of the current window layout.
#pragma once

namespace kest {

// Sets the graphics area and text metrics of the current window before a
// command line runs. The message rows are kept as text until the panels
// draw them, so there is nothing to set yet.
void SETGRAPHICSPARMS();

}  // namespace kest
