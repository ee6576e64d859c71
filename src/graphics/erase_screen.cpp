#include "graphics/erase_screen.h"

#include "graphics/pen.h"
#include "messages/message_rows.h"
#include "platform/draw_surface.h"
#include "settings/state.h"

namespace kest {

void ERSCRN() { clearMessageArea(); }

void CLRSCRN() {
    auto& ct = settingsState().colourTable;
    // The override replaces any code below 36, so the code handed over only
    // matters for the line type: the current one is kept.
    if (ct.ColourOverride > 0) SETCOLR(int16_t(ct.CurrentColourCode < 36 ? ct.CurrentColourCode : 0));
    if (DrawSurface* s = currentSurface()) s->clear(Colour(uint32_t(ct.MapBackgroundColour) & 0xFFFFFFu));
}

}  // namespace kest
