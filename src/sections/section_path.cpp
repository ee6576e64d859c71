/*
 * Lays out a cross-section path as evenly spaced grid points between two ends, and sizes the
 * section field that holds them.
 */
#include "sections/section_path.h"

#include <algorithm>
#include <cmath>

namespace kest::sections {

int32_t sectionColumns(int32_t P, int levelCount) {
    const int32_t R = levelCount + 1;
    // Example: P = 18 with 10 levels gives R = 11 and wide = max(17, 18) + 1 = 19; with 1000 cells
    // the cap is 90, so the result is 19.
    const int32_t wide = std::max(int32_t(std::trunc(1.7 * double(levelCount))), P) + 1;
    return std::max(P, std::min(wide, kSectionCells / std::max(R, 1)));
}

CrossPath crossPath(float x1, float y1, float x2, float y2, bool wide, int levelCount, float meshLength) {
    CrossPath p;
    const double dx = double(x2) - double(x1), dy = double(y2) - double(y1);
    // The longer of the two grid distances sets the interval count, rounded half up: dx = 6.4 and
    // dy = -2 give 6.
    const double d = std::fabs(dy) > std::fabs(dx) ? dy : dx;
    const double rounded = std::trunc(std::fabs(d) + 0.5);
    const int32_t n = std::isfinite(rounded) ? int32_t(std::min(rounded, 1.0e6)) : 0;
    int32_t m = wide ? 17 : n;
    m = std::max(m, 3);
    p.R = levelCount + 1;
    // The interval count is at least 3 (17 for a wide path), and is capped so the points fit both
    // the path arrays and the cells.
    const int32_t cap = std::min(kSectionPathPoints - 1, kSectionCells / std::max(p.R, 1) - 1);
    const int32_t N = std::max(1, std::min(cap, m));
    const double sx = dx / N, sy = dy / N;
    // The small constant keeps the root above zero when both ends coincide.
    const double s = std::sqrt(dx * dx + dy * dy + 0.00001) / N;
    p.P = N + 1;
    for (int32_t k = 0; k < p.P; ++k) {
        p.x[size_t(k)] = float(double(x1) + sx * k);
        p.y[size_t(k)] = float(double(y1) + sy * k);
    }
    p.ends = {x1, y1, p.x[size_t(p.P - 1)], p.y[size_t(p.P - 1)]};
    p.C = sectionColumns(p.P, levelCount);
    p.length = float(double(p.P) * s * double(meshLength));
    return p;
}

}  // namespace kest::sections
