// Frontogenesis of potential temperature by a wind pair at the current
// pressure level.
//
// The scalar and rotational frontogenesis functions of Keyser, Reeder and
// Reed (1988), Fn and Fs: the rates at which the flow changes the magnitude
// and turns the direction of grad theta,
//   Fn = -1/(2|grad theta|) [ (theta_x^2 - theta_y^2) E + 2 theta_x theta_y F ]   deformation
//        - 1/2 |grad theta| div                                                   divergence
//        - 1/|grad theta| d(theta)/dp (omega_x theta_x + omega_y theta_y)         tilting
//   Fs =  1/(2|grad theta|) [ 2 theta_x theta_y E - (theta_x^2 - theta_y^2) F ]   deformation
//        + 1/2 |grad theta| zeta                                                  vorticity
//        + 1/|grad theta| d(theta)/dp (omega_x theta_y - omega_y theta_x)         tilting
// with E = u_x - v_y, F = v_x + u_y. Petterssen's function,
//   F = 1/2 |grad theta| (|Def| cos 2 beta - div),
// beta the angle between the isentropes and the axis of dilatation, which lies
// at 1/2 atan2(F, E) from the x axis.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/physical_constants.h"
#include "dynamics/diagnostics.h"
#include "dynamics/field_access.h"
#include "griddata/state.h"
#include "gridmath/finite_differences.h"

namespace kest {
namespace {

using dynamics::isMissing;

// Vertical velocity (the field "VVEL") to omega with p in hPa and T in K.
constexpr float kOmegaGasConstant = 28704.0f;
constexpr float kFrontogenesisScale = 1.0e9f;  // the sum of the terms
constexpr float kPetterssenScale = 1.08e10f;

struct Derivatives {
    std::vector<float> x, y;
};

Derivatives gradient(const std::vector<float>& f, const std::vector<float>& d, int32_t nx, int32_t ny) {
    return {dynamics::ddx(f, d, nx, ny), dynamics::ddy(f, d, nx, ny)};
}

bool anyMissing(std::initializer_list<float> values) {
    for (float v : values)
        if (isMissing(v)) return true;
    return false;
}

enum class Twin { Scalar, Rotational };

void frontogenesisTwin(Twin twin, const float* u, const float* v, float* out, int32_t nx, int32_t ny,
                       int32_t mode, int32_t& status) {
    status = 0;
    const size_t n = size_t(nx) * size_t(ny);
    if (mode < 1 || mode > 4) {
        std::fill_n(out, n, dynamics::kMissing);
        return;
    }
    std::vector<float> d(n);
    if ((status = dynamics::fetchMapField(Word("DMAP"), d)) != 0) return;

    std::vector<Word> levels;
    std::vector<float> pressures;
    if (!dynamics::pressureLevels(levels, pressures)) {
        status = 1;
        return;
    }
    const int count = int(levels.size());
    if (twin == Twin::Scalar) core::logLine("GETPARCEL: LEVEL COUNT = " + std::to_string(count));
    if (count < 5) {
        status = 2;
        return;
    }
    for (const Word& l : levels) core::logLine("GETPARCEL: LEVEL = " + l.str());
    const auto& fs = griddataState().fieldSelection;
    const int k = dynamics::indexOf(levels, fs.CurrentLevelCode);
    if (k < 0) {
        core::logLine("FRONTOGENESIS: LEVEL " + fs.CurrentLevelCode.str() +
                      " IS NOT A PRESSURE LEVEL OF THE FILE");
        status = 2;
        return;
    }
    const int16_t hour = fs.ForecastHour;
    std::vector<float> theta(n);
    if ((status = dynamics::fetchField(Word("THTA"), levels[size_t(k)], hour, theta, nx, ny)) != 0) return;

    // The tilting term: omega and the vertical derivative of theta.
    const bool tilting = mode == 1 || mode == 3;
    std::vector<float> thetaDp, omega;
    if (tilting) {
        std::vector<float> below(n), above(n), w(n), t(n);
        // Levels a (below) and b (above) around k, one-sided at the ends.
        const int a = k == 0 ? 0 : k == count - 1 ? count - 2 : k - 1;
        const int b = k == 0 ? 1 : k == count - 1 ? count - 1 : k + 1;
        if ((status = dynamics::fetchField(Word("THTA"), levels[size_t(a)], hour, below, nx, ny)) != 0)
            return;
        if ((status = dynamics::fetchField(Word("THTA"), levels[size_t(b)], hour, above, nx, ny)) != 0)
            return;
        if ((status = dynamics::fetchField(Word("VVEL"), levels[size_t(k)], hour, w, nx, ny)) != 0) return;
        if ((status = dynamics::fetchField(Word("TMPK"), levels[size_t(k)], hour, t, nx, ny)) != 0) return;
        const float pa = pressures[size_t(a)], pk = pressures[size_t(k)], pb = pressures[size_t(b)];
        thetaDp.resize(n);
        omega.resize(n);
        for (size_t p = 0; p < n; ++p) {
            const float ta = below[p], tk = theta[p], tb = above[p];
            if (anyMissing({ta, tk, tb})) {
                thetaDp[p] = dynamics::kMissing;
            } else if (k == 0 || k == count - 1) {
                thetaDp[p] = (ta - tb) / (pa - pb);
            } else {
                const float d1 = pa - pk, d2 = pk - pb;
                thetaDp[p] = ((ta - tk) * d2 / d1 + d1 * (tk - tb) / d2) / (d1 + d2);
            }
            omega[p] = anyMissing({w[p], t[p]}) || t[p] <= 0.0f
                           ? dynamics::kMissing
                           : -pk * w[p] * float(core::kGravityThreePlaces) / (t[p] * kOmegaGasConstant);
        }
    }

    const std::vector<float> uu(u, u + n), vv(v, v + n);
    const auto gu = gradient(uu, d, nx, ny), gv = gradient(vv, d, nx, ny), gt = gradient(theta, d, nx, ny);
    Derivatives gw;
    if (tilting) gw = gradient(omega, d, nx, ny);

    std::vector<float> result(n, dynamics::kMissing);
    for (int j = 2; j <= ny - 1; ++j)
        for (int i = 2; i <= nx - 1; ++i) {
            const size_t p = size_t(j - 1) * size_t(nx) + size_t(i - 1);
            const float ux = gu.x[p], uy = gu.y[p], vx = gv.x[p], vy = gv.y[p], tx = gt.x[p], ty = gt.y[p];
            if (anyMissing({ux, uy, vx, vy, tx, ty})) continue;
            const float g = std::sqrt(tx * tx + ty * ty);
            const float e = ux - vy, f = vx + uy;
            float divergenceOrVorticity = 0.0f, deformation = 0.0f, tilt = 0.0f;
            if (g > 0.0f) {
                if (twin == Twin::Scalar) {
                    divergenceOrVorticity = -0.5f * g * (ux + vy);
                    deformation = -(0.5f / g) * (2.0f * tx * ty * f + (tx * tx - ty * ty) * e);
                } else {
                    divergenceOrVorticity = 0.5f * g * (vx - uy);
                    deformation = (0.5f / g) * (2.0f * tx * ty * e - (tx * tx - ty * ty) * f);
                }
                if (tilting) {
                    const float wx = gw.x[p], wy = gw.y[p], tp = thetaDp[p];
                    if (anyMissing({wx, wy, tp})) continue;
                    tilt = twin == Twin::Scalar ? -(1.0f / g) * tp * (wx * tx + wy * ty)
                                                : (1.0f / g) * tp * (wx * ty - wy * tx);
                }
            }
            switch (mode) {
                case 1:
                    result[p] = (divergenceOrVorticity + deformation + tilt) * kFrontogenesisScale;
                    break;
                case 2:
                    result[p] = deformation;
                    break;
                case 3:
                    result[p] = tilt;
                    break;
                default:
                    result[p] = divergenceOrVorticity;
                    break;
            }
        }
    std::copy(result.begin(), result.end(), out);
}

}  // namespace

void CALCESCALARFRNTG(const float* u, const float* v, float* out, int32_t nx, int32_t ny, int32_t mode,
                      int32_t& status) {
    frontogenesisTwin(Twin::Scalar, u, v, out, nx, ny, mode, status);
}

void CALCROTFRNTG(const float* u, const float* v, float* out, int32_t nx, int32_t ny, int32_t mode,
                  int32_t& status) {
    frontogenesisTwin(Twin::Rotational, u, v, out, nx, ny, mode, status);
}

void CALCFRTG(const float* u, const float* v, float* out, std::span<float> work, int32_t nx, int32_t ny,
              int32_t& status) {
    const size_t n = size_t(nx) * size_t(ny);
    if (work.size() < kFrontogenesisWorkGrids * n) {
        status = 11;
        return;
    }
    // The work grids: the distances, theta and six derivatives.
    auto grid = [&](int k) { return work.subspan(size_t(k) * n, n); };
    const auto d = grid(0), theta = grid(1);
    float *ux = grid(2).data(), *uy = grid(3).data(), *vx = grid(4).data(), *vy = grid(5).data(),
          *tx = grid(6).data(), *ty = grid(7).data();
    if ((status = dynamics::fetchMapField(Word("DMAP"), d)) != 0) return;
    const auto& fs = griddataState().fieldSelection;
    if ((status = dynamics::fetchField(Word("THTA"), fs.CurrentLevelCode, fs.ForecastHour, theta, nx, ny)) !=
        0)
        return;
    const int16_t i2 = int16_t(nx), j2 = int16_t(ny);
    DDX(u, ux, d.data(), nx, ny, 1, i2, 1, j2);
    DDY(u, uy, d.data(), nx, ny, 1, i2, 1, j2);
    DDX(v, vx, d.data(), nx, ny, 1, i2, 1, j2);
    DDY(v, vy, d.data(), nx, ny, 1, i2, 1, j2);
    DDX(theta.data(), tx, d.data(), nx, ny, 1, i2, 1, j2);
    DDY(theta.data(), ty, d.data(), nx, ny, 1, i2, 1, j2);
    for (size_t p = 0; p < n; ++p) {
        if (anyMissing({ux[p], uy[p], vx[p], vy[p], tx[p], ty[p]})) {
            out[p] = dynamics::kMissing;
            continue;
        }
        const float g = std::sqrt(tx[p] * tx[p] + ty[p] * ty[p]);
        if (g == 0.0f) {
            out[p] = 0.0f;
            continue;
        }
        const float e = ux[p] - vy[p], f = vx[p] + uy[p];
        const float deformation = std::sqrt(e * e + f * f);
        const float divergence = ux[p] + vy[p];
        // The axis of dilatation, and sin(beta) = its component along grad theta.
        const float axis = 0.5f * std::atan2(f, e);
        const float sinBeta = std::clamp((std::cos(axis) * tx[p] + std::sin(axis) * ty[p]) / g, -1.0f, 1.0f);
        const float cos2Beta = 1.0f - 2.0f * sinBeta * sinBeta;
        out[p] = (deformation * cos2Beta - divergence) * g * kPetterssenScale;
    }
}

}  // namespace kest
