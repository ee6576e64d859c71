/*
 * Holds one process-wide GridFieldSource reference. Asking for it before any binding logs a line
 * and aborts rather than returning null.
 */
#include "gridmath/field_source.h"

#include <cstdlib>

#include "core/log.h"

namespace kest {
namespace {
GridFieldSource* g_source = nullptr;
}  // namespace

GridFieldSource& gridmath::gridFieldSource() {
    if (!g_source) {
        core::logLine("no grid field source bound at start-up");
        std::abort();
    }
    return *g_source;
}

void gridmath::bindGridFieldSource(GridFieldSource& source) { g_source = &source; }

}  // namespace kest
