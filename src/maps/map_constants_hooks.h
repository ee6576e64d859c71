// The field reader the map-constant fields use.
//
// readStoredSurfaceField(code, grid, status) reads the stored field of the
// code at level " SFC" and forecast hour 0, in stored units, into the working
// grid; status 0 when the file holds the field, not 0 otherwise (the grid is
// then left as it was). By default it is GETIT(code, grid, " SFC", 0,
// status). Tests install a reader of their own; an empty function restores
// the default.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "core/word.h"

namespace kest {

void readStoredSurfaceField(Word code, std::span<float> grid, int32_t& status);

using StoredFieldReader = std::function<void(Word code, std::span<float> grid, int32_t& status)>;
void setStoredFieldReader(StoredFieldReader reader);

}  // namespace kest
