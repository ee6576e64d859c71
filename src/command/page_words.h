// The whole-set words of the plot output and the saved pages: "POPT" (the
// plot output option, word 2 of the set) and "LSVG" (the list of saved
// pages), in the evaluator's word table.
#pragma once

namespace kest::command {

void registerPageWords();

}  // namespace kest::command
