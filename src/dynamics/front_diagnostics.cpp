// Front speed and frontal waves from the equivalent potential temperature of
// the current level: with the frontal strength S = |grad theta-e|,
//   front speed  (u_x S_x + v_x S_y,  u_y S_x + v_y S_y)
//   frontal wave J(S, A) = S_x A_y - S_y A_x,  A = Vg . grad theta-e,
// the geostrophic advection of theta-e. Straight, equally spaced isentropes
// have grad S = 0 and give 0 in both.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/physical_constants.h"
#include "dynamics/diagnostics.h"
#include "dynamics/field_access.h"
#include "griddata/state.h"
#include "gridmath/kinematics.h"

namespace kest {
namespace {

using dynamics::isMissing;

// The frontal strength of theta-e at the current level and its gradient.
struct FrontalStrength {
    std::vector<float> d, thetaE, thx, thy, sx, sy;
};

int32_t frontalStrength(FrontalStrength& s, int32_t nx, int32_t ny) {
    const size_t n = size_t(nx) * size_t(ny);
    s.d.resize(n);
    s.thetaE.resize(n);
    const auto& fs = griddataState().fieldSelection;
    if (int32_t st = dynamics::fetchMapField(Word("DMAP"), s.d); st != 0) return st;
    if (int32_t st = dynamics::fetchThetaE(fs.CurrentLevelCode, fs.ForecastHour, 2, s.thetaE, nx, ny);
        st != 0)
        return st;
    s.thx = dynamics::ddx(s.thetaE, s.d, nx, ny);
    s.thy = dynamics::ddy(s.thetaE, s.d, nx, ny);
    std::vector<float> strength(n);
    for (size_t p = 0; p < n; ++p)
        strength[p] = isMissing(s.thx[p]) || isMissing(s.thy[p]) ? dynamics::kMissing : std::hypot(s.thx[p], s.thy[p]);
    s.sx = dynamics::ddx(strength, s.d, nx, ny);
    s.sy = dynamics::ddy(strength, s.d, nx, ny);
    return 0;
}

float product(float a, float b, float c, float e) {
    return isMissing(a) || isMissing(b) || isMissing(c) || isMissing(e) ? dynamics::kMissing : a * b + c * e;
}

}  // namespace

void FRNTSPEED(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t c, int32_t& status) {
    const size_t n = size_t(nx) * size_t(ny);
    FrontalStrength s;
    if ((status = frontalStrength(s, nx, ny)) != 0) return;
    const auto& fs = griddataState().fieldSelection;
    std::vector<float> u(n), v(n);
    if ((status = dynamics::fetchField(Word("UGRD"), fs.CurrentLevelCode, fs.ForecastHour, u, nx, ny)) != 0)
        return;
    if ((status = dynamics::fetchField(Word("VGRD"), fs.CurrentLevelCode, fs.ForecastHour, v, nx, ny)) != 0)
        return;
    const auto ux = dynamics::ddx(u, s.d, nx, ny), uy = dynamics::ddy(u, s.d, nx, ny);
    const auto vx = dynamics::ddx(v, s.d, nx, ny), vy = dynamics::ddy(v, s.d, nx, ny);
    float* x = gridStack.data() + size_t(c - 1) * n;
    float* y = x + n;
    for (size_t p = 0; p < n; ++p) {
        x[p] = product(ux[p], s.sx[p], vx[p], s.sy[p]);
        y[p] = product(uy[p], s.sx[p], vy[p], s.sy[p]);
    }
}

void FRNTWAVE(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t c, int32_t& status) {
    const size_t n = size_t(nx) * size_t(ny);
    FrontalStrength s;
    if ((status = frontalStrength(s, nx, ny)) != 0) return;
    const auto& fs = griddataState().fieldSelection;
    std::vector<float> f(n), z(n);
    if ((status = dynamics::fetchMapField(Word("FFFF"), f)) != 0) return;
    if ((status = dynamics::fetchField(Word("HGHT"), fs.CurrentLevelCode, fs.ForecastHour, z, nx, ny)) != 0)
        return;
    const auto zx = dynamics::ddx(z, s.d, nx, ny), zy = dynamics::ddy(z, s.d, nx, ny);
    // The geostrophic advection of theta-e.
    std::vector<float> a(n);
    for (size_t p = 0; p < n; ++p) {
        if (isMissing(f[p]) || std::fabs(f[p]) < kSmallestCoriolis || isMissing(zx[p]) || isMissing(zy[p])) {
            a[p] = dynamics::kMissing;
            continue;
        }
        const float ug = -float(core::kGravity) * zy[p] / f[p], vg = float(core::kGravity) * zx[p] / f[p];
        a[p] = product(ug, s.thx[p], vg, s.thy[p]);
    }
    const auto ax = dynamics::ddx(a, s.d, nx, ny), ay = dynamics::ddy(a, s.d, nx, ny);
    float* out = gridStack.data() + size_t(c - 1) * n;
    for (size_t p = 0; p < n; ++p) out[p] = product(s.sx[p], ay[p], -s.sy[p], ax[p]);
}

}  // namespace kest
