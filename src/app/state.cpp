/*
 * Keeps the one AppState in a function-local slot, and resetting swaps in a freshly default-built
 * one.
 */
#include "app/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<AppState>& slot() {
    static std::unique_ptr<AppState> s = std::make_unique<AppState>();
    return s;
}
}  // namespace

AppState& appState() { return *slot(); }
void resetAppState() { slot() = std::make_unique<AppState>(); }

}  // namespace kest
