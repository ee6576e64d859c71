/*
 * One MapsState lives in a function-local static made on first use; reset replaces it, leaving
 * earlier references dangling.
 */
#include "maps/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<MapsState>& slot() {
    static std::unique_ptr<MapsState> s = std::make_unique<MapsState>();
    return s;
}
}  // namespace

MapsState& mapsState() { return *slot(); }
void resetMapsState() { slot() = std::make_unique<MapsState>(); }

}  // namespace kest
