// The operator words of a command set (the words after the setting and
// stack words, before parameter codes), in the evaluator's word table.
#pragma once

namespace kest::command {

void registerOperatorWords();

}  // namespace kest::command
