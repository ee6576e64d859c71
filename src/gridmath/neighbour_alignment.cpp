#include "gridmath/neighbour_alignment.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "core/log.h"
#include "core/textio.h"

namespace kest {
namespace {

// Inputs above 1e29 are missing: the grids' 9.9E31 and the kernels' 1e30
// among them. A missing result is 1e37, as in the other vector diagnostics.
constexpr float kVectorMissingInput = 1.0e29f;
constexpr float kAlignMissing = 1.0e37f;

std::string values(std::initializer_list<float> list) {
    std::string s;
    for (float x : list) s += core::fmtE(double(x), 12, 4);
    return s;
}

// The first ten values of row 11 after the caption, when the row exists.
void logRow11(const char* caption, const float* g, int32_t nx, int32_t ny) {
    if (ny < 11) return;
    std::string line = caption;
    const float* row = g + size_t(10) * size_t(nx);
    for (int32_t i = 0; i < std::min<int32_t>(nx, 10); ++i) line += core::fmtE(double(row[i]), 12, 4);
    core::logLine(line);
}

}  // namespace

void G2G17(const float* u, const float* v, int32_t nx, int32_t ny, float* out) {
    if (nx <= 0 || ny <= 0) return;
    const bool perPoint = core::tracing();
    logRow11("G2G: UDX = ", u, nx, ny);
    logRow11("G2G: VDY = ", v, nx, ny);
    auto at = [nx](int32_t i, int32_t j) { return size_t(j - 1) * size_t(nx) + size_t(i - 1); };
    // The border has no eight neighbours: it holds the missing value, never
    // what the output held before.
    std::fill(out, out + size_t(nx) * size_t(ny), kAlignMissing);
    for (int32_t j = 2; j <= ny - 1; ++j)
        for (int32_t i = 2; i <= nx - 1; ++i) {
            const size_t c = at(i, j);
            float& o = out[c];
            o = kAlignMissing;
            if (perPoint) core::logLine("G2G: U/V = " + values({u[c], v[c]}));
            if (u[c] > kVectorMissingInput || v[c] > kVectorMissingInput) {
                if (perPoint) core::logLine("G2G: GOING TO 17089");
                continue;
            }
            for (int32_t dj = -1; dj <= 1; ++dj)
                for (int32_t di = -1; di <= 1; ++di) {
                    if (di == 0 && dj == 0) continue;
                    const size_t m = at(i + di, j + dj);
                    if (u[m] > kVectorMissingInput || v[m] > kVectorMissingInput) continue;
                    const float w = std::fabs(u[c] * u[m] + v[c] * v[m]);
                    if (perPoint) core::logLine("G2G: 1 WWW = " + values({w}));
                    if (o == kAlignMissing || o < w) o = w;
                    if (perPoint) core::logLine("G2G: 2 SCALAR = " + values({o}));
                }
            if (o < kAlignMissing) o = std::sqrt(o);
            if (perPoint) core::logLine("G2G: 3 SCALAR = " + values({o}));
        }
    logRow11("G2G: SCALAR = ", out, nx, ny);
}

}  // namespace kest
