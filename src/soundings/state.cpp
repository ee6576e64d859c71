/*
 * Keeps the program's one SoundingsState in a function-local unique pointer, built on first use;
 * resetSoundingsState swaps in a freshly default-built one.
 */
#include "soundings/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<SoundingsState>& slot() {
    static std::unique_ptr<SoundingsState> s = std::make_unique<SoundingsState>();
    return s;
}
}  // namespace

SoundingsState& soundingsState() { return *slot(); }
void resetSoundingsState() { slot() = std::make_unique<SoundingsState>(); }

}  // namespace kest
