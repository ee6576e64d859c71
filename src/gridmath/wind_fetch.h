// Fetching the wind components onto the grid stack, with the fallback of
// the surface wind to the 2 m, 10 m and boundary-layer winds.
//
// The field request lies above this folder: it reaches it through the
// GridFieldFetch interface below, which app/ binds to the program's field
// request at start-up and tests may replace.
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

// The field request as the grid arithmetic sees it.
class GridFieldFetch {
  public:
    virtual ~GridFieldFetch() = default;
    // The field of code at the current level and hour into the first NX*NY
    // values of grids (the values after them are the request's work space);
    // status 0 when delivered, else the request's status (301 not found).
    virtual void fetch(Word code, std::span<float> grids, int32_t nx, int32_t ny, int32_t& status) = 0;
    // The level of the field selection.
    virtual Word currentLevel() = 0;
    virtual void setCurrentLevel(Word level) = 0;
};

// The bound field request; one that finds nothing until app/ binds the
// program's.
GridFieldFetch& gridFieldFetch();
void bindGridFieldFetch(GridFieldFetch& fetch);

// Pushes "UGRD" and "VGRD" of the current level into slots count+1 and
// count+2 (labelled "UGRD", "VGRD") and raises count by 2; status 0. The
// pair counts only when both components are found. At " SFC" a missing
// pair is looked for at "  2M", " 10M" and "B015" in turn, each failure
// logged ("WIND: SFC WIND ERROR...", "WIND: 2M WIND ERROR...", "WIND: 10M
// WIND ERROR...", "NO WINDS FOUND..."), status 1 when none has it. At any
// other level a missing pair gives the request's status (301). The level
// of the field selection is the same afterwards; a failed fetch leaves the
// count and labels. Status 11 when the two slots lie beyond the stack or
// the labels.
void WIND(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, std::span<Word> labels,
          int32_t& status);

}  // namespace kest
