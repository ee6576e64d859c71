/*
 * Holds the program's single DynamicsState, created on first use; resetDynamicsState destroys it
 * and puts a fresh default one in its place.
 */
#include "dynamics/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<DynamicsState>& slot() {
    static std::unique_ptr<DynamicsState> s = std::make_unique<DynamicsState>();
    return s;
}
}  // namespace

DynamicsState& dynamicsState() { return *slot(); }
// Any reference taken earlier from dynamicsState() refers to the destroyed object after this call.
void resetDynamicsState() { slot() = std::make_unique<DynamicsState>(); }

}  // namespace kest
