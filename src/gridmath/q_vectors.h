// The frontogenesis vector and the Q-vector of the potential temperature at
// the current level and hour: with the observed wind (modes 1 and 3, the
// words "FVCT") or the geostrophic wind of the height field (modes 2 and 4,
// "QVCT"),
//   Q1 = -(du/dx dT/dx + dv/dx dT/dy),  Q2 = -(du/dy dT/dx + dv/dy dT/dy),
// derivatives per metre over the map-constant grid distance "DMAP".
#pragma once
#include <cstdint>
#include <span>

namespace kest {

// Fetches "THTA", the wind ("UGRD", "VGRD"; at " SFC" falling back to "  2M",
// " 10M" and "B015", with a log line for each level that failed) or "HGHT",
// and the map-constant fields "DMAP" and "FFFF", through the bound grid
// field source; the vector goes to slots e + 1, e + 2 (e = count; the caller
// raises the count by 2), slots e + 3 to e + 12 are work space. A point
// whose stencil touches a missing value, or where the geostrophic wind has
// |f| below 1e-7, holds 9.9E31. status: 0 done; 1 no surface wind at any
// fallback level; 11 a mode without a wind or no room on the stack;
// otherwise the status of the first fetch that failed (301 not available).
// A status other than 0 on entry is handed to each wind request as its
// entry status (the request's mark for a quiet request).
void QFVECTOR(std::span<float> stack, int32_t nx, int32_t ny, int32_t mode, int32_t count, int32_t unused1,
              int32_t unused2, int32_t& status);

}  // namespace kest
