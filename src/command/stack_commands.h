// Grid-stack commands of a command set: listings, zero grids, statistics,
// smoothing, maxima and minima, functions, copies, swaps and combinations.
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

// Evaluates word on the stack of count grids (count in and out). status:
//   1000 done; 998 a listing was shown (the set ends without drawing);
//   1900 too few grids or no data (the set fails); 0 not a stack command.
// A word whose result or work grid would lie beyond the stack does nothing
// and returns 1000 with count raised to that slot, so that the caller
// reports the full stack.
void GCMDS(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t& count, Word word, int32_t& status);

}  // namespace kest
