/*
 * Computes horizontal differences per metre on 1-based grids stored row after row, first index
 * fastest. Each routine clips its sub-rectangle to the grid first and checks every neighbour and
 * interval before dividing. DDY, CALGRIDINT and VDDELS read the row interval from the shared
 * gridmath state on every call, so that state must describe the retrieved grid before they run.
 * Below 1e-20 they use the interval grid instead.
 */
#include "gridmath/finite_differences.h"

#include <algorithm>
#include <cstddef>

#include "core/grid.h"
#include "core/log.h"
#include "gridmath/state.h"

namespace kest {
namespace {

// A neighbour above this cannot take part in a difference.
constexpr float kUsable = 1.0e29f;
// The row interval serves for every y difference from this value up.
constexpr float kRowIntervalSet = 1.0e-20f;

// The sub-rectangle clipped to the grid (1-based, inclusive); empty when
// last < first.
struct Rect {
    int32_t ia, ib, ja, jb;
    bool empty() const { return ib < ia || jb < ja; }
};
// For example, nx 10, i1 -3 and i2 20 give columns 1..10. i1 12 with nx 10 gives ia 12 > ib 10,
// which is an empty rectangle.
Rect clip(int32_t nx, int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2) {
    return {std::max<int32_t>(i1, 1), std::min<int32_t>(i2, nx), std::max<int32_t>(j1, 1),
            std::min<int32_t>(j2, ny)};
}

float rowInterval() { return gridmathState().gridIntervals.ConstantRowInterval; }

// Gives the 0-based offset of point (i, j). The row pointers below subtract one more, so they can
// be indexed by the 1-based column directly.
size_t at(int32_t nx, int32_t i, int32_t j) { return size_t(j - 1) * size_t(nx) + size_t(i - 1); }

}  // namespace

void DDX(const float* field, float* out, const float* interval, int32_t nx, int32_t ny, int16_t i1,
         int16_t i2, int16_t j1, int16_t j2) {
    core::TraceScope t("ddx");
    if (nx <= 0 || ny <= 0) return;
    const Rect r = clip(nx, ny, i1, i2, j1, j2);
    if (r.empty()) return;
    for (int32_t j = r.ja; j <= r.jb; ++j) {
        const float* f = field + at(nx, 1, j) - 1;  // f[i] is column i of the row
        const float* d = interval + at(nx, 1, j) - 1;
        float* o = out + at(nx, 1, j) - 1;
        // One-sided at the first and last column of the sub-rectangle (the
        // point itself on both sides when it has one column).
        auto edge = [&](int32_t i, int32_t left, int32_t right) {
            const float a = f[left], b = f[right], di = d[i];
            o[i] = (di >= 1.0f && di <= kUsable && a <= kUsable && b <= kUsable) ? (b - a) / di : kMissing;
        };
        // For example, with ia 1 and ib 5, column 1 gets (f[2]-f[1])/d[1]. With ia = ib both
        // neighbours are the point itself, so b - a is 0 and the column gives 0.
        edge(r.ia, r.ia, std::min(r.ia + 1, r.ib));
        for (int32_t i = r.ia + 1; i < r.ib; ++i) {
            const float a = f[i - 1], b = f[i + 1], di = d[i];
            const bool usable = di >= 1.0f && di <= kUsable && a <= kUsable && b <= kUsable;
            // The neighbours lie two intervals apart, hence 2*di. The interval is taken at the
            // centre point, not at the neighbours.
            o[i] = usable ? (b - a) / (2.0f * di) : kMissing;
        }
        // This is skipped for a single column, whose only point the first edge call already wrote.
        if (r.ib > r.ia) edge(r.ib, r.ib - 1, r.ib);
    }
}

void DDY(const float* field, float* out, const float* interval, int32_t nx, int32_t ny, int16_t i1,
         int16_t i2, int16_t j1, int16_t j2) {
    core::TraceScope t("ddy");
    if (nx <= 0 || ny <= 0) return;
    const Rect r = clip(nx, ny, i1, i2, j1, j2);
    if (r.empty()) return;
    const float rowDy = rowInterval();
    // The choice is made once per call. The threshold keeps an unset (zero) row interval from
    // being used as a distance.
    const bool constantRows = rowDy >= kRowIntervalSet;
    for (int32_t j = r.ja; j <= r.jb; ++j) {
        // One-sided at the first and last row of the sub-rectangle.
        const int32_t lower = j == r.ja ? j : j - 1;
        const int32_t upper = j == r.jb ? j : j + 1;
        // For example, with rows ja 1 to jb 4: row 1 uses rows 1 and 2 with factor 1, row 2 uses
        // rows 1 and 3 with factor 2, and row 4 uses rows 3 and 4 with factor 1. A single row has
        // lower = upper = j and gives 0.
        const float factor = (lower < j && upper > j) ? 2.0f : 1.0f;
        const float* lo = field + at(nx, 1, lower) - 1;
        const float* up = field + at(nx, 1, upper) - 1;
        const float* d = interval + at(nx, 1, j) - 1;
        float* o = out + at(nx, 1, j) - 1;
        for (int32_t i = r.ia; i <= r.ib; ++i) {
            const float dy = constantRows ? rowDy : d[i];
            const float a = lo[i], b = up[i];
            const bool usable = dy >= 1.0f && dy <= kUsable && a <= kUsable && b <= kUsable;
            o[i] = usable ? (b - a) / (factor * dy) : kMissing;
        }
    }
}

void CALGRIDINT(float* interval, float* xDoubled, float* yDoubled, int32_t nx, int32_t ny) {
    core::TraceScope t("calgridint");
    if (nx <= 0 || ny <= 0) return;
    const size_t n = size_t(nx) * size_t(ny);
    const float rowDy = rowInterval();
    const bool constantRows = rowDy >= kRowIntervalSet;
    for (size_t k = 0; k < n; ++k) {
        // Each interval is read into d before either output is written, which is what lets an
        // output share storage with interval.
        const float d = interval[k];
        yDoubled[k] = 2.0f * (constantRows ? rowDy : d);
        xDoubled[k] = 2.0f * d;
    }
}

void VDDELS(const float* s, const float* u, const float* v, float* out, const float* interval, int32_t nx,
            int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2) {
    core::TraceScope t("vddels");
    if (nx <= 0 || ny <= 0) return;
    const Rect r = clip(nx, ny, i1, i2, j1, j2);
    if (r.empty()) return;
    const float rowDy = rowInterval();
    const bool constantRows = rowDy >= kRowIntervalSet;
    for (int32_t j = r.ja; j <= r.jb; ++j) {
        // The one-sided edges are those of the whole grid.
        const int32_t lower = std::max(j - 1, 1), upper = std::min(j + 1, ny);
        const float yFactor = (lower < j && upper > j) ? 2.0f : 1.0f;
        const size_t row = at(nx, 1, j), rowLo = at(nx, 1, lower), rowUp = at(nx, 1, upper);
        for (int32_t i = r.ia; i <= r.ib; ++i) {
            const int32_t left = std::max(i - 1, 1), right = std::min(i + 1, nx);
            // For example, i = 1 gives left 1, right 2 and factor 1. i = nx gives left nx-1, right
            // nx and factor 1. With nx = 1 left equals right, so the x term is 0.
            const float xFactor = (left < i && right > i) ? 2.0f : 1.0f;
            const size_t k = row + size_t(i - 1);
            const float d = interval[k];
            const float dy = constantRows ? rowDy : d;
            const float sl = s[row + size_t(left - 1)], sr = s[row + size_t(right - 1)];
            const float sd = s[rowLo + size_t(i - 1)], su = s[rowUp + size_t(i - 1)];
            const float uk = u[k], vk = v[k];
            const bool usable = sl <= kUsable && sr <= kUsable && sd <= kUsable && su <= kUsable &&
                                uk <= kUsable && vk <= kUsable && d >= 1.0f && d <= kUsable && dy >= 1.0f &&
                                dy <= kUsable;
            // Both terms depend on one shared test, so a single missing neighbour in either
            // direction makes the whole point missing.
            out[k] = usable ? (sr - sl) * uk / (xFactor * d) + (su - sd) * vk / (yFactor * dy) : kMissing;
        }
    }
}

}  // namespace kest
