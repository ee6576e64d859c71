// The one rule by which a wind speed becomes the flags of a barb: the station
// symbols of the kernel (IBARB) and the plan view's grid barbs both count
// with it.
#pragma once

namespace kest::graphics {

// Pennants of 50, feathers of 10 and a half feather of 5 for a speed in
// knots, rounded to the nearest 5 (2.5 and up rounds up): 12 gives one
// feather, 13 a feather and a half, 65 a pennant, a feather and a half.
struct BarbFlags {
    int pennants = 0;
    int feathers = 0;
    int halves = 0;  // 0 or 1
};
BarbFlags barbFlags(double knots);

}  // namespace kest::graphics
