/*
 * Keeps the program's one SettingsState in a function-local static pointer, created on first use
 * and replaced whole on reset.
 */
#include "settings/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<SettingsState>& slot() {
    static std::unique_ptr<SettingsState> s = std::make_unique<SettingsState>();
    return s;
}
}  // namespace

SettingsState& settingsState() { return *slot(); }
// The old state is destroyed here, so references taken earlier from settingsState() no longer
// point to a live object.
void resetSettingsState() { slot() = std::make_unique<SettingsState>(); }

}  // namespace kest
