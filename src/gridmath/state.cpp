/*
 * Keeps one GridMathState in a function-local static made on first use; reset swaps in a fresh
 * default.
 */
#include "gridmath/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<GridMathState>& slot() {
    static std::unique_ptr<GridMathState> s = std::make_unique<GridMathState>();
    return s;
}
}  // namespace

GridMathState& gridmathState() { return *slot(); }
void resetGridMathState() { slot() = std::make_unique<GridMathState>(); }

}  // namespace kest
