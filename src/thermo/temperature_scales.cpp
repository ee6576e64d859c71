// Temperature scale conversions. The caller states the scale; no size test.
#include "thermo/thermo_functions.h"

namespace kest {

// deg C -> K, offset 273.15.
float TMCK(float tc) { return tc + 273.15f; }
// K -> deg C, offset 273.15.
float TMKC(float tk) { return tk - 273.15f; }
// deg F -> K: (T - 32) 5/9 + 273.15.
float TMFK(float tf) { return 0.5555556f * tf + 255.37222f; }
// deg F -> deg C: (T - 32) 5/9.
float TMFC(float tf) { return 0.5555556f * tf - 17.777779f; }
// deg C -> deg F.
float TMCF(float tc) { return 1.8f * tc + 32.0f; }
// K -> deg F.
float TMKF(float tk) { return 1.8f * tk - 459.66998f; }

}  // namespace kest
