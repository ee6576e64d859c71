// Stand-in for the command-set evaluator until it is linked in: it records
// every set it is handed (commandState().evaluatorStandIn) and answers the
// statuses queued there, 0 once they are used up.
#pragma once
#include <vector>

#include "command/command_types.h"

namespace kest {

int evaluatorStandIn(CommandSet& set, const CommandLineWords& line, std::vector<float>& gridStack, int nx,
                     int ny, EnsembleAccumulators& acc, int statusIn);

}  // namespace kest
