#include "gridmath/vertical_interpolation.h"

#include <cstddef>
#include <string>

#include "core/grid.h"
#include "core/log.h"
#include "core/textio.h"

namespace kest {
namespace {

constexpr float kLevelAbsent = 1.0e25f;

// The lower level (1-based) of the pair that brackets x in a profile of
// levels 1..n+1 read with the given stride: 1 when the first level is
// already under x, else the first k (1..n) whose level k+1 is under x, n
// when there is none.
int32_t bracketingLevel(float x, const float* profile, size_t stride, int32_t n) {
    if (x > profile[0]) return 1;
    for (int32_t k = 1; k < n; ++k)
        if (profile[size_t(k) * stride] < x) return k;
    return n;
}

}  // namespace

void LININT(const float* coordinate, const float* field, float* slope, int32_t nx, int32_t ny, int32_t nk,
            float* out, int32_t count, const float* newCoordinates, int32_t& status) {
    if (nk < 2 || nk > kMaxInterpolationLevels) {
        core::logLine("LININT: " + std::to_string(nk) + " LEVELS; BETWEEN 2 AND " +
                      std::to_string(kMaxInterpolationLevels) + " CAN BE INTERPOLATED");
        status = 1;
        return;
    }
    status = 0;
    if (nx <= 0 || ny <= 0) return;
    const size_t n = size_t(nx) * size_t(ny);
    for (int32_t k = 0; k < nk - 1; ++k)
        for (size_t p = 0; p < n; ++p) {
            const size_t lo = size_t(k) * n + p, hi = lo + n;
            const float dc = coordinate[hi] - coordinate[lo];
            const bool missing = coordinate[lo] > kLevelAbsent || coordinate[hi] > kLevelAbsent ||
                                 field[lo] > kLevelAbsent || field[hi] > kLevelAbsent || dc == 0.0f;
            slope[lo] = missing ? kMissing : (field[hi] - field[lo]) / dc;
        }
    for (size_t p = 0; p < n; ++p) slope[size_t(nk - 1) * n + p] = slope[size_t(nk - 2) * n + p];

    for (int32_t m = 0; m < count; ++m) {
        const float x = newCoordinates[m];
        for (size_t p = 0; p < n; ++p) {
            const int32_t k = bracketingLevel(x, coordinate + p, n, nk - 1);
            const size_t at = size_t(k - 1) * n + p;
            const float s = slope[at];
            out[size_t(m) * n + p] = s > kLevelAbsent ? kMissing : (x - coordinate[at]) * s + field[at];
        }
    }
    if (nx >= 15 && ny >= 15 && count >= 5)
        core::logLine("LININT: FNEW(I,J,K) = " +
                      core::fmtE(double(out[4 * n + size_t(14) * size_t(nx) + 14]), 12, 5));
}

}  // namespace kest
