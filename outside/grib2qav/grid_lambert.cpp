// Lambert conformal grids: the points as ecCodes places them, the
// description words of the program's Lambert grids.
#include <cmath>

#include "eccodes_keys.h"
#include "grid_kinds.h"

namespace kest::grib2qav {

void describeLambert(codes_handle* h, Decoded& d) {
    Kgds& g = d.kgds;
    g[0] = 3;
    g[3] = milli(d.lat[0]);
    g[4] = milli(east360(d.lon[0]));
    g[5] = 8;
    g[6] = milli(east360(getDouble(h, "LoVInDegrees")));
    g[7] = int32_t(std::lround(getDouble(h, "DxInMetres")));
    g[8] = int32_t(std::lround(getDouble(h, "DyInMetres")));
    g[9] = int32_t(getLong(h, "projectionCentreFlag", 0));
    g[10] = 64;
    g[11] = milli(getDouble(h, "Latin1InDegrees"));
    g[12] = milli(getDouble(h, "Latin2InDegrees"));
}

}  // namespace kest::grib2qav
