// The dynamic diagnostics of the command language: potential vorticity
// (Ertel at a level, and of a pressure or isentropic layer with its
// advection), frontogenesis of potential temperature (the scalar and
// rotational functions of Keyser, Reeder and Reed 1988 and Petterssen's),
// front speed and frontal waves, the Jacobian, and the two-hour winds
// (inertial-advective and isallobaric).
//
// Each routine works on the grid stack (slots of NX*NY values from 1, first
// index fastest, the second index running north) and fetches the other
// fields it needs at the current level and forecast hour. A field it cannot
// have ends it with the field request's not-found line and status 301; the
// routines whose results the evaluator counts whatever the status then hold
// 9.9E31 in their result slots. Derivatives divide by the grid distance
// "DMAP" in x and by the row interval (else "DMAP") in y.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

// Ertel potential vorticity of the current pressure level into slot, 1e4 x PV
// (K m2 kg-1 s-1: 1 PVU is 0.01). status 0; 1 "CURRLEV.DSP" unreadable; 2
// fewer than 5 pressure levels or the current level not among them; 301 a
// field not found. Any failure leaves 9.9E31 in the slot.
void CALCERPV(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t slot, int32_t& status);

// Potential vorticity of the pressure layer between the two layer levels
// ("PVTA", "PVTE", "PVTS": of theta, theta-e, saturated theta-e), 1e4 x PV,
// or its advection by the layer-mean wind ("PVAA", "PVEA", "PVSA"), into
// slot. status as CALCERPV (slot 9.9E31 on failure).
void CALCPV(std::span<float> gridStack, int32_t slot, int32_t nx, int32_t ny, Word word, int32_t& status);

// The same for the layer between two isentropic levels ("IPVO", "IPVA").
void CALCIPV(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t slot, Word layer1, Word layer2,
             Word word, int32_t& status);

// The frontogenesis functions of theta at the current level from the wind
// pair u (slot first) and v (slot second), into out (which may be u): mode 1
// 1e9 x the sum of the terms, 2 the deformation term, 3 the tilting term, 4
// the divergence term (scalar) or the vorticity term (rotational). Modes 1
// and 3 fetch the vertical velocity and the temperature. status 0; 1 the
// level list unreadable; 2 fewer than 5 levels or the current level not
// among them; 301 a field not found.
void CALCESCALARFRNTG(const float* u, const float* v, float* out, int32_t nx, int32_t ny, int32_t mode,
                      int32_t& status);
void CALCROTFRNTG(const float* u, const float* v, float* out, int32_t nx, int32_t ny, int32_t mode,
                  int32_t& status);
// Petterssen frontogenesis of theta at the current level by the wind pair,
// into out (which may be u): (|Def| cos 2 beta - div) |grad theta| x 1.08e10,
// beta the angle between the isentropes and the axis of dilatation. work
// holds kFrontogenesisWorkGrids grids (the stack's slots above the pair);
// status 11 when it is shorter.
inline constexpr size_t kFrontogenesisWorkGrids = 8;
void CALCFRTG(const float* u, const float* v, float* out, std::span<float> work, int32_t nx, int32_t ny,
              int32_t& status);

// Front speed (two grids, slots c and c + 1) and frontal waves (slot c) of the
// equivalent potential temperature of the current level.
void FRNTSPEED(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t c, int32_t& status);
void FRNTWAVE(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t c, int32_t& status);

// Jacobian d(A)/dx d(B)/dy - d(A)/dy d(B)/dx of slots count - 1 (A) and count
// (B), into slot count - 1; count goes down by one.
void CALCJCBN(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t& count);
// The inertial-advective wind over the hour pair into slots c and c + 1;
// count = c + 1. The forecast hour is left as it was.
void CALCINAD(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t& count, int32_t& status);
// The isallobaric wind (1/f) k x dVg/dt over the hour pair into slots c and
// c + 1; count = c + 1. The forecast hour is left as it was.
void CALCISAL(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t& count, int32_t& status);

}  // namespace kest

namespace kest::dynamics {

// The layer codes of the isobaric potential-vorticity words: both read as
// pressures (" 850", "1000").
bool isPressureLayer(Word level1, Word level2);

}  // namespace kest::dynamics
