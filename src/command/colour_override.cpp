#include "command/colour_override.h"

#include "core/globals.h"

namespace kest {

void CLRNUM(int32_t n) { globals().settings.colourTable.ColourOverride = n; }

}  // namespace kest
