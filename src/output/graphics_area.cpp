/*
 * Saves the graphics area as one picture: with four panels shown and an area bound, the panels are
 * saved together; otherwise the current surface saves itself, and 2 comes back when there is none.
 */
#include "output/graphics_area.h"

#include "graphics/state.h"
#include "platform/printing.h"

namespace kest {
namespace {
GraphicsArea* g_area = nullptr;
}  // namespace

void output::bindGraphicsArea(GraphicsArea& area) { g_area = &area; }

int output::saveGraphicsAreaPicture(const std::filesystem::path& file, core::WriteOutcome* outcome) {
    if (graphicsState().FourPanelFlag && g_area) {
        const std::vector<DrawSurface*> panels = g_area->panels();
        if (!panels.empty()) return platform::saveGraphicsArea(panels, file, outcome);
    }
    DrawSurface* surface = platform::currentSurface();
    return surface ? surface->save(file, outcome) : 2;
}

}  // namespace kest
