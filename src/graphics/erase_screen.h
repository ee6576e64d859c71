// Clearing the picture, or a band of it. (The erase step of the listings,
// ERSCRN, belongs to page recording: output/page_recording.h.)
#pragma once

namespace kest {

// Clears the picture: an armed colour override is taken into the plot colour
// first (SETCOLR), then the whole current drawing window is filled with the
// window background colour.
void CLRSCRN();

// The diagram of a point the current panel shows (see PlotState::
// PanelDiagram), and the same set when a picture is started there.
enum class PanelDiagram { None = 0, Sounding = 1, Hodograph = 2 };
PanelDiagram shownDiagram();
void setShownDiagram(PanelDiagram d);

// Clears a band 14 pixels high from pixel row `row` (counted from the top of
// the window) down, across the left half of the window, to the window
// background colour.
void BLNKLN(int row);
// The older screen layer's row clearing: nothing is drawn.
void CUQAVLN(int n);

}  // namespace kest
