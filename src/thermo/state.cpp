/*
 * Keeps the program's one ThermoState behind a function-local static pointer; a reset replaces the
 * whole object, so references taken before it go stale.
 */
#include "thermo/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<ThermoState>& slot() {
    static std::unique_ptr<ThermoState> s = std::make_unique<ThermoState>();
    return s;
}
}  // namespace

ThermoState& thermoState() { return *slot(); }
void resetThermoState() { slot() = std::make_unique<ThermoState>(); }

}  // namespace kest
