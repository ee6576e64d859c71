// The whole-set words that take a point from the command line: the sounding
// diagrams "SKEW", "STUV", "TEPH" and "HODO", the profile export "BUFK" and
// the trajectory "TRAJ", in the evaluator's word table.
#pragma once

namespace kest::command {

void registerPointWords();

}  // namespace kest::command
