// Streamlines of a wind pair: STRMLN seeds lines over the grid and traces
// each forward and backward through the bilinearly interpolated direction in
// fixed steps; a line stops at the grid edge, at missing data, when it
// stalls, or near another line. Small arrowheads are set along the lines at
// a fixed spacing. The six settings come from "USER\STREAMLN.DAT".
#pragma once
#include <cstdint>
#include <vector>

#include "planview/state.h"

namespace kest {

// Draws the streamlines of u, v (nx x ny, first index fastest) in the current
// colour. Rewrites both grids (missing points -9999, every other vector
// scaled to the step length); the caller keeps its own copy.
void STRMLN(float* u, float* v, int nx, int ny);

// The position has entered a new cell: stops the line (with an arrowhead)
// at the grid edge or a cell with a missing corner, otherwise sets an
// arrowhead when the last cell allows one and records the position.
void GSTCHK(float* u, float* v, std::vector<uint8_t>& seedFlags, std::vector<uint8_t>& arrowFlags, int nx,
            int ny, bool& stop);

// One arrowhead at (x, y) pointing along the grid vector at corner (i, j);
// nothing for a step vector of (0, 0). Sets the arrow flag of (i, j). The
// shifts turn the position into the coordinates CTRANS takes.
void GSTARR(int i, int j, float x, float y, float stepU, float stepV, std::vector<uint8_t>& arrowFlags,
            const float* u, const float* v, int nx, int ny, float xShift, float yShift);

// Stops the line when the position lies within the line separation of a
// recorded point (the current line's last few excepted); otherwise records
// the position in the ring and makes its cell the current one.
void GSTLST(std::vector<uint8_t>& seedFlags, int nx, int ny, bool& stop);

namespace planview {

// Reads the six settings of "USER\STREAMLN.DAT" into the work area: a line
// that does not read as a number, or a line the file lacks, keeps that
// setting's default (logged). False when the file cannot be opened (the
// defaults stay, and the log and a message box say so).
bool readStreamlineSettings(StreamlineWorkArea& w);

}  // namespace planview
}  // namespace kest
