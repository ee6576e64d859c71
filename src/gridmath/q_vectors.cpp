/*
 * Computes the frontogenesis vector or the Q-vector of potential temperature on the grid stack. It
 * fetches theta, then either the observed wind (with a chain of surface fallback levels) or the
 * height field, then the map grid distance and, in the geostrophic modes, the Coriolis grid. The
 * geostrophic modes turn the height gradient into u and v. Six derivatives follow, and the two
 * components overwrite the theta and u slots. The bound field source's current level is shared
 * state: the wind fallback changes it and always sets it back.
 */
#include "gridmath/q_vectors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "core/grid.h"
#include "core/log.h"
#include "core/physical_constants.h"
#include "core/word.h"
#include "gridmath/field_source.h"
#include "gridmath/finite_differences.h"
#include "gridmath/kinematics.h"
#include "gridmath/stack_slots.h"

namespace kest {

using gridmath::stackHolds;
using gridmath::stackSlot;

namespace {

// Derivatives, Coriolis values and geostrophic inputs above this count as missing.
constexpr float kQUsable = 1.0e29f;

// Fetches u and v into slots e + 2, e + 3; the pair counts as found only
// when both fetches succeed. status: that of the first failed fetch.
void fetchPair(std::span<float> stack, int32_t nx, int32_t ny, int32_t e, int32_t entry, int32_t& status) {
    const size_t n = size_t(nx) * size_t(ny);
    // Each fetch starts from the caller's entry status. The two results are kept apart, so the u
    // status wins when both fail.
    int32_t su = entry, sv = entry;
    gridmath::gridFieldSource().fetch(Word("UGRD"), stack.subspan(size_t(e + 1) * n), nx, ny, su);
    gridmath::gridFieldSource().fetch(Word("VGRD"), stack.subspan(size_t(e + 2) * n), nx, ny, sv);
    status = su != 0 ? su : sv;
}

// The observed wind with the surface fallback; the level is restored.
void observedWind(std::span<float> stack, int32_t nx, int32_t ny, int32_t e, int32_t entry, int32_t& status) {
    GridFieldSource& src = gridmath::gridFieldSource();
    // Saved before any fetch so that the fallback chain can restore it.
    const Word level = src.currentLevel();
    fetchPair(stack, nx, ny, e, entry, status);
    // Only a failure at " SFC" starts the fallback. At any other level the pair's own status goes
    // back as it is.
    if (status == 0 || level != Word(" SFC")) return;
    struct Fallback {
        const char* failed;
        const char* next;
    };
    const Fallback steps[] = {{"QFVECTOR: SFC WIND ERROR!!!!!!!!!!!!!!!!!", "  2M"},
                              {"QFVECTOR: 2M WIND ERROR!!!!!!!!!!!!!!!!!!!", " 10M"},
                              {"QFVECTOR: 10M WIND ERROR!!!!!!!!!!!!!!!!!!", "B015"}};
    // Levels are tried in order. Each failed level is logged before the next is set, and the first
    // level where both components arrive ends the chain.
    for (const Fallback& f : steps) {
        core::logLine(f.failed);
        src.setCurrentLevel(Word(f.next));
        fetchPair(stack, nx, ny, e, entry, status);
        if (status == 0) break;
    }
    if (status != 0) {
        core::logLine("NO SURFACE WINDS FOUND...UNABLE TO CALCULATE ");
        // Status 1 replaces the last fetch status.
        status = 1;
    }
    // Restored on success and on failure, so later requests see the caller's level.
    src.setCurrentLevel(level);
}

}  // namespace

void QFVECTOR(std::span<float> stack, int32_t nx, int32_t ny, int32_t mode, int32_t count, int32_t, int32_t,
              int32_t& status) {
    core::traceStart("qfvector");
    // Ends the trace on every return, the early status-11 returns included.
    struct TraceEnd {
        ~TraceEnd() { core::traceEnd("qfvector"); }
    } traceEndOnReturn;
    // A non-zero entry status is not an error here; it is only handed on to each wind request.
    const int32_t entry = status;
    status = 0;
    const int32_t e = count;
    const bool observed = mode == 1 || mode == 3, geostrophic = mode == 2 || mode == 4;
    if (!observed && !geostrophic) {
        core::logLine("QFVECTOR: NO WIND FOR MODE " + std::to_string(mode));
        status = 11;
        return;
    }
    // Slot e + 12, the height grid, is the highest slot written, so the check covers every slot
    // this routine touches.
    if (e < 0 || !stackHolds(stack, nx, ny, e + 12, "QFVECTOR")) {
        status = 11;
        return;
    }
    const size_t n = size_t(nx) * size_t(ny);
    // The derivative routines take int16 bounds, so larger dimensions are clamped to INT16_MAX.
    const int16_t ix = int16_t(std::min<int32_t>(nx, INT16_MAX)),
                  jy = int16_t(std::min<int32_t>(ny, INT16_MAX));
    float* theta = stackSlot(stack, nx, ny, e + 1);
    float* u = stackSlot(stack, nx, ny, e + 2);
    float* v = stackSlot(stack, nx, ny, e + 3);
    // Eight work grids in the free slots above the fields: the grid
    // distance, the Coriolis parameter and six derivatives. They are filled
    // once every field request is done, so that no request's work space
    // reaches them.
    float* dmap = stackSlot(stack, nx, ny, e + 4);
    float* cor = stackSlot(stack, nx, ny, e + 5);
    float* tx = stackSlot(stack, nx, ny, e + 6);
    float* ty = stackSlot(stack, nx, ny, e + 7);
    float* ux = stackSlot(stack, nx, ny, e + 8);
    float* uy = stackSlot(stack, nx, ny, e + 9);
    float* vx = stackSlot(stack, nx, ny, e + 10);
    float* vy = stackSlot(stack, nx, ny, e + 11);
    float* z = stackSlot(stack, nx, ny, e + 12);

    GridFieldSource& src = gridmath::gridFieldSource();
    int32_t st = 0;
    // Offset e x n is slot e + 1, so theta lands where Q1 will be written.
    src.fetch(Word("THTA"), stack.subspan(size_t(e) * n), nx, ny, st);
    if (st == 0) {
        if (observed)
            observedWind(stack, nx, ny, e, entry, st);
        else
            src.fetch(Word("HGHT"), stack.subspan(size_t(e + 11) * n), nx, ny, st);
    }
    // Map fields are requested only after every field fetch succeeded; otherwise the first failing
    // status is kept.
    if (st == 0) src.mapField(Word("DMAP"), std::span<float>(dmap, n), st);
    if (st == 0 && geostrophic) src.mapField(Word("FFFF"), std::span<float>(cor, n), st);
    if (st != 0) {
        status = st;
        return;
    }

    if (geostrophic) {
        // The height gradient goes into ux and uy as scratch. The loop below reads it before the u
        // derivatives overwrite those grids, so this order must stay.
        DDX(z, ux, dmap, nx, ny, 1, ix, 1, jy);
        DDY(z, uy, dmap, nx, ny, 1, ix, 1, jy);
        for (size_t k = 0; k < n; ++k) {
            const float f = cor[k], zx = ux[k], zy = uy[k];
            // The negated comparison also rejects a NaN Coriolis value, and a missing Coriolis
            // value (above 1e29) fails as well. Example: f = 1e-4 and dZ/dx = 1e-5 give v = g x
            // 0.1.
            if (!(std::fabs(f) >= kSmallestCoriolis) || f > kQUsable || zx > kQUsable || zy > kQUsable) {
                u[k] = kMissing;
                v[k] = kMissing;
            } else {
                const float gf = float(core::kGravity) / f;
                u[k] = -gf * zy;
                v[k] = gf * zx;
            }
        }
    }

    // All six derivatives are taken before the loop writes anything, so overwriting theta and u in
    // place cannot disturb them.
    DDX(theta, tx, dmap, nx, ny, 1, ix, 1, jy);
    DDY(theta, ty, dmap, nx, ny, 1, ix, 1, jy);
    DDX(u, ux, dmap, nx, ny, 1, ix, 1, jy);
    DDY(u, uy, dmap, nx, ny, 1, ix, 1, jy);
    DDX(v, vx, dmap, nx, ny, 1, ix, 1, jy);
    DDY(v, vy, dmap, nx, ny, 1, ix, 1, jy);
    float* q1 = theta;
    float* q2 = u;
    // Example: du/dx = 2e-5, dT/dx = 1e-5 and dv/dx = 0 give Q1 = -2e-10. One missing derivative
    // makes both components missing.
    for (size_t k = 0; k < n; ++k) {
        const float a = tx[k], b = ty[k], c = ux[k], d = uy[k], p = vx[k], q = vy[k];
        if (a > kQUsable || b > kQUsable || c > kQUsable || d > kQUsable || p > kQUsable || q > kQUsable) {
            q1[k] = kMissing;
            q2[k] = kMissing;
        } else {
            q1[k] = -(c * a + p * b);
            q2[k] = -(d * a + q * b);
        }
    }
}

}  // namespace kest
