// The station plot commands: "STID" writes station identifiers (or WMO
// numbers) at the stations of the station table (model grid files) or of the
// observation file; "STWX" draws station models of the surface or of a
// mandatory pressure level from the observation file.
#pragma once
#include <cstdint>

namespace kest {

// nx, ny and mode are the dispatcher's and are not used.
void STATIONID(int32_t nx, int32_t ny, int32_t mode);
void STATIONWX(int32_t nx, int32_t ny);

}  // namespace kest
