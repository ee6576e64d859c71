// The colour override of the drawing colours: a plot colour code waiting to
// replace the code of the next colour request.
#pragma once
#include <cstdint>

namespace kest {

// Stores n as the colour override (0: none pending).
void CLRNUM(int32_t n);

}  // namespace kest
