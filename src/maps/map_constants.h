// The map-constant fields of the open grid: per-point latitude, longitude,
// Coriolis parameter, map factor, grid-to-earth rotation, the two mask fields
// and two further geometry fields, stored in the grid file at " SFC", hour 0.
// MPFLTN fetches one of them in the form the rest of the system expects;
// MPFLTN1 writes a set of them to the map-factor work file "MPFLTN.DAT"
// whenever the grid geometry has changed.
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

// The stored fields of the open grid file that the map-constant fields are
// read from: read(code, grid, status) reads the field of the code at level
// " SFC" and forecast hour 0, in stored units, into the working grid; status
// 0 when the file holds the field, not 0 otherwise (the grid is then left as
// it was). The grid-data reader implements it; it is bound at start-up.
class StoredSurfaceFields {
  public:
    virtual ~StoredSurfaceFields() = default;
    virtual void read(Word code, std::span<float> grid, int32_t& status) = 0;
};
namespace maps {
void bindStoredSurfaceFields(StoredSurfaceFields& fields);
StoredSurfaceFields& storedSurfaceFields();

// Sets the row interval of the retrieved grid (ConstantRowInterval of the
// grid intervals): read step x XMESHL x 1000 metres for latitude/longitude
// and Mercator grids, else 0. The opener calls it once the retrieval window
// is chosen; every MPFLTN call refreshes it.
void refreshRowInterval();
}  // namespace maps

// Fetches the field of code ("ALAT", "ALON", "FFFF", "DMAP", "EDIR", "MSG0",
// "MSG1", "GRDX", "GRDY") into values and corrects every point of the
// working grid (NX x NY, as far as values reach): "ALON" takes the
// longitude sign rule, "DMAP" is scaled by the read step, a missing "MSG0"
// becomes all 1 and a missing "MSG1" the complement of "MSG0" (1 where it is
// below 0.2, else 0). status is the field reader's: 0 when the file holds the
// field. Any other code changes nothing, status included. Every call also
// refreshes the row interval (refreshRowInterval).
void MPFLTN(std::span<float> values, Word code, int32_t& status);

// Writes the block of the current display kind (plan view records 1-8, cross
// section 9-16, time section 17-24) of "MPFLTN.DAT" when the geometry
// differs from the one the block was last written with: "ALAT", "ALON",
// "FFFF", "DMAP" (scaled by the read step), "EDIR", "CLAT" (or the cosine of
// the latitudes), "MSG0" (or all 1), and 1 where "MSG0" is below 0.2, else 0.
// Each record holds the first N values as 32-bit reals in 20000 bytes.
void MPFLTN1(int& status);

}  // namespace kest
