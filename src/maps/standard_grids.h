// Standard GRIB edition 1 grids by number, and the pole positions of the
// standard polar stereographic grids.
#pragma once
#include <array>
#include <cstdint>

namespace kest {

// Fills igds (grid-description words 1..n at igds[0..n-1]) with the
// description of predefined grid igrid; ierr 0 when the grid is known.
// Words 1 to 18 are cleared first (further words up to the last row count for
// the grids whose rows differ in length); words beyond the copied row keep
// their contents. An unknown number gives ierr 1 and words 1 to 18 zero.
void W3FI71(int32_t igrid, std::array<int32_t, 100>& igds, int32_t& ierr);
// Pole position of a standard polar stereographic grid; unknown numbers leave
// the outputs unchanged.
void GETPOLE(int16_t gridNumber, float& poleI, float& poleJ);
// Polar stereographic kernel driven by a grid description (word 1 must be 5):
// option 1 (or 0) grid to earth (west-positive longitudes out, 9999 for
// points off the grid), -1 earth to grid (east-positive longitudes in, 9999
// for points that cannot be projected); nret returns the number of valid
// points.
void GDSWIZ05(const std::array<int32_t, 100>& gds, int option, int npts, float* xpts, float* ypts, int& nret,
              float* rlat, float* rlon);

}  // namespace kest
