// Mercator grids: the points as ecCodes places them, the description words
// of the program's Mercator grids.
#include <cmath>

#include "eccodes_keys.h"
#include "grid_kinds.h"

namespace kest::grib2qav {

void describeMercator(codes_handle* h, Decoded& d) {
    const size_t n = d.values.size();
    Kgds& g = d.kgds;
    g[0] = 1;
    g[3] = milli(d.lat[0]);
    g[4] = milli(east360(d.lon[0]));
    g[5] = 128;
    g[6] = milli(d.lat[n - 1]);
    g[7] = milli(east360(d.lon[n - 1]));
    g[8] = milli(getDouble(h, "LaDInDegrees"));
    g[10] = 64;
    g[11] = int32_t(std::lround(getDouble(h, "DiInMetres")));
    g[12] = int32_t(std::lround(getDouble(h, "DjInMetres")));
}

}  // namespace kest::grib2qav
