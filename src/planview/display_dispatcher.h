// The plan-view display dispatcher: draws one grid as a scalar picture (a
// plan view of the top grid of the stack, or a section picture), choosing
// between a new picture and an overlay, restoring the map background,
// selecting the plot colour and handing the grid to the contouring and the
// value plot. Also the section hole filler and the contour-interval prompt.
#pragma once
#include "core/word.h"

namespace kest {

// grid: nx x ny values, first index fastest; cint the interval asked for
// (0 selects ContourInterval of PlotState); style and extrema the display
// style and extrema words of the command set; mode 'M' plan view, 'X' section
// picture. For a section picture the holes of the caller's grid may be
// filled in place. The second interval and `unused` are not read.
void DOQCON(float* grid, int nx, int ny, float cint, float secondInterval, Word style, Word extrema,
            int unused, char mode);

// Fills the missing values of a section grid (nx points along the section by
// ny levels) in place: first up and down each column between valid levels,
// in ln p for levels whose code is a pressure and by level number otherwise,
// then along each row between valid columns. Gaps outside the valid range of
// a column or row stay missing.
void VFILL(float* grid, int nx, int ny);

// Asks on the message line for a new contour interval until the answer reads
// as a number (an empty answer keeps the interval); status is set to 0.
void SETQCV(int& status);

}  // namespace kest
