/*
 * CLRNUM stores n as the colour table's override, replacing any earlier one.
 */
#include "command/colour_override.h"

#include "settings/state.h"

namespace kest {

void CLRNUM(int32_t n) { settingsState().colourTable.ColourOverride = n; }

}  // namespace kest
