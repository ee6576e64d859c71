// Placeholder until the field reader lands: no field can be had.
#include "griddata/field_request.h"

namespace kest {

void GRDGET(Word, std::span<float>, int32_t, int32_t, int32_t& status) { status = 301; }

}  // namespace kest
