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

namespace kest {

inline constexpr int kDefaultMaxGridPoints = 5000;

void SUBSET();

}  // namespace kest
