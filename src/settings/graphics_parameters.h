// Graphics parameters: from the pixel size of the current drawing window
// (one panel) the text cell size of the message area, the factors between
// pixels and plot units, the graphics kernel's device set-up and symbol
// sizes, the frame of the sounding diagrams and the text font. Symbol sizes
// shrink by 4 in the four-panel layout. The window code fills WindowMetrics
// (state.h) and calls SETGRAPHICSPARMS after the panels are laid out, after
// every switch of the layout and at the start of every command line.
#pragma once
#include "settings/state.h"

namespace kest {

// The text cell rule: K = 8 and c = 13; c = 14 when w / h is below 1.5;
// c = 12 and K = 6 when h is below 700; last, c = 14 when w / h as a 32-bit
// real is exactly 1.976816.
struct TextCell {
    int height;  // c
    int width;   // K
};
namespace settings {
TextCell textCellFor(int width, int height);

// The text geometry of a window of w x h pixels with text cells of c x K
// pixels and the given rows and columns of them: the pixel, text, cell, font
// and row/column sizes in window fractions, the aspect, and the kernel's text
// size and cell width in pixels.
void setTextCellGeometry(GraphicsParameters& g, int w, int h, int c, int K, int rows, int columns);

// Everything SETGRAPHICSPARMS derives, for a window of the given metrics. A
// window smaller than one pixel is taken as one pixel.
GraphicsParameters graphicsParametersFor(const WindowMetrics& metrics);
}  // namespace settings

// Fills settingsState().graphicsParameters from .windowMetrics.
void SETGRAPHICSPARMS();

}  // namespace kest
