// The strip of the 35 plot colour codes along the bottom edge of the
// drawing window, drawn through the pen so that display pages keep it.
#pragma once

namespace kest {

// 2 pixel rows in a window up to 600 pixels high, 4 up to 999, 6 from 1000;
// each row 35 equal segments in plot colour codes 1 to 35 (17 to 32 dashed).
// The colour and line-type overrides are what they were before.
void CLRBAR();

// The strip's height in plot units (its rows over the window's height):
// whatever must stay readable stands above it.
float colourBarHeight();

}  // namespace kest
