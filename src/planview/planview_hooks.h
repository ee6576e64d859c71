// Plan-view routines that the display dispatcher calls and that are not built
// yet; until they are, app/not_built.cpp answers for them (each writes its
// call to the log).
//
// What each is to do:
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
