// Stand-ins for the plan-view routines that are not built yet. The display
// dispatcher calls them where the finished routines go; for now each only
// counts its calls (PlaceholderCalls in state.h).
//
// To wire:
//   kitContours      CTOURCALC (levels into ContourLevelList, count 0 on
//                    entry), BOGUS, then by mode 1 CTOURLINE, 2 CTOURLINEGRAD,
//                    3 and 4 CTOURFILL, 5 CTOURFILLGRAD, each with the work
//                    grid, its size, the level list, GridMinimum, GridMaximum
//                    and the level count
//   clearColourBar   CLRBAR
//   plotGridValues   PRTVAL(grid, nx, ny, interval, size A, x offset factor,
//                    y offset factor B, style word, extrema word)
#pragma once
#include "core/word.h"

namespace kest {

void kitContours(int mode, float* grid, int nx, int ny, float& interval);
void clearColourBar();
void plotGridValues(float* grid, int nx, int ny, float interval, float size, float xOffset, float yOffset,
                    Word style, Word extrema);

}  // namespace kest
