// Routines of other parts of the program that the command line processor and
// the setting words call and that no folder declares yet. Until their parts
// are built, app/not_built.cpp answers for them.
#pragma once
#include <filesystem>
#include <vector>

#include "language/command_types.h"

namespace kest {


}  // namespace kest
