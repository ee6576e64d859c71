/*
 * Implements kinematic operations on the grid stack and on plain grids. The stack routines find
 * their operands at the top of the stack through count, check with stackHolds that the slots they
 * write above the top fit, and take derivatives with DDX, DDY or VDDELS. They then combine the
 * derivatives point by point and finally move count and relabel slots. KNMTC works on plain grids
 * with two work grids of its own, and KNMTCS applies it to the top two stack slots.
 */
#include "gridmath/kinematics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "core/grid.h"
#include "core/log.h"
#include "core/physical_constants.h"
#include "gridmath/finite_differences.h"
#include "gridmath/grid_kernels.h"
#include "gridmath/internal.h"
#include "gridmath/stack_slots.h"

namespace kest {

using gridmath::setSlotLabel;
using gridmath::stackHolds;
using gridmath::stackSlot;

namespace {

// A derivative above this counts as missing when derivatives are combined.
constexpr float kDerivativeMissing = 1.0e25f;
// A neighbour or input above this counts as missing.
constexpr float kKinematicsUsable = 1.0e29f;

// Clamps the whole-grid bounds to the int16 range that the derivative routines take.
int16_t to16(int32_t v) { return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

bool isKinematicWord(Word w) {
    return w == Word("RVRT") || w == Word("DVRG") || w == Word("SHDF") || w == Word("STDF");
}

}  // namespace

void GRAD(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, const float* interval, int16_t i1,
          int16_t i2, int16_t j1, int16_t j2, int32_t& status) {
    core::TraceScope t("grad");
    const int32_t k = count;
    // The scalar sits at slot k, and two free slots above it receive dy and dx.
    if (k < 1 || !stackHolds(stack, nx, ny, k + 2, "GRAD")) {
        status = 11;
        return;
    }
    float* s = stackSlot(stack, nx, ny, k);
    float* dy = stackSlot(stack, nx, ny, k + 1);
    float* dx = stackSlot(stack, nx, ny, k + 2);
    DDY(s, dy, interval, nx, ny, i1, i2, j1, j2);
    DDX(s, dx, interval, nx, ny, i1, i2, j1, j2);
    // Afterwards slot k holds d/dx and slot k+1 holds d/dy, which count k+1 makes the top. Outside
    // the sub-rectangle, slot k keeps the scalar.
    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t p) { s[p] = dx[p]; });
    count = k + 1;
    status = 0;
}

void ADVECT(std::span<float> stack, std::span<Word> labels, int32_t nx, int32_t ny, const float* interval,
            int32_t& count, int16_t i1, int16_t i2, int16_t j1, int16_t j2, int32_t& status) {
    core::TraceScope t("advect");
    const int32_t e = count;
    if (e < 3 || !stackHolds(stack, nx, ny, e + 1, "ADVECT")) {
        status = 11;
        return;
    }
    float* u = stackSlot(stack, nx, ny, e - 2);
    const float* v = stackSlot(stack, nx, ny, e - 1);
    const float* s = stackSlot(stack, nx, ny, e);
    float* work = stackSlot(stack, nx, ny, e + 1);
    // The product is computed over the whole grid; the sub-rectangle limits only what is copied
    // back below.
    VDDELS(s, u, v, work, interval, nx, ny, 1, to16(nx), 1, to16(ny));
    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t p) {
        const float x = work[p];
        // The result is minus the vector times the gradient and replaces u. Count e-2 pops v and
        // the scalar.
        u[p] = x > kKinematicsUsable ? kMissing : -x;
    });
    count = e - 2;
    setSlotLabel(labels, e - 2, Word("ADVT"));
    status = 0;
}

void KNMTC(const float* scale, float* u, const float* v, float* out, const float* interval, int32_t nx,
           int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2, int16_t scaleMode, Word word) {
    core::TraceScope t("knmtc");
    if (nx <= 0 || ny <= 0) return;
    const size_t n = size_t(nx) * size_t(ny);
    // Two work grids for the call; every point the combination reads is
    // written by the derivatives first.
    auto first = std::make_unique_for_overwrite<float[]>(n);
    auto second = std::make_unique_for_overwrite<float[]>(n);
    // This changes the caller's u in place, before the derivatives (a division when scaleMode <
    // 0). A null scale skips it.
    if (scaleMode != 0 && scale) GMLTDV(scale, u, u, scaleMode > 0 ? 1 : -1, nx, ny, i1, i2, j1, j2);

    float sign = 1.0f;
    if (word == Word("DVRG") || word == Word("STDF")) {
        DDX(u, first.get(), interval, nx, ny, i1, i2, j1, j2);
        DDY(v, second.get(), interval, nx, ny, i1, i2, j1, j2);
        // The four words compute: DVRG = du/dx + dv/dy, STDF = du/dx - dv/dy, RVRT = dv/dx -
        // du/dy, SHDF = dv/dx + du/dy.
        sign = word == Word("DVRG") ? 1.0f : -1.0f;
    } else if (word == Word("RVRT") || word == Word("SHDF")) {
        DDX(v, first.get(), interval, nx, ny, i1, i2, j1, j2);
        DDY(u, second.get(), interval, nx, ny, i1, i2, j1, j2);
        sign = word == Word("SHDF") ? 1.0f : -1.0f;
    } else {
        // An unknown word returns with out untouched.
        return;
    }
    const float* a = first.get();
    const float* b = second.get();
    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t p) {
        const float x = a[p], y = b[p];
        out[p] = (x > kDerivativeMissing || y > kDerivativeMissing) ? kMissing : x + sign * y;
    });
}

void KNMTCS(std::span<float> stack, int32_t nx, int32_t ny, const float* interval, int32_t& count, int16_t,
            int16_t, int16_t, int16_t, Word word, int32_t& status) {
    core::TraceScope t("knmtcs");
    const int32_t e = count;
    // The call needs two operands, a known word and one free slot above the top. Only the unknown
    // word is logged here.
    if (e < 2 || !isKinematicWord(word) || !stackHolds(stack, nx, ny, e + 1, "KNMTCS")) {
        if (e >= 2 && !isKinematicWord(word)) core::logLine("KNMTCS: NO KINEMATIC QUANTITY " + word.str());
        status = 11;
        return;
    }
    float* u = stackSlot(stack, nx, ny, e - 1);
    const float* v = stackSlot(stack, nx, ny, e);
    float* out = stackSlot(stack, nx, ny, e + 1);
    KNMTC(nullptr, u, v, out, interval, nx, ny, 1, to16(nx), 1, to16(ny), 0, word);
    count = e - 1;
    // The result is copied down into u's slot, which becomes the top after count e-1 pops v.
    GCOPY(out, u, nx, ny, 0);
    status = 0;
}

void WGEOSX(std::span<float> stack, std::span<Word> labels, int32_t nx, int32_t ny, int32_t& count,
            const float* interval, const float* coriolis, int16_t i1, int16_t i2, int16_t j1, int16_t j2,
            int32_t& status) {
    core::TraceScope t("wgeosx");
    // Status stays 99 for an empty stack.
    status = 99;
    const int32_t f = count;
    if (f < 1) return;
    if (!stackHolds(stack, nx, ny, f + 2, "WGEOSX")) {
        status = 11;
        return;
    }
    float* z = stackSlot(stack, nx, ny, f);
    float* dzdy = stackSlot(stack, nx, ny, f + 1);
    float* dzdx = stackSlot(stack, nx, ny, f + 2);
    DDY(z, dzdy, interval, nx, ny, i1, i2, j1, j2);
    setSlotLabel(labels, f + 1, Word("DDY "));
    DDX(z, dzdx, interval, nx, ny, i1, i2, j1, j2);
    setSlotLabel(labels, f + 2, Word("DDX "));
    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t p) {
        const float cor = coriolis[p], zy = dzdy[p], zx = dzdx[p];
        // The negated test also rejects a NaN Coriolis parameter. Any failed test makes both wind
        // components missing at that point.
        if (!(std::fabs(cor) >= kSmallestCoriolis) || cor > kKinematicsUsable || zy > kKinematicsUsable || zx > kKinematicsUsable) {
            z[p] = kMissing;
            dzdy[p] = kMissing;
            return;
        }
        const float gf = float(core::kGravity) / cor;
        // The point computes u = -(g/f) dz/dy and v = (g/f) dz/dx. z is overwritten only after zy
        // and zx have been read.
        z[p] = -gf * zy;
        dzdy[p] = gf * zx;
    });
    setSlotLabel(labels, f, Word("UGEO"));
    setSlotLabel(labels, f + 1, Word("VGEO"));
    // UGEO stays in slot f and VGEO is on top; slot f+2 is left as work.
    count = f + 1;
    status = 0;
}

}  // namespace kest
