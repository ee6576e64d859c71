// Fetching the wind components onto the grid stack, with the fallback of
// the surface wind to the 2 m, 10 m and boundary-layer winds.
//
// The field request lies above this folder: it is reached through the
// GridFieldSource interface (gridmath/field_source.h).
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

// Pushes "UGRD" and "VGRD" of the current level into slots count+1 and
// count+2 (labelled "UGRD", "VGRD") and raises count by 2; status 0. The
// pair counts only when both components are found. At " SFC" a missing
// pair is looked for at "  2M", " 10M" and "B015" in turn, each failure
// logged ("WIND: SFC WIND ERROR...", "WIND: 2M WIND ERROR...", "WIND: 10M
// WIND ERROR...", "NO WINDS FOUND..."), status 1 when none has it. At any
// other level a missing pair gives the request's status (301). The level
// of the field selection is the same afterwards; a failed fetch leaves the
// count and labels. Status 11 when the two slots lie beyond the stack or
// the labels. A status other than 0 on entry is handed to each request as
// its entry status (the request's mark for a quiet request, that neither
// says nor logs a field it does not find: a section's missing level).
void WIND(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, std::span<Word> labels,
          int32_t& status);

}  // namespace kest
