/*
 * Keeps the one CommandState in a function-local static that is created on first use; a reset
 * replaces it with a default-constructed object and destroys the old one.
 */
#include "command/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<CommandState>& slot() {
    static std::unique_ptr<CommandState> s = std::make_unique<CommandState>();
    return s;
}
}  // namespace

CommandState& commandState() { return *slot(); }
void resetCommandState() { slot() = std::make_unique<CommandState>(); }

}  // namespace kest
