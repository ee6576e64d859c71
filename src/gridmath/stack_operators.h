// Operators on the grids at the top of the grid stack: copies and swaps of
// scalars and vectors, sums and differences, products and quotients, a
// scalar times a vector, dot and cross products, and one component of a
// vector.
//
// The stack is consecutive NX*NY grids (slot k begins at (k-1)*NX*NY); a
// vector is two consecutive slots, u below v. count is the number of grids
// on the stack (the evaluator's working count); the top slot is e = count,
// the top vector (e-1, e) and the second vector (e-3, e-2). Results
// overwrite the lowest consumed slots and the count is lowered; the slots
// above the new count keep what they held. labels holds the four-character
// label of each slot (label k at [k-1]).
//
// Every slot a routine touches is checked against the stack and the labels:
// status 11, with nothing changed, when the count is below what the routine
// needs or a slot lies beyond them; 0 when done. The top grid is the first
// operand: differences are top minus second, quotients top over second.
// Missing inputs (above 1e25) give 1e30, divisors within 1e-25 of zero are
// taken as +-1e-25 (the element-wise kernels).
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

// b = a, whole grids.
void SGRCPY(float* a, float* b, int32_t nx, int32_t ny);
// a and b exchanged.
void SGRSWP(float* a, float* b, int32_t nx, int32_t ny);
// (ub, vb) = (ua, va).
void VGRCPY(float* ua, float* va, float* ub, float* vb, int32_t nx, int32_t ny);
// (ua, va) and (ub, vb) exchanged.
void VGRSWP(float* ua, float* va, float* ub, float* vb, int32_t nx, int32_t ny);

// Slot e-1 = slot e + slot e-1 (sign >= 0) or slot e - slot e-1 (sign < 0);
// count e-1; label "SSUM". Logs the new count and the 20 slot labels.
void SSUMDF(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int16_t sign,
            std::span<Word> labels, int32_t& status);

// Top vector +- second vector into the second vector's slots; count e-2;
// labels "USUM", "VSUM".
void VSUMDF(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int16_t sign,
            std::span<Word> labels, int32_t& status);

// Slot e-1 = slot e * slot e-1 (sign >= 0) or slot e / slot e-1 (sign < 0);
// count e-1; label "SPDT".
void SMLTDV(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int16_t sign,
            std::span<Word> labels, int32_t& status);

// Component-wise product or quotient (top over second) of the two top
// vectors into the second vector's slots; count e-2; labels "UPDT", "VPDT".
void VMLTDV(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int16_t sign,
            std::span<Word> labels, int32_t& status);

// The vector (e-2, e-1) times the scalar in slot e; count e-1; labels
// "UFLX", "VFLX".
void SVMLDV(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, std::span<Word> labels,
            int32_t& status);

// Dot product ut*us + vt*vs of the two top vectors into slot e-3 over the
// sub-rectangle; count e-3. A point with an input above 1e20 gives 1e30.
void VDOTPR(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int16_t i1, int16_t i2,
            int16_t j1, int16_t j2, int32_t& status);

// Cross product vt*us - ut*vs, as VDOTPR.
void VCRSPR(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int16_t i1, int16_t i2,
            int16_t j1, int16_t j2, int32_t& status);

// The u (component 1) or v (any other) of the top vector becomes the top
// scalar; count e-1. Nothing happens when the count is below 2.
void UVCOMP(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int32_t component);

// out = the u (first NX*NY values) or v (second NX*NY values) of a vector.
void XCMPNT(std::span<const float> vector, float* out, int32_t nx, int32_t ny, int32_t& status);
void YCMPNT(std::span<const float> vector, float* out, int32_t nx, int32_t ny, int32_t& status);

}  // namespace kest
