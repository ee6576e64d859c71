/*
 * Turns wind components into direction and speed, a rotation-corrected grid direction and a
 * combined direction-speed code, and rotates components onto an axis. DDFF walks a flat list,
 * GDRCTN and F2DDFF the sub-rectangle that forRect visits, and ROTATE the whole grid in place;
 * each writes its own missing value at a failing point.
 */
#include "gridmath/wind_direction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/grid.h"
#include "gridmath/internal.h"

namespace kest {
namespace {

// Radians to degrees as each routine has always used it (DDFF the full
// value, GDRCTN a shortened one; kept so that directions match those users
// know).
constexpr double kDdffDegrees = 57.29578;
constexpr double kGridDegrees = 57.295;

constexpr float kComponentLimit = 150.0f;
constexpr float kCalm = 1.0e-20f;
constexpr float kDirectionMissingInput = 1.0e20f;
constexpr float kDirectionMissing = 1.0e30f;
constexpr float kCodeInputLimit = 1.0e25f;

// d brought into (0, 360] (0 itself stays 0).
double turnIntoCircle(double d) {
    // For -30 fmod gives -30, so the result is 330; 400 gives 40.
    if (d < 0.0) return std::fmod(d, 360.0) + 360.0;
    if (d > 360.0) return std::fmod(d, 360.0);
    return d;
}

}  // namespace

void DDFF(const float* u, const float* v, float* direction, float* speed, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
        const float uk = u[k], vk = v[k];
        if (vk < -kComponentLimit || vk > kComponentLimit || uk > kComponentLimit || uk < -kComponentLimit) {
            direction[k] = kProfileMissing;
            speed[k] = kProfileMissing;
            continue;
        }
        // Adding 180 turns the blowing direction into the source direction: u=0, v=5 gives 180,
        // u=-5, v=0 gives 90, and calm gives 180.
        direction[k] = float(std::atan2(double(uk), double(vk)) * kDdffDegrees + 180.0);
        speed[k] = std::sqrt(uk * uk + vk * vk);
    }
}

void GDRCTN(const float* u, const float* v, const float* rotation, float* out, int32_t nx, int32_t ny,
            int32_t i1, int32_t i2, int32_t j1, int32_t j2) {
    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t k) {
        const float uk = u[k], vk = v[k];
        if (std::fabs(uk) > kDirectionMissingInput || std::fabs(vk) > kDirectionMissingInput) {
            out[k] = kDirectionMissing;
            return;
        }
        // Components within 1e-20 of zero take the axis directions directly instead of atan2.
        const bool noU = std::fabs(uk) <= kCalm, noV = std::fabs(vk) <= kCalm;
        if (noU && noV) {
            out[k] = 0.0f;
            return;
        }
        double d;
        if (noU)
            d = vk >= 0.0f ? 180.0 : 360.0;
        else if (noV)
            d = uk >= 0.0f ? 270.0 : 90.0;
        else
            d = std::atan2(-double(uk), -double(vk)) * kGridDegrees;
        out[k] = float(turnIntoCircle(d + double(rotation[k])));
    });
}

void F2DDFF(const float* speed, const float* direction, float* out, int32_t nx, int32_t ny, int32_t i1,
            int32_t i2, int32_t j1, int32_t j2) {
    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t k) {
        const float s = speed[k], dir = direction[k];
        // Also catches NaN.
        if (!(std::fabs(s) <= kCodeInputLimit) || !(std::fabs(dir) <= kCodeInputLimit)) {
            out[k] = kMissing;
            return;
        }
        double ff = std::trunc(double(s) + 0.5);
        double dd = std::trunc(double(dir) * 0.1 + 0.5);
        if (ff >= 100.0) {
            // A direction that rounds to 0 becomes 36 before the 50 is added: 2 degrees at 120
            // gives dd 86 and ff 20, so 8620.
            if (dd == 0.0) dd = 36.0;
            ff = std::min(ff, 199.0) - 100.0;
            dd += 50.0;
            out[k] = float(100.0 * dd + ff);
            return;
        }
        // Below 100, ff fits in two digits: 3 degrees at 12 gives dd 0 and code 12, which becomes
        // 3612.
        double code = 100.0 * dd + ff;
        if (code < 99.99) code += 3600.0;  // a direction below 5 degrees is written 36
        out[k] = float(code);
    });
}

void ROTATE(float* u, float* v, int32_t nx, int32_t ny, float x1, float y1, float x2, float y2) {
    const double dx = double(x2) - double(x1), dy = double(y2) - double(y1);
    if (std::fabs(dx) < 1e-25 && std::fabs(dy) < 1e-25) return;
    if (nx <= 0 || ny <= 0) return;
    // c and s are the unit vector from (x1, y1) to (x2, y2).
    const double r = std::sqrt(dx * dx + dy * dy);
    const float c = float(dx / r), s = float(dy / r);
    const size_t n = size_t(nx) * size_t(ny);
    for (size_t k = 0; k < n; ++k) {
        const float uk = u[k], vk = v[k];
        if (core::isMissing(uk) || core::isMissing(vk)) {
            u[k] = kMissing;
            v[k] = kMissing;
            continue;
        }
        // These are the along-axis and left-hand components: for a northward axis (c=0, s=1), u
        // becomes v and v becomes -u.
        u[k] = c * uk + s * vk;
        v[k] = c * vk - s * uk;
    }
}

}  // namespace kest
