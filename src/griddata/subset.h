// The plot subset window: which part of the open grid is retrieved and drawn,
// and how coarsely.
//
// SUBSET derives a window of grid indices around the plan area (or the point
// of a time section, or the two ends of a cross section), then a thinning
// step, a power of two, so that the retrieved grid stays within the point
// limit MaxGridPoints: (W / 2) * (H / 2) for a drawing window of W x H
// pixels, at most 5000 unless full resolution is asked for ("FULG": ThinFlag
// -1) or a thinning step was set. It writes
//   - RetrievalWindow (absolute indices i1..i2, j1..j2 and the step), from
//     which every field is unpacked, and CurrentGridFile's NX, NY and window
//     in thinned indices (GridGeometry);
//   - the plot window of PlotState and PlotWindowExtents (the maps folder's
//     PlanWindow) in coordinates of the retrieved grid, and PlotSubsetWindow
//     in coordinates of the full grid;
//   - the display copy of the projection in MapProjection (pole, mesh length
//     and 16-bit NX, NY of the thinned grid), computed from the working
//     copies, which keep describing the full grid.
// A window of a single column or row keeps everything as it was.
#pragma once
#include <cstdint>

namespace kest {

inline constexpr int kDefaultMaxGridPoints = 5000;

void SUBSET();

namespace griddata {

// A window of absolute grid indices, 1-based and inclusive.
struct IndexWindow {
    int32_t i1 = 0, i2 = 0, j1 = 0, j2 = 0;
};

// The window west..east, south..north widened outward to indices 1 + k step,
// then brought back, still on that lattice, within the columns firstColumn..
// lastColumn and the rows firstRow..lastRow the file can give.
IndexWindow stepAlignedWindow(int32_t west, int32_t east, int32_t south, int32_t north, int32_t step,
                              int32_t firstColumn, int32_t lastColumn, int32_t firstRow, int32_t lastRow);

}  // namespace griddata

}  // namespace kest
