// The Jacobian of two grids and the winds of an hour pair: the
// inertial-advective wind and the isallobaric wind
//   V_isal = (1/f) k x dVg/dt:  x = -(1/f) d(vg)/dt,  y = (1/f) d(ug)/dt,
// with the geostrophic wind of the heights at the two hours and dt the time
// between them.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "core/log.h"
#include "core/physical_constants.h"
#include "dynamics/diagnostics.h"
#include "dynamics/field_access.h"
#include "griddata/state.h"
#include "gridmath/kinematics.h"

namespace kest {
namespace {

using dynamics::isMissing;

// Returns true as soon as one value is 9.9E31 by dynamics::isMissing; an empty list gives false.
bool missing(std::initializer_list<float> values) {
    for (float v : values)
        if (isMissing(v)) return true;
    return false;
}

// The new pair of the two-hour winds: slots c and c + 1 all 9.9E31.
void missingPair(std::span<float> gridStack, size_t n, int32_t c) {
    // Slot c (1-based) starts at (c - 1) * n, so the 2n floats cover slots c and c + 1, the places
    // where CALCINAD and CALCISAL write x and y; gridStack must hold at least (c + 1) * n floats.
    std::fill_n(gridStack.data() + size_t(c - 1) * n, 2 * n, dynamics::kMissing);
}

}  // namespace

// Takes the grids in slots count - 1 and count (count must be at least 2), writes their Jacobian
// da/dx db/dy - da/dy db/dx over the lower one and pops one slot.
void CALCJCBN(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t& count) {
    const size_t n = size_t(nx) * size_t(ny);
    std::vector<float> d(n);
    float* a = gridStack.data() + size_t(count - 2) * n;
    const float* b = a + n;
    // When DMAP cannot be had, the derivatives are still formed from the unfilled d, but the loop
    // below discards them and sets every point missing.
    const bool haveDistances = dynamics::fetchMapField(Word("DMAP"), d) == 0;
    const std::vector<float> ga(a, a + n), gb(b, b + n);
    const auto ax = dynamics::ddx(ga, d, nx, ny), ay = dynamics::ddy(ga, d, nx, ny);
    const auto bx = dynamics::ddx(gb, d, nx, ny), by = dynamics::ddy(gb, d, nx, ny);
    // The count drops even when every point comes out missing, so the stack depth is the same on
    // both paths.
    count -= 1;
    for (size_t p = 0; p < n; ++p)
        a[p] = !haveDistances || missing({ax[p], ay[p], bx[p], by[p]}) ? dynamics::kMissing
                                                                       : ax[p] * by[p] - ay[p] * bx[p];
}

// Pushes one slot: x goes to slot c and y to slot c + 1, and count becomes c + 1. On any failed
// fetch both slots are set missing and status takes that fetch's status.
void CALCINAD(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t& count, int32_t& status) {
    const size_t n = size_t(nx) * size_t(ny);
    const int32_t c = count;
    count = c + 1;
    status = 0;
    const auto& fs = griddataState().fieldSelection;
    const Word level = fs.CurrentLevelCode;
    const int16_t h1 = fs.HourPair[0], h2 = fs.HourPair[1];
    std::vector<float> d(n), u1(n), v1(n), u2(n), v2(n);
    // The loop runs once, over the DMAP status alone.
    for (int32_t st : {dynamics::fetchMapField(Word("DMAP"), d)})
        if (st != 0) return missingPair(gridStack, n, c), void(status = st);
    // Fetches u and v at the first hour, then u and v at the second; the first failure ends the
    // call, so later fields are never read.
    for (auto [code, hour, grid] : {std::tuple{"UGRD", h1, &u1}, std::tuple{"VGRD", h1, &v1},
                                    std::tuple{"UGRD", h2, &u2}, std::tuple{"VGRD", h2, &v2}})
        if (int32_t st = dynamics::fetchField(Word(code), level, hour, *grid, nx, ny); st != 0)
            return missingPair(gridStack, n, c), void(status = st);
    // The doubled grid distances of the centred differences.
    const float dyRow = dynamics::rowInterval();
    const auto u2x = dynamics::ddx(u2, d, nx, ny), u2y = dynamics::ddy(u2, d, nx, ny);
    const auto v2x = dynamics::ddx(v2, d, nx, ny), v2y = dynamics::ddy(v2, d, nx, ny);
    float* x = gridStack.data() + size_t(c - 1) * n;
    float* y = x + n;
    for (size_t p = 0; p < n; ++p) {
        if (missing({u1[p], v1[p], u2[p], v2[p], u2x[p], u2y[p], v2x[p], v2y[p], d[p]})) {
            x[p] = y[p] = dynamics::kMissing;
            continue;
        }
        // Where rowInterval is not positive, the point's own distance serves for both factors.
        // Example: d = 100, dyRow = 0 gives f1 = f2 = 200; with u1 = 1 and v1 = 2, xx = 2*200 -
        // 1*200 = 200.
        const float f1 = 2.0f * d[p], f2 = 2.0f * (dyRow > 0.0f ? dyRow : d[p]);
        const float xx = v1[p] * f1 - u1[p] * f2;
        // The bracket is the advection of the second hour's wind by the first hour's wind: u1
        // du2/dx + v1 du2/dy here, and the same with v2 for y.
        x[p] = xx * v2[p] + (u1[p] * u2x[p] + v1[p] * u2y[p]);
        y[p] = -xx * u2[p] + (u1[p] * v2x[p] + v1[p] * v2y[p]);
    }
}

// Pushes one slot like CALCINAD: x at slot c, y at slot c + 1, count c + 1, and both missing on
// any failed fetch.
void CALCISAL(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t& count, int32_t& status) {
    const size_t n = size_t(nx) * size_t(ny);
    const int32_t c = count;
    count = c + 1;
    status = 0;
    const auto& fs = griddataState().fieldSelection;
    const Word level = fs.CurrentLevelCode;
    const int16_t h1 = fs.HourPair[0], h2 = fs.HourPair[1];
    std::vector<float> d(n), f(n), z1(n), z2(n);
    for (int32_t st : {dynamics::fetchMapField(Word("DMAP"), d), dynamics::fetchMapField(Word("FFFF"), f)})
        if (st != 0) return missingPair(gridStack, n, c), void(status = st);
    for (auto [hour, grid] : {std::pair{h1, &z1}, std::pair{h2, &z2}})
        if (int32_t st = dynamics::fetchField(Word("HGHT"), level, hour, *grid, nx, ny); st != 0)
            return missingPair(gridStack, n, c), void(status = st);
    // Seconds between the hours; hours 6 and 12 give 21600 s. With h2 before h1, dt is negative
    // and both components change sign.
    const float dt = 3600.0f * float(h2 - h1);
    if (dt == 0.0f) {
        core::logLine("ISAL: THE HOURS OF THE PAIR ARE THE SAME");
        // The pair is set missing but status stays 0.
        return missingPair(gridStack, n, c);
    }
    // The tendency of the geostrophic wind: ug = -(g/f) dZ/dy, vg = (g/f) dZ/dx.
    std::vector<float> dz(n);
    // Differencing the heights first means only the height change is differentiated.
    for (size_t p = 0; p < n; ++p) dz[p] = missing({z1[p], z2[p]}) ? dynamics::kMissing : z2[p] - z1[p];
    const auto dzx = dynamics::ddx(dz, d, nx, ny), dzy = dynamics::ddy(dz, d, nx, ny);
    float* x = gridStack.data() + size_t(c - 1) * n;
    float* y = x + n;
    for (size_t p = 0; p < n; ++p) {
        // Points where |f| is below kSmallestCoriolis are set missing, since the result divides by
        // f twice.
        if (missing({f[p], dzx[p], dzy[p]}) || std::fabs(f[p]) < kSmallestCoriolis) {
            x[p] = y[p] = dynamics::kMissing;
            continue;
        }
        // Example: f = 1.0E-4, dt = 21600 s and dzx = 1.0E-4 give vgTendency = g / 21600 and x =
        // -g / 2.16 m/s.
        const float ugTendency = -float(core::kGravity) * dzy[p] / (f[p] * dt);
        const float vgTendency = float(core::kGravity) * dzx[p] / (f[p] * dt);
        x[p] = -vgTendency / f[p];
        y[p] = ugTendency / f[p];
    }
}

}  // namespace kest
