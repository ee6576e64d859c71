// Sampling a plan grid into a section field, and the two fills that turn a
// finished section field into axis labels.
//
// A section field S holds C columns by R rows, column index fastest: cell
// (i, j) is S[i - 1 + C * (j - 1)]. Row 1 is the label row, row k + 1 holds
// level k. The P path points are centred in the columns: point p lies in
// column p + o with o = (C - P) / 2 (0 when negative). A value above 1.0E25
// counts as missing.
#pragma once
#include <cstdint>

namespace kest {

// Interpolates the grid at path points first..last into row k + 1 of S
// (point p into column p + o; columns beyond C and cells beyond the 1000 of
// a section field are left alone).
void XSCOUT(const float* grid, int32_t nx, int32_t ny, const float* pathX, const float* pathY, int32_t C,
            int32_t P, int32_t first, int32_t last, int32_t k, float* S);
// Bottom-row labels: S(1, 1) missing; every other column's row 1 takes the
// lowest level value of the column that is not missing (unchanged when the
// column has none); rows 2 to R are then all missing.
void XBTMRW(float* S, int32_t C, int32_t P, int32_t R);
// Left-column labels: for every level row the first value right of the
// first path point's column s moves into column s, and the rest of the row
// from there on is set missing. A row with nothing right of s ends with
// column s missing.
void XLFTCL(float* S, int32_t C, int32_t P, int32_t R);

namespace sections {

// The column offset o of P points centred in C columns.
int32_t columnOffset(int32_t C, int32_t P);

// The evaluator's sampling of one level pass: the grid into row level + 1
// of the section field `field`, along the whole path of a cross section, or
// at hour `hour`'s point of a time section.
void sampleLevelPass(const float* grid, int32_t nx, int32_t ny, int32_t hour, int32_t level, float* field);

}  // namespace sections
}  // namespace kest
