#include "sections/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<SectionsState>& slot() {
    static std::unique_ptr<SectionsState> s = std::make_unique<SectionsState>();
    return s;
}
}  // namespace

SectionsState& sectionsState() { return *slot(); }
void resetSectionsState() { slot() = std::make_unique<SectionsState>(); }

}  // namespace kest
