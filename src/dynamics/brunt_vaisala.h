// Static stability of a layer: the square of the Brunt-Vaisala frequency
// N^2 = g (theta_upper - theta_lower) / (dz theta_mean), the frequency N and
// the period 2 pi / N ("BVFS", "BVFQ", "BVFP").
#pragma once
#include <cstdint>
#include <span>

namespace kest {

// Mode 1 N^2 (s^-2), 2 N (s^-1), 3 the period (s) of the layer into slot k
// (1-based) of grids. The layer is the pair of LayerLevels in plan view, or
// section levels levelPass and levelPass + 1 in a section. Both levels are
// pressure-type (depth from the heights, else hypsometric from pressure and
// temperature), both isentropic ("I": pressures on the two surfaces) or both
// height levels ("H": 100 m, or 100 ft, per unit). 9.9E31 where the layer
// has no depth or no mean potential temperature, where N^2 <= 0 for N and
// the period, and everywhere for a layer of two kinds of levels (each of
// these logged). status: 0, or that of the last field that could not be had.
// CurrentLevelCode, LayerLevels and the modes are kept.
void CALCBVF(std::span<float> grids, int32_t nx, int32_t ny, int mode, int k, int levelPass, int32_t& status);

}  // namespace kest

namespace kest::dynamics {

// "BVFS", "BVFQ" and "BVFP" in the evaluator's word table.
void registerBruntVaisalaWords();

}  // namespace kest::dynamics
