// Routines of other folders that the command-set evaluator calls and that no
// folder declares yet. Until their parts are built, app/not_built.cpp answers
// for them.
//
//   XSCOUT     interpolation of a grid onto the section      (sections/)
//   XLFTCL     fills a section's rows from the left          (sections/)
//   XBTMRW     fills a section's columns from the level above (sections/)
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/word.h"

namespace kest {

// Interpolates the grid along the section path into column `column` (an hour
// of a time section), level `levelPass`, of the section array out.
void XSCOUT(const float* grid, int32_t nx, int32_t ny, int32_t column, int32_t levelPass, float* out);
void XLFTCL(float* values, int32_t columns, int32_t rows);
void XBTMRW(float* values, int32_t columns, int32_t rows);
}  // namespace kest
