/*
 * Places the shared diagram frame inside the current graphics area, whose unit corners give its
 * pixels, then reports the frame's corners back in plot units.
 */
#include "soundings/diagram_frame.h"

#include "soundings/diagram_pen.h"
#include "soundings/state.h"

namespace kest::soundings {

void layOutDiagramFrame(bool alwaysWideMargin, float& ux1, float& uy1, float& ux2, float& uy2) {
    DiagramFrame& f = soundingsState().diagramFrame;
    int32_t farX = 0;
    unitsToPixel(0.0f, 0.0f, f.left, f.bottom);
    unitsToPixel(1.0f, 1.0f, farX, f.top);
    // A top row of 531 or more takes 50; a false flag with a top row of 500 takes 10.
    const int32_t margin = alwaysWideMargin || f.top > 530 ? 50 : 10;
    f.left += margin;
    f.bottom += margin;
    f.top -= margin;
    f.right = f.top - f.bottom;
    pixelToUnits(f.left, f.bottom, ux1, uy1);
    pixelToUnits(f.right, f.top, ux2, uy2);
}

}  // namespace kest::soundings
