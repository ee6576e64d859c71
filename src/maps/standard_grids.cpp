// Placeholder until the standard grid table and the polar stereographic
// kernel are written: no grid is known.
#include "maps/standard_grids.h"

namespace kest {

void W3FI71(int32_t, std::array<int32_t, 100>&, int32_t& ierr) { ierr = 1; }
void GETPOLE(int16_t, float&, float&) {}
void GDSWIZ05(const std::array<int32_t, 100>&, int, int, float*, float*, int& nret, float*, float*) { nret = 0; }

}  // namespace kest
