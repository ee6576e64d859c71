// Where the panels of the graphics area lie: one panel filling it, or four
// in a 2 x 2 grid (1 top left, 2 top right, 3 bottom left, 4 bottom right)
// with a narrow gap between them. The window and the shell of a run without
// a display place their panels alike, so that the pictures are the same.
#pragma once
#include <vector>

namespace kest::platform {

// Where the panels of a layout of count panels (1 or 4) lie in a graphics
// area of w x h pixels, each with its caption; another count places none.
struct PanelRect {
    int x = 0, y = 0, width = 0, height = 0;
};
std::vector<PanelRect> panelRects(int count, int w, int h);

}  // namespace kest::platform
