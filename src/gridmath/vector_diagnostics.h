// Vector fields that describe the structure of a flow or of a scalar field:
// the trough and ridge axis vectors of a field, the deformation axis vector,
// the total deformation, absolute vorticity and a neighbour alignment
// measure. The Q-vector and the frontogenesis vector are in q_vectors.h.
//
// These routines write 1e37 for a missing result; an input above 1e29 (the
// grid missing value 9.9E31 included) counts as missing, and so does every
// output point whose stencil touches one. The border rows and columns,
// where the stencil does not fit, are missing too. x2 and y2 are the
// doubled grid intervals of CALGRIDINT (metres).
#pragma once
#include <cstdint>

namespace kest {

// Missing result of the vector diagnostics.
inline constexpr float kVectorMissing = 1.0e37f;

// Axis vector field (x, y) of field: its length is the strength of the
// trough or ridge (second differences over the doubled intervals, x 1e10),
// its direction half the angle of the difference pair, reversed where the
// curvature says so.
void TROFRIDGEVECTOR(float* outX, float* outY, const float* x2, const float* y2, int32_t nx, int32_t ny,
                     const float* field);

// Deformation axis vector of (u, v): length the total deformation
// sqrt(STDF^2 + SHDF^2), along the axis of dilatation.
void G2G10(const float* u, const float* v, float* outY, const float* x2, const float* y2, int32_t nx,
           int32_t ny, float* outX);

// Total deformation sqrt(STDF^2 + SHDF^2) of (u, v). Missing points hold 1e32
// (the routine's missing value 1e37 after its final scaling by 1e-5, which
// every point takes), and the flag grid receives 1e37 there.
void G2G9(const float* u, const float* v, float* flag, const float* x2, const float* y2, int32_t nx,
          int32_t ny, float* out);

// Absolute vorticity: relative vorticity from centred differences over the
// single intervals xInterval, yInterval, plus the added field.
void G2G1(const float* u, const float* v, const float* added, const float* xInterval, const float* yInterval,
          int32_t nx, int32_t ny, float* out);

// The neighbour alignment G2G17 of a vector is in neighbour_alignment.h.

}  // namespace kest
