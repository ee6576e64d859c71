// "FRNT": the surface analysis of the frontal-position bulletin chosen for
// the open grid file, drawn over the plan view: cold, warm, stationary and
// occluded fronts with their pips, troughs as heavy lines, and highs and
// lows with their central pressures. All reports go to the log.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace kest {

// Only the status is used: the status of positioning the settings file, then 0.
void PLOTFRONT(std::span<float> gridStack, int32_t nx, int32_t ny, std::string& text, int32_t& status);

}  // namespace kest
