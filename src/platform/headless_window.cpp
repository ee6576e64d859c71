#include "platform/headless_window.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/panel_layout.h"
#include "platform/program_fonts.h"

namespace kest::platform {

std::vector<PanelSize> HeadlessWindow::layOutPanels(int count, bool captions) {
    // The caption is a line of the program's own face, as on a panel of the
    // window.
    const int captionHeight = captions ? platform::captionHeight() : 0;
    sizes_.clear();
    for (const PanelRect& r : panelRects(count, kHeadlessGraphicsArea.width, kHeadlessGraphicsArea.height))
        sizes_.push_back(PanelSize{std::max(r.width, 1), std::max(r.height - captionHeight, 1)});
    return sizes_;
}

// A pause still takes its time: a run that shows pictures one after another
// keeps its pace.
void HeadlessWindow::pause(double seconds) {
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::optional<int> HeadlessWindow::waitForCommand(double seconds) {
    if (seconds > 0.0) pause(seconds);
    return std::nullopt;
}

}  // namespace kest::platform
