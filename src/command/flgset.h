// Setting words of a command set (levels, layers, hours and their modes,
// contour and style options, plan area, pages, lists, diagnostic settings).
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

// Evaluates words[index-1] as a setting word. gridStack, nx, ny and count
// describe the stack as it stands; consumed (out) is the number of words to
// the left of the current word that belong to it (0 to 2). status (out):
//   0    not a setting word
//   1000 handled (skip `consumed` words to the left)
//   999  the set is complete; nothing is drawn
//   900  the set is abandoned as failed
void FLGSET(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t count, std::span<Word> words,
            std::span<char> delims, int32_t index, int32_t& consumed, int32_t& status);

}  // namespace kest
