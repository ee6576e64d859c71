// Routines of other parts of the program that the command line processor and
// the setting words call and that no folder declares yet. Until their parts
// are built, app/not_built.cpp answers for them.
#pragma once
#include <filesystem>
#include <vector>

#include "language/command_types.h"

namespace kest {

// Lists the open file's inventory; a positive value is an error status.
int MGRDLST();
// Plays or builds the animation of the line (animationKind 1 "ANIM", 2
// "ANMA", 3 "ANFA") or of the open macro file.
void ANIMATION(std::vector<float>& gridStack, const CommandLineWords& line, int nx, int ny, int macroModeFlag,
               int animationKind, EnsembleAccumulators& acc, int lineRepeatCount,
               const std::filesystem::path& macroFile);

}  // namespace kest
