/*
 * Keeps the single GridDataState in a static slot created on first use; resetting replaces it with
 * a fresh default one.
 */
#include "griddata/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<GridDataState>& slot() {
    static std::unique_ptr<GridDataState> s = std::make_unique<GridDataState>();
    return s;
}
}  // namespace

GridDataState& griddataState() { return *slot(); }
void resetGridDataState() { slot() = std::make_unique<GridDataState>(); }

}  // namespace kest
