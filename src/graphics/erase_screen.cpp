#include "graphics/erase_screen.h"

#include <algorithm>

#include "graphics/pen.h"
#include "graphics/state.h"
#include "platform/draw_surface.h"
#include "settings/state.h"

namespace kest {

namespace {

int32_t& panelDiagram() {
    auto& g = graphicsState();
    const size_t k = size_t(std::clamp(g.panelWindowHandles.current, 1, 4) - 1);
    return g.plotState.PanelDiagram[k];
}

}  // namespace

PanelDiagram shownDiagram() { return PanelDiagram(panelDiagram()); }

void setShownDiagram(PanelDiagram d) { panelDiagram() = int32_t(d); }

void CLRSCRN() {
    // The panel shows no diagram once cleared.
    setShownDiagram(PanelDiagram::None);
    auto& ct = settingsState().colourTable;
    // The override replaces any code below 36, so the code handed over only
    // matters for the line type: the current one is kept.
    if (ct.ColourOverride > 0) SETCOLR(int16_t(ct.CurrentColourCode < 36 ? ct.CurrentColourCode : 0));
    if (DrawSurface* s = platform::currentSurface())
        s->clear(Colour(uint32_t(ct.MapBackgroundColour) & 0xFFFFFFu));
}

void BLNKLN(int row) {
    DrawSurface* s = platform::currentSurface();
    if (!s) return;
    const auto& ct = settingsState().colourTable;
    // Device pixels count upward from the bottom row; the corners are the
    // centres of the band's first and last pixels.
    const int h = s->height();
    const double top = double(h - 1 - row), bottom = double(h - 1 - (row + 13));
    const double left = 0.0, right = double(s->width() / 2 - 1);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    s->pixelsToUnits(left, bottom, x1, y1);
    s->pixelsToUnits(right, top, x2, y2);
    s->fillRect(x1, y1, x2, y2, Colour(uint32_t(ct.MapBackgroundColour) & 0xFFFFFFu));
}

void CUQAVLN(int) {}

}  // namespace kest
