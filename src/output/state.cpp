/*
 * Holds one heap-held OutputState, built on first use; resetOutputState replaces it, so references
 * taken before a reset no longer refer to it.
 */
#include "output/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<OutputState>& slot() {
    static std::unique_ptr<OutputState> s = std::make_unique<OutputState>();
    return s;
}
}  // namespace

OutputState& outputState() { return *slot(); }
void resetOutputState() { slot() = std::make_unique<OutputState>(); }

}  // namespace kest
