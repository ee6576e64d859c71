// Placeholder until the stack commands land: no word is a stack command.
#include "command/stack_commands.h"

namespace kest {

void GCMDS(std::span<float>, int32_t, int32_t, int32_t&, Word, int32_t& status) { status = 0; }

}  // namespace kest
