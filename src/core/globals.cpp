/*
 * Holds the one Globals object in a static slot; resetGlobals destroys it and makes a fresh one.
 */
#include "core/globals.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<Globals>& slot() {
    static std::unique_ptr<Globals> g = std::make_unique<Globals>();
    return g;
}
}  // namespace

Globals& globals() { return *slot(); }
void resetGlobals() { slot() = std::make_unique<Globals>(); }

}  // namespace kest
