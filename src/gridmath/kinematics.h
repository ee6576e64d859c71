// Kinematics on the grid and on the grid stack: the gradient of a scalar,
// its advection by a vector, relative vorticity, divergence, the stretching
// and shearing deformation, and the geostrophic wind of a height field.
//
// The stack-level routines take the grid stack (slot k from 1, a vector in
// two consecutive slots, u then v), its labels where they write one, and
// the working grid count, which they update. They check that the stack has
// room for every slot they write (status 11 otherwise, nothing changed).
// Derivatives are those of finite_differences.h; a point that cannot be
// computed holds 9.9E31.
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

// Replaces the scalar on top (slot k = count) by its gradient vector
// (d/dx in slot k, d/dy in slot k + 1; slot k + 2 is work space): count =
// k + 1, status 0. An empty stack gives status 11. Labels are not changed.
void GRAD(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, const float* interval, int16_t i1,
          int16_t i2, int16_t j1, int16_t j2, int32_t& status);

// Advection -(V . grad s) of the scalar on top (slot e) by the vector below
// it (u slot e - 2, v slot e - 1), into slot e - 2 over the sub-rectangle
// (slot e + 1 is work space): count = e - 2, label "ADVT", status 0. Missing
// stays 9.9E31. Fewer than three grids: status 11, nothing changed.
void ADVECT(std::span<float> stack, std::span<Word> labels, int32_t nx, int32_t ny, const float* interval,
            int32_t& count, int16_t i1, int16_t i2, int16_t j1, int16_t j2, int32_t& status);

// One kinematic quantity of (u, v) into out over the sub-rectangle, chosen
// by the word: "DVRG" du/dx + dv/dy, "STDF" du/dx - dv/dy, "RVRT" dv/dx -
// du/dy, "SHDF" dv/dx + du/dy; any other word leaves out alone. With scale
// mode > 0 u is first replaced by scale x u, with mode < 0 by scale / u
// (GMLTDV); scale may be null with mode 0. A missing derivative gives
// 9.9E31.
void KNMTC(const float* scale, float* u, const float* v, float* out, const float* interval, int32_t nx,
           int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2, int16_t scaleMode, Word word);

// The quantity of the word ("RVRT", "DVRG", "SHDF", "STDF") of the vector on
// top (u slot e - 1, v slot e), over the whole grid, replaces the vector:
// the result in slot e - 1 (slot e + 1 is work space), count = e - 1,
// status 0. Fewer than two grids, or another word: status 11, nothing
// changed. Labels are not changed.
void KNMTCS(std::span<float> stack, int32_t nx, int32_t ny, const float* interval, int32_t& count, int16_t i1,
            int16_t i2, int16_t j1, int16_t j2, Word word, int32_t& status);

// Geostrophic wind of the height field on top (slot f = count): u_g =
// -(g/f) dZ/dy into slot f ("UGEO"), v_g = (g/f) dZ/dx into slot f + 1
// ("VGEO") over the sub-rectangle (slot f + 2, "DDX ", is work space), with
// g = core::kGravity and the Coriolis grid f; count = f + 1, status 0. Where |f| is
// below 1e-7 (within about 0.04 degrees of the equator, where a packed
// field stores a small residue instead of 0) or a derivative is missing,
// both components are 9.9E31. An empty stack: status 99, nothing changed.
void WGEOSX(std::span<float> stack, std::span<Word> labels, int32_t nx, int32_t ny, int32_t& count,
            const float* interval, const float* coriolis, int16_t i1, int16_t i2, int16_t j1, int16_t j2,
            int32_t& status);

// A Coriolis parameter below this in magnitude counts as 0 (s-1).
inline constexpr float kSmallestCoriolis = 1.0e-7f;

}  // namespace kest
