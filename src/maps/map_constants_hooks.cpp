/*
 * Reads the map-constant fields through an installed reader when one is set, and otherwise through
 * GETIT at level " SFC", hour 0.
 */
#include "maps/map_constants_hooks.h"

#include <utility>

#include "griddata/field_reader.h"

namespace kest {
namespace {

// The reader is built on first use, so it can be set before any other static is ready.
StoredFieldReader& reader() {
    static StoredFieldReader r;
    return r;
}

}  // namespace

void setStoredFieldReader(StoredFieldReader r) { reader() = std::move(r); }

void readStoredSurfaceField(Word code, std::span<float> grid, int32_t& status) {
    if (reader()) {
        reader()(code, grid, status);
        return;
    }
    GETIT(code, grid, Word(" SFC"), 0, status);
}

}  // namespace kest
