// The words of the export folder: "BUFK" and "TRAJ" at the head of a set.
#pragma once
#include <string>

#include "language/command_types.h"

namespace kest::exports {

void registerWords();

// The command line as its argument text: each word followed by its delimiter.
std::string argumentText(const CommandLineWords& line);

}  // namespace kest::exports
