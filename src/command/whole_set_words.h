// The words acting on the whole set when they stand first in it, in the
// evaluator's word table.
#pragma once

namespace kest::command {

void registerWholeSetWords();

}  // namespace kest::command
