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

struct Trace {
    const char* name;
    explicit Trace(const char* n) : name(n) { traceStart(name); }
    ~Trace() { traceEnd(name); }
};

// The sub-rectangle clipped to the grid (1-based, inclusive); empty when
// last < first.
struct Rect {
    int32_t ia, ib, ja, jb;
    bool empty() const { return ib < ia || jb < ja; }
};
Rect clip(int32_t nx, int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2) {
    return {std::max<int32_t>(i1, 1), std::min<int32_t>(i2, nx), std::max<int32_t>(j1, 1),
            std::min<int32_t>(j2, ny)};
}

float rowInterval() { return gridmathState().gridIntervals.ConstantRowInterval; }

size_t at(int32_t nx, int32_t i, int32_t j) { return size_t(j - 1) * size_t(nx) + size_t(i - 1); }

}  // namespace

void DDX(const float* field, float* out, const float* interval, int32_t nx, int32_t ny, int16_t i1,
         int16_t i2, int16_t j1, int16_t j2) {
    Trace t("ddx");
    if (nx <= 0 || ny <= 0) return;
    const Rect r = clip(nx, ny, i1, i2, j1, j2);
    if (r.empty()) return;
    for (int32_t j = r.ja; j <= r.jb; ++j) {
        const size_t row = at(nx, 1, j);
        for (int32_t i = r.ia; i <= r.ib; ++i) {
            const int32_t left = i == r.ia ? i : i - 1;
            const int32_t right = i == r.ib ? i : i + 1;
            const size_t k = row + size_t(i - 1);
            const float d = interval[k];
            const float divisor = (left < i && right > i) ? 2.0f * d : d;
            const float a = field[row + size_t(left - 1)], b = field[row + size_t(right - 1)];
            if (d >= 1.0f && d <= kUsable && a <= kUsable && b <= kUsable && divisor > 1.0e-10f)
                out[k] = (b - a) / divisor;
            else
                out[k] = kMissing;
        }
    }
}

void DDY(const float* field, float* out, const float* interval, int32_t nx, int32_t ny, int16_t i1,
         int16_t i2, int16_t j1, int16_t j2) {
    Trace t("ddy");
    if (nx <= 0 || ny <= 0) return;
    const Rect r = clip(nx, ny, i1, i2, j1, j2);
    if (r.empty()) return;
    const float rowDy = rowInterval();
    const bool constantRows = rowDy >= kRowIntervalSet;
    for (int32_t j = r.ja; j <= r.jb; ++j) {
        const int32_t lower = j == r.ja ? j : j - 1;
        const int32_t upper = j == r.jb ? j : j + 1;
        const float factor = (lower < j && upper > j) ? 2.0f : 1.0f;
        const size_t row = at(nx, 1, j), rowLo = at(nx, 1, lower), rowUp = at(nx, 1, upper);
        for (int32_t i = r.ia; i <= r.ib; ++i) {
            const size_t c = size_t(i - 1);
            const float dy = constantRows ? rowDy : interval[row + c];
            const float divisor = factor * dy;
            const float a = field[rowLo + c], b = field[rowUp + c];
            if (dy >= 1.0f && dy <= kUsable && a <= kUsable && b <= kUsable && divisor > 1.0e-10f)
                out[row + c] = (b - a) / divisor;
            else
                out[row + c] = kMissing;
        }
    }
}

void CALGRIDINT(float* interval, float* xDoubled, float* yDoubled, int32_t nx, int32_t ny) {
    Trace t("calgridint");
    if (nx <= 0 || ny <= 0) return;
    const size_t n = size_t(nx) * size_t(ny);
    const float rowDy = rowInterval();
    const bool constantRows = rowDy >= kRowIntervalSet;
    for (size_t k = 0; k < n; ++k) {
        const float d = interval[k];
        yDoubled[k] = 2.0f * (constantRows ? rowDy : d);
        xDoubled[k] = 2.0f * d;
    }
}

void VDDELS(const float* s, const float* u, const float* v, float* out, const float* interval, int32_t nx,
            int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2) {
    Trace t("vddels");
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
            out[k] = usable ? (sr - sl) * uk / (xFactor * d) + (su - sd) * vk / (yFactor * dy) : kMissing;
        }
    }
}

}  // namespace kest
