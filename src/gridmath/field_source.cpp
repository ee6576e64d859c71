#include "gridmath/field_source.h"

#include <cstdlib>

#include "core/log.h"

namespace kest {
namespace {
GridFieldSource* g_source = nullptr;
}  // namespace

GridFieldSource& gridFieldSource() {
    if (!g_source) {
        logLine("no grid field source bound at start-up");
        std::abort();
    }
    return *g_source;
}

void bindGridFieldSource(GridFieldSource& source) { g_source = &source; }

}  // namespace kest
