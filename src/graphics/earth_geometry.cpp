/*
 * Holds the process-wide earth geometry: bindEarthGeometry stores a pointer to the caller's
 * object, and earthGeometry aborts with a message when nothing is bound.
 */
#include "graphics/earth_geometry.h"

#include <cstdio>
#include <cstdlib>

namespace kest {

namespace {
EarthGeometry* g_geometry = nullptr;
}  // namespace

EarthGeometry& graphics::earthGeometry() {
    if (!g_geometry) {
        std::fputs("internal error: the earth geometry is not bound\n", stderr);
        std::abort();
    }
    return *g_geometry;
}

void graphics::bindEarthGeometry(EarthGeometry& geometry) { g_geometry = &geometry; }

}  // namespace kest
