// The station table: a four-character station identifier to its position.
#pragma once
#include <cstdint>

#include "core/word.h"

namespace kest {

// Looks the station up in the station table; latitude north-positive and
// longitude west-positive; status 0 when found.
void STLTLN(Word station, float& latitude, float& longitude, int32_t& status);

}  // namespace kest
