// Potential vorticity of a layer and its advection by the layer-mean wind.
//
// Pressure layer (Bluestein 1993, vol. 2, eq. 4.5.106, in finite layer form):
//   PV = -g [ eta d(theta)/dp + du/dp d(theta)/dy - dv/dp d(theta)/dx ]
// with eta the absolute vorticity of the layer-mean wind, the horizontal
// gradient that of the layer-mean theta, and the vertical differences taken
// across the layer. Isentropic layer: PV = -g eta d(theta)/dp, the pressure
// thickness of the layer between the two isentropes. Both are given as
// 1e4 x PV in K m2 kg-1 s-1 (1 PVU reads 0.01): 1e4 g / 100 Pa per hPa.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/log.h"
#include "core/physical_constants.h"
#include "dynamics/diagnostics.h"
#include "dynamics/field_access.h"
#include "dynamics/state.h"
#include "griddata/state.h"

namespace kest {
namespace {

using dynamics::isMissing;

// 1e4 x g / (100 Pa per hPa).
constexpr float kScaledGravityPerHpa = float(core::kGravity) * 1.0e4f / 100.0f;

struct LayerWinds {
    std::vector<float> u1, v1, u2, v2;
};

// Absolute vorticity d(vbar)/dx - d(ubar)/dy + f of the mean wind.
std::vector<float> absoluteVorticity(const std::vector<float>& ubar, const std::vector<float>& vbar,
                                     const std::vector<float>& f, const std::vector<float>& d, int32_t nx,
                                     int32_t ny) {
    const auto vx = dynamics::ddx(vbar, d, nx, ny);
    const auto uy = dynamics::ddy(ubar, d, nx, ny);
    std::vector<float> eta(f.size());
    for (size_t p = 0; p < eta.size(); ++p)
        eta[p] = isMissing(vx[p]) || isMissing(uy[p]) || isMissing(f[p]) ? dynamics::kMissing : vx[p] - uy[p] + f[p];
    return eta;
}

std::vector<float> mean(const std::vector<float>& a, const std::vector<float>& b) {
    std::vector<float> m(a.size());
    for (size_t p = 0; p < m.size(); ++p)
        m[p] = isMissing(a[p]) || isMissing(b[p]) ? dynamics::kMissing : 0.5f * (a[p] + b[p]);
    return m;
}

}  // namespace

namespace dynamics {

bool isPressureLayer(Word level1, Word level2) {
    int32_t p = 0;
    return pressureOfCode(level1, p) && pressureOfCode(level2, p);
}

}  // namespace dynamics

void CALCPV(std::span<float> gridStack, int32_t slot, int32_t nx, int32_t ny, Word word, int32_t& status) {
    const size_t n = size_t(nx) * size_t(ny);
    float* out = gridStack.data() + size_t(slot - 1) * n;
    auto fail = [&](int32_t st) {
        std::fill_n(out, n, dynamics::kMissing);
        status = st;
    };
    status = 0;
    auto& pv = dynamicsState().potentialVorticity;
    if (word.isOneOf({"PVTA", "PVTE", "PVTS"})) pv.PVForm = 1;
    if (word.isOneOf({"PVAA", "PVEA", "PVSA"})) pv.PVForm = 2;
    // The letter that is not 'T' or 'A' names the potential temperature: the
    // fourth of "PVTE" and "PVTS", the third of "PVEA" and "PVSA"; 'E'
    // theta-e, 'S' saturated theta-e, none of them theta.
    const char kind = word.at(2) == 'T' ? word.at(3) : word.at(2);
    const int thetaEForm = kind == 'E' ? 1 : kind == 'S' ? 2 : 0;

    const auto& fs = griddataState().fieldSelection;
    const Word l1 = fs.LayerLevels[0], l2 = fs.LayerLevels[1];
    int32_t p1 = 0, p2 = 0;
    if (!dynamics::pressureOfCode(l1, p1) || !dynamics::pressureOfCode(l2, p2)) return fail(2);
    const int16_t hour = fs.ForecastHour;

    std::vector<float> th1(n), th2(n), d(n), f(n);
    LayerWinds w{std::vector<float>(n), std::vector<float>(n), std::vector<float>(n), std::vector<float>(n)};
    auto theta = [&](Word level, std::vector<float>& into) {
        return thetaEForm == 0 ? dynamics::fetchField(Word("THTA"), level, hour, into, nx, ny)
                               : dynamics::fetchThetaE(level, hour, thetaEForm, into, nx, ny);
    };
    for (int32_t st : {theta(l2, th2), theta(l1, th1)})
        if (st != 0) return fail(st);
    for (auto [code, level, grid] : {std::tuple{"UGRD", l2, &w.u2}, std::tuple{"VGRD", l2, &w.v2},
                                     std::tuple{"UGRD", l1, &w.u1}, std::tuple{"VGRD", l1, &w.v1}})
        if (int32_t st = dynamics::fetchField(Word(code), level, hour, *grid, nx, ny); st != 0)
            return fail(st);
    if (int32_t st = dynamics::fetchMapField(Word("FFFF"), f); st != 0) return fail(st);
    if (int32_t st = dynamics::fetchMapField(Word("DMAP"), d); st != 0) return fail(st);
    if (p1 == p2) {
        core::logLine(word.str() + ": THE LAYER " + l1.str() + " TO " + l2.str() + " HAS NO THICKNESS");
        return fail(0);
    }

    const auto thBar = mean(th1, th2);
    const auto uBar = mean(w.u1, w.u2);
    const auto vBar = mean(w.v1, w.v2);
    const auto thx = dynamics::ddx(thBar, d, nx, ny);
    const auto thy = dynamics::ddy(thBar, d, nx, ny);
    const auto eta = absoluteVorticity(uBar, vBar, f, d, nx, ny);
    // Differences across the layer are level 2 minus level 1, over p1 - p2 in
    // hPa: the order of the two levels does not change the result.
    const float scale = kScaledGravityPerHpa / float(p1 - p2);
    std::vector<float> r(n);
    for (size_t p = 0; p < n; ++p) {
        const float dth = th2[p] - th1[p], du = w.u2[p] - w.u1[p], dv = w.v2[p] - w.v1[p];
        const bool missing = isMissing(th1[p]) || isMissing(th2[p]) || isMissing(w.u1[p]) ||
                             isMissing(w.u2[p]) || isMissing(w.v1[p]) || isMissing(w.v2[p]) ||
                             isMissing(thx[p]) || isMissing(thy[p]) || isMissing(eta[p]) || dth == 0.0f;
        r[p] = missing ? dynamics::kMissing : (du * thy[p] - dv * thx[p] + eta[p] * dth) * scale;
    }
    if (pv.PVForm == 2) dynamics::advectInterior(r, uBar, vBar, d, nx, ny);
    std::copy(r.begin(), r.end(), out);
}

void CALCIPV(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t slot, Word layer1, Word layer2,
             Word word, int32_t& status) {
    const size_t n = size_t(nx) * size_t(ny);
    float* out = gridStack.data() + size_t(slot - 1) * n;
    auto fail = [&](int32_t st) {
        std::fill_n(out, n, dynamics::kMissing);
        status = st;
    };
    status = 0;
    auto& pv = dynamicsState().potentialVorticity;
    if (word == Word("IPVO")) pv.IsentropicPVForm = 1;
    if (word == Word("IPVA")) pv.IsentropicPVForm = 2;

    // "I300": 300 K.
    auto thetaOf = [](Word code, int32_t& t) {
        const std::string s = code.str();
        if (s[0] != 'I') return false;
        t = 0;
        for (int k = 1; k < 4; ++k) {
            if (!std::isdigit(static_cast<unsigned char>(s[size_t(k)]))) return false;
            t = t * 10 + (s[size_t(k)] - '0');
        }
        return true;
    };
    int32_t t1 = 0, t2 = 0;
    if (!thetaOf(layer1, t1) || !thetaOf(layer2, t2)) return fail(2);
    const int16_t hour = griddataState().fieldSelection.ForecastHour;

    std::vector<float> p1(n), p2(n), u1(n), v1(n), u2(n), v2(n), d(n), f(n);
    for (auto [code, level, grid] :
         {std::tuple{"PRES", layer2, &p2}, std::tuple{"PRES", layer1, &p1}, std::tuple{"UGRD", layer2, &u2},
          std::tuple{"VGRD", layer2, &v2}, std::tuple{"UGRD", layer1, &u1}, std::tuple{"VGRD", layer1, &v1}})
        if (int32_t st = dynamics::fetchField(Word(code), level, hour, *grid, nx, ny); st != 0)
            return fail(st);
    if (int32_t st = dynamics::fetchMapField(Word("FFFF"), f); st != 0) return fail(st);
    if (int32_t st = dynamics::fetchMapField(Word("DMAP"), d); st != 0) return fail(st);
    if (t1 == t2) {
        core::logLine(word.str() + ": THE LAYER " + layer1.str() + " TO " + layer2.str() +
                      " HAS NO THICKNESS");
        return fail(0);
    }

    const auto uBar = mean(u1, u2);
    const auto vBar = mean(v1, v2);
    const auto eta = absoluteVorticity(uBar, vBar, f, d, nx, ny);
    const float dTheta = float(t2 - t1);
    std::vector<float> r(n);
    for (size_t p = 0; p < n; ++p) {
        // Pressure thickness (hPa), positive where theta 2 lies above theta 1;
        // 0 where both isentropes are under the ground.
        const float dp = p1[p] - p2[p];
        const bool missing = isMissing(p1[p]) || isMissing(p2[p]) || isMissing(eta[p]) || dp == 0.0f;
        r[p] = missing ? dynamics::kMissing : kScaledGravityPerHpa * eta[p] * dTheta / dp;
    }
    if (pv.IsentropicPVForm == 2) dynamics::advectInterior(r, uBar, vBar, d, nx, ny);
    std::copy(r.begin(), r.end(), out);
}

}  // namespace kest
