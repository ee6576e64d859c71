/*
 * Converts a pressure into the sounding diagram's pixel row, offset from the shared frame's bottom
 * edge.
 */
#include "soundings/diagram_rows.h"

#include <cmath>

#include "soundings/state.h"

namespace kest {

float VERT_COORDS(float p) {
    const double row = double(soundingsState().diagramFrame.bottom) + 150.0 - 0.009375 * p;
    return float(std::trunc(row));
}

}  // namespace kest
