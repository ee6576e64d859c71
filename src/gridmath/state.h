// Storage areas filled by the gridmath folder. Each area is one plain struct
// and they make up the folder's aggregate below, reached as
// kest::gridmathState().<area>.
#pragma once

namespace kest {

// The spacing of the retrieved grid that the y derivatives divide by.
// The grid-file reader sets it when a file is opened and the map-constant
// fetch (MPFLTN) refreshes it; the finite differences read it.
struct GridIntervals {
    // North-south distance in metres between rows of the retrieved grid,
    // thinning step included, for latitude/longitude and Mercator grids; 0
    // for the other projections. A value of at least 1e-20 serves for every
    // y difference in place of the per-point grid distance.
    float ConstantRowInterval = 0.0f;
};

struct GridMathState {
    GridIntervals gridIntervals;
};

// The one GridMathState of the program, and its return to the initial state.
GridMathState& gridmathState();
void resetGridMathState();

}  // namespace kest
