// The soundings folder's words in the evaluator's word table.
#pragma once

namespace kest::soundings {

void registerWords();

}  // namespace kest::soundings
