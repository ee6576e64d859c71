/*
 * Saves each panel's picture as its backing image, then refreshes the panels in the window.
 */
#include "app/backing_images.h"

#include "app/panels.h"
#include "app/state.h"
#include "platform/shell_window.h"

namespace kest {

void app::saveBackingImages() {
    if (panelCount() == 0) return;
    WINSAVELOAD(1);
    if (auto* w = appState().window) w->refreshPanels();
}

}  // namespace kest
