// The frame of the sounding diagrams: laid out in window pixels from the
// current graphics area, drawn, and made the graphics area the diagram is
// drawn in.
#pragma once

namespace kest::soundings {

// Lays DiagramFrame out in the current graphics area: margins of 50 pixels
// when the area's top row lies above 530 (or always, for the tephigram),
// else 10; the diagram is as wide as it is high. Returns the
// frame's corners in plot units.
void layOutDiagramFrame(bool alwaysWideMargin, float& ux1, float& uy1, float& ux2, float& uy2);

}  // namespace kest::soundings
