// The map-constant fields a grid file carries at " SFC", hour 0, from the
// positions of its points: ALAT, ALON (west positive), ALOR (what the
// packing of ALON misses, where that is more than 0.01 degree), FFFF
// (Coriolis parameter), DMAP (the distance to the next point along the
// row), EDIR (the direction of the rows against the local east), CLAT
// (cosine of the latitude) and MSG0.
#pragma once
#include <vector>

#include "decoded.h"
#include "qavwrite.h"

namespace kest::grib2qav {

void addMapConstants(const Decoded& grid, std::vector<qav::Field>& fields);

}  // namespace kest::grib2qav
