/*
 * Holds the one PlanViewState, built on first use; a reset replaces it, so earlier references
 * dangle.
 */
#include "planview/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<PlanViewState>& slot() {
    static std::unique_ptr<PlanViewState> s = std::make_unique<PlanViewState>();
    return s;
}
}  // namespace

PlanViewState& planviewState() { return *slot(); }
void resetPlanViewState() { slot() = std::make_unique<PlanViewState>(); }

}  // namespace kest
