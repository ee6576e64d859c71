// The fields that the grid arithmetic fetches for itself: the wind and
// vector diagnostics take stored or derived fields at the current level and
// hour and the map-constant fields of the open grid. The grid-data reader
// lies above this folder; it implements this interface and app/ binds it at
// start-up (tests bind fakes of their own).
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

class GridFieldSource {
  public:
    virtual ~GridFieldSource() = default;
    // The field of code at the current level or layer and hour or hour pair
    // into the first NX*NY values of grids; the values after them are work
    // space of the request (GRDGET). status on entry 0, or the request's mark
    // for a quiet request (one that neither says nor logs a field it does
    // not find); on return 0 delivered, 301 not available, or the request's
    // own failure status.
    virtual void fetch(Word code, std::span<float> grids, int32_t nx, int32_t ny, int32_t& status) = 0;
    // The map-constant field of code ("DMAP", "FFFF", "EDIR", "ALAT", ...)
    // of the open grid into grid (MPFLTN); status 0 when available.
    virtual void mapField(Word code, std::span<float> grid, int32_t& status) = 0;
    // The level of the field requests (CurrentLevelCode of the field
    // selection), read and temporarily changed by the surface wind fallback.
    virtual Word currentLevel() = 0;
    virtual void setCurrentLevel(Word level) = 0;
};

namespace gridmath {
// The bound implementation; binding null is not allowed.
GridFieldSource& gridFieldSource();
void bindGridFieldSource(GridFieldSource& source);
}  // namespace gridmath

}  // namespace kest
