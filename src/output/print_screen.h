// Printing the screen (the word "PRNT").
#pragma once

namespace kest {

// Saves the graphics area and prints it. Printing is not part of the
// program yet: the request is logged.
void PRINTSCREEN();

}  // namespace kest
