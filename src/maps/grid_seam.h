// The seam of a latitude/longitude grid that goes once round the globe: the
// place where its last column meets its first. A plan area across the seam
// would be cut there; instead the grid is read turned, its columns counted
// from another longitude, so that the area lies whole inside it.
//
// Column v of the turned grid is column ((v - 1 + turn) mod period) + 1 of the
// file (period: the columns to the circle), and lies turn grid lengths farther
// east. The latitude/longitude kernels (W3FBB4, W3FBB5) and the field reader
// apply the same turn, so every grid coordinate, every map-constant field and
// every field retrieved agree with one another; the rest of the program sees
// a grid whose first column lies elsewhere. Every other grid is never turned.
#pragma once
#include <cstdint>

namespace kest::maps {

// The columns to the circle of the open grid when it is a latitude/longitude
// grid (not a WAFS one) whose columns close round the globe: the column after
// the last is the first, or the last repeats the first. 0 for every other
// grid.
int32_t columnsRoundTheGlobe();

// 1 when the open grid closes round the globe without repeating its first
// column (its columns are as many as the circle holds): the column after its
// last is then its first once more, and a window may hold it, so that the
// strip between the last column and the first is drawn. 0 for every other
// grid.
int32_t closingColumns();

// Chooses the turn for a plan window centred on column xCentre of the
// unturned grid (absolute, fractional) that reaches halfWidth columns either
// side: none when the open grid does not close round the globe or the window
// lies inside its columns; otherwise the turn that brings the centre to the
// middle of the grid.
void turnSeamFor(float xCentre, float halfWidth);

// Chooses the turn for a cross section between columns x1 and x2 of the
// unturned grid: none when the shorter way round between them stays inside
// the grid's columns (the section is drawn as before); otherwise the turn
// that brings the middle of the shorter way to the middle of the grid.
void turnSeamForSection(float x1, float x2);

// Sets the turn in columns of the full grid (0: not turned) on a grid that
// closes round the globe; on any other grid the turn is 0.
void setSeamTurn(int32_t columns);

// The absolute (fractional) column of the file that a column of the grid as
// read now stands for, and back; both are the column itself on a grid that is
// not turned (but the column after the last is the first, see
// closingColumns). The field reader picks its columns with the first; grid point
// numbers as the user types and reads them are the file's.
float fileColumnOf(float column);
float readColumnOf(float fileColumn);

}  // namespace kest::maps
