// The shape of a section: the sampling path of a cross section across the
// held grid window, and the columns and rows of the section field.
#pragma once
#include <array>
#include <cstdint>

#include "sections/state.h"

namespace kest::sections {

struct CrossPath {
    std::array<float, kSectionPathPoints> x{}, y{};
    int32_t P = 0;                // path points
    int32_t C = 0;                // columns of the section field
    int32_t R = 0;                // rows: the label row and one per level
    float length = 0.0f;          // path length in units of the mesh length
    std::array<float, 4> ends{};  // x, y of the first and of the last point
};

// The path from (x1, y1) to (x2, y2) (grid coordinates relative to the held
// window) with levelCount levels: the larger of the two differences sets the
// number of intervals (17 for a wide section), at least 3 and at most what
// 50 points and 1000 cells allow; the points are spaced evenly from the
// first end. The field is max(1.7 levels, P) + 1 columns wide, at most
// 1000 / R (never fewer than P).
CrossPath crossPath(float x1, float y1, float x2, float y2, bool wide, int levelCount, float meshLength);

// The columns of a section field of P points (path points or hours) with
// levelCount levels.
int32_t sectionColumns(int32_t P, int levelCount);

}  // namespace kest::sections
