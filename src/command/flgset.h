// FLGSET: one word of a command set evaluated as a setting word. The
// evaluator walks a set from its last word to its first, so a setting word's
// arguments stand to its right and are met first: many words are recognised
// by looking at their left neighbours, and the call reports how many of those
// belong to the word (the caller skips them). Defined with the other setting
// words in setting_words.cpp and setting_words_style.cpp.
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

// Evaluates word `index` (1-based) of the set `words` (one delimiter after
// each word in `delims`) as a setting word. gridStack holds gridCount grids of
// nx * ny values (slot k from element (k-1)*nx*ny on); only "CINT" reads it
// (and uses the slot above the top as work space).
//
// consumed: how many words to the left of the current one belong to it (0, 1
// or 2). status:
//   0    not a setting word (the caller tries its next word class);
//   1000 handled: skip `consumed` words and go on to the left (with an empty
//        stack and no word left, the set is done);
//   999  the set is complete: end it without drawing;
//   900  the set is abandoned: end it as failed.
// With 999 or 1000 the working level and hour are written back to the field
// selection (outside section modes) and to the plan-view copies.
void FLGSET(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t gridCount, std::span<Word> words,
            std::span<char> delims, int32_t index, int32_t& consumed, int32_t& status);

}  // namespace kest
