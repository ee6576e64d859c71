// Whether a grid position lies on a grid, its edges included.
#pragma once
#include <cmath>

namespace kest::core {

// How far, in grid lengths, a position may lie beyond the first or last
// column or row and still be on it: a grid's reference point is held in
// single precision, so a point exactly on an edge (a pole row, the first
// column) comes out a few millionths of a grid length outside.
inline constexpr float kGridEdgeTolerance = 1.0e-3f;

// Whether the grid position (x, y) lies on the columns x1..x2 and rows
// y1..y2, the first and last included. A position beyond an end by no more
// than the tolerance is on that end and is moved onto it, so that what
// reads the grid there stays inside; a position off the grid is left as it
// was.
inline bool placeOnGrid(float& x, float& y, float x1, float x2, float y1, float y2) {
    auto onSpan = [](float& v, float first, float last) {
        if (!std::isfinite(v) || v < first - kGridEdgeTolerance || v > last + kGridEdgeTolerance)
            return false;
        v = v < first ? first : v > last ? last : v;
        return true;
    };
    float cx = x, cy = y;
    if (!onSpan(cx, x1, x2) || !onSpan(cy, y1, y2)) return false;
    x = cx;
    y = cy;
    return true;
}

}  // namespace kest::core
