// Registers the section words in the evaluator's word table.
#pragma once

namespace kest::sections {

void registerWords();

}  // namespace kest::sections
