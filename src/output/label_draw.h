// The one place where the label routines put a text line on the window: a
// text row of the current window, its band cleared first. Until the pen layer
// takes it over, the lines are recorded in outputState().labelDrawing.
#pragma once
#include <string_view>

namespace kest {

void drawLabelText(int row, std::string_view text);

}  // namespace kest
