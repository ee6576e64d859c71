// The plan-view displays the command-set evaluator hands its result to: the
// scalar display dispatcher, the vector display, and the pen calls with which
// every set ends.
#pragma once
#include <cstdint>

#include "core/word.h"

namespace kest {

// Draws one scalar grid of nx x ny values: 'M' plan view over the map, 'X' a
// section picture. cint 0 takes the ContourInterval of the plot state; style
// and extrema are the display style and extrema words of the command set. A
// new picture or an overlay as OverlayColourIndex and PlotCount say. May
// change the grid's values.
void DOQCON(float* grid, int nx, int ny, float cint, float secondInterval, Word style, Word extrema,
            int unused, char mode);

// Draws the vector field (u, v; lat the latitude of every point) as arrows,
// barbs or streamlines; npts = nx * ny; v carries the hemisphere marks.
void VECTOR(float* u, float* v, float* lat, int nx, int ny, int npts, char mode, int& status);

// Pen call in plot units: ipen 3 moves, 2 draws.
void PLOT(float x, float y, int16_t ipen);
// Makes the plot colour code the current colour and line type.
void SETCOLR(int16_t icolr);
// Starts a new plot (a new drawing and a new page record).
void PLOTS();

}  // namespace kest
