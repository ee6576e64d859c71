// The single door for fields: a parameter code at the current level or layer
// and forecast hour or hour pair (FieldSelection) gives an unpacked grid, or a
// failure status and its message.
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

// Fetches the field of code into the first NX*NY values of slots; the values
// after it are work space for layer and hour combinations and derivations
// (as many slots as the caller can spare). status: 0 delivered, 301 the field
// cannot be had (the not-found message is shown).
void GRDGET(Word code, std::span<float> slots, int32_t nx, int32_t ny, int32_t& status);

}  // namespace kest
