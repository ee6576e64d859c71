/*
 * Keeps the program's one GraphicsState, built on first call; resetting swaps in a fresh default
 * one, so earlier references dangle.
 */
#include "graphics/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<GraphicsState>& slot() {
    static std::unique_ptr<GraphicsState> s = std::make_unique<GraphicsState>();
    return s;
}
}  // namespace

GraphicsState& graphicsState() { return *slot(); }
void resetGraphicsState() { slot() = std::make_unique<GraphicsState>(); }

}  // namespace kest
