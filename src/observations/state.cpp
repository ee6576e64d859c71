/*
 * Keeps one ObservationsState, built on first use; a reset builds a new one, so references taken
 * earlier must not be kept.
 */
#include "observations/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<ObservationsState>& slot() {
    static std::unique_ptr<ObservationsState> s = std::make_unique<ObservationsState>();
    return s;
}
}  // namespace

ObservationsState& observationsState() { return *slot(); }
void resetObservationsState() { slot() = std::make_unique<ObservationsState>(); }

}  // namespace kest
