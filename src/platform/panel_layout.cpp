/*
 * Splits the graphics area into one panel or a 2 x 2 grid with kGap pixels between the panels.
 */
#include "platform/panel_layout.h"

#include <algorithm>

namespace kest::platform {
namespace {
constexpr int kGap = 2;  // pixels between the four panels
}  // namespace

std::vector<PanelRect> panelRects(int count, int w, int h) {
    if (count == 1) return {PanelRect{0, 0, w, h}};
    if (count != 4) return {};
    // The odd pixel goes to the right column and bottom row: for 1024 x 661, w1 = 511, h1 = 329,
    // w2 = 511, h2 = 330. The max(..., 1) keeps every panel at least one pixel wide and high.
    const int w1 = std::max((w - kGap) / 2, 1), h1 = std::max((h - kGap) / 2, 1);
    const int w2 = std::max(w - kGap - w1, 1), h2 = std::max(h - kGap - h1, 1);
    return {PanelRect{0, 0, w1, h1}, PanelRect{w1 + kGap, 0, w2, h1}, PanelRect{0, h1 + kGap, w1, h2},
            PanelRect{w1 + kGap, h1 + kGap, w2, h2}};
}

}  // namespace kest::platform
