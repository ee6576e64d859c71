// The evaluator's thermodynamic operator words ("THTE", "THTS", "VTMK",
// "TTHE", the shear and storm-motion words, "CFDV") in the word table.
#pragma once

namespace kest::command {

void registerThermoWords();

}  // namespace kest::command
