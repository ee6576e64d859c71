/*
 * Samples a plan grid along a section path into one level row of a section field, and turns a
 * finished field into axis labels. sampleLevelPass takes the column and row counts from the maps
 * state and the path from the sections state, narrows a time section to one hour's point, and
 * hands the work to XSCOUT, which interpolates each point with BILIN. XBTMRW and XLFTCL then work
 * on a field already filled level by level: one moves values into the label row, the other into
 * the first path point's column.
 */
#include "sections/sampling.h"

#include <algorithm>

#include "core/grid.h"
#include "maps/projections.h"
#include "maps/state.h"
#include "sections/state.h"

namespace kest {
namespace {

// The test is a threshold, so any value above it counts as missing, not only kMissing itself.
bool missingHere(float v) { return v > 1.0e25f; }

}  // namespace

namespace sections {

// Integer division truncates: C = 20, P = 15 gives 2, while C = 10, P = 13 gives -1, which becomes
// 0.
int32_t columnOffset(int32_t C, int32_t P) { return std::max<int32_t>(0, (C - P) / 2); }

void sampleLevelPass(const float* grid, int32_t nx, int32_t ny, int32_t hour, int32_t level, float* field) {
    const auto& sd = mapsState().sectionAndDisplayState;
    const auto& s = sectionsState();
    const int32_t C = sd.SectionColumns, R = sd.SectionRows;
    const int32_t P = std::min(s.PathPointCount, kSectionPathPoints);
    // Level k is written to row k + 1, so a level below 1 or above R - 1 writes nothing.
    if (C <= 0 || R <= 0 || P <= 0 || level < 1 || level + 1 > R) return;
    int32_t first = 1, last = P;
    // A time section samples only the path point of the given hour, so hour 4 fills a single
    // column; an hour outside 1..P writes nothing.
    if (sd.TimeSectionMode > 1) {
        if (hour < 1 || hour > P) return;
        first = last = hour;
    }
    XSCOUT(grid, nx, ny, s.PathX.data(), s.PathY.data(), C, P, first, last, level, field);
}

}  // namespace sections

void XSCOUT(const float* grid, int32_t nx, int32_t ny, const float* pathX, const float* pathY, int32_t C,
            int32_t P, int32_t first, int32_t last, int32_t k, float* S) {
    if (C <= 0 || k < 0) return;
    const int32_t o = sections::columnOffset(C, P);
    // Example: C = 20, P = 15 gives o = 2; at k = 3, point 1 lands in column 3, which is cell 2 +
    // 20 * 3 = 62.
    for (int32_t p = std::max(first, 1); p <= last && p <= kSectionPathPoints; ++p) {
        const int32_t i = p + o;
        if (i > C) continue;
        const long cell = long(i - 1) + long(C) * long(k);
        if (cell >= kSectionCells) continue;
        float v = kMissing;
        BILIN(grid, nx, ny, pathX[p - 1], pathY[p - 1], v);
        S[cell] = v;
    }
}

void XBTMRW(float* S, int32_t C, int32_t, int32_t R) {
    if (C <= 0 || R <= 0 || long(C) * long(R) > kSectionCells) return;
    auto at = [&](int32_t i, int32_t j) -> float& { return S[(i - 1) + C * (j - 1)]; };
    // Column 1 has no label. Each other column searches upward from row 2 (level 1), and the first
    // value that is not missing wins.
    at(1, 1) = kMissing;
    for (int32_t i = 2; i <= C; ++i)
        for (int32_t j = 2; j <= R; ++j)
            if (!missingHere(at(i, j))) {
                at(i, 1) = at(i, j);
                break;
            }
    // This clears every level row, from index C (the start of row 2) to the end, so only the label
    // row remains.
    std::fill(S + C, S + C * R, kMissing);
}

void XLFTCL(float* S, int32_t C, int32_t P, int32_t R) {
    if (C <= 0 || R <= 0 || long(C) * long(R) > kSectionCells) return;
    auto at = [&](int32_t i, int32_t j) -> float& { return S[(i - 1) + C * (j - 1)]; };
    // s is the column of path point 1; with C = 20, P = 15 it is 3.
    const int32_t s = sections::columnOffset(C, P) + 1;
    if (s > C) return;
    for (int32_t j = 2; j <= R; ++j) {
        int32_t l = s + 1;
        while (l <= C && missingHere(at(l, j))) ++l;
        // No value right of s: the label cell stays empty, never a value of
        // another row.
        at(s, j) = l <= C ? at(l, j) : kMissing;
        // Columns s + 1 to l - 1 are already missing. From l onward the row is cleared, including
        // the value just moved; when l = C + 1 the loop does nothing.
        for (int32_t m = std::min(l, C + 1); m <= C; ++m) at(m, j) = kMissing;
    }
}

}  // namespace kest
