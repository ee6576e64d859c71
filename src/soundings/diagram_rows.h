// The pixel row of a pressure in the sounding diagram.
#pragma once

namespace kest {

// Pixel row of pressure p (Pa) in the sounding diagram: the bottom edge of
// DiagramFrame + 150 - 0.009375 p, truncated to a whole number.
float VERT_COORDS(float p);

}  // namespace kest
