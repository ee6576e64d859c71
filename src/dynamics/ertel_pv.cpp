// Ertel potential vorticity of the current pressure level from the column of
// pressure levels of the open file, in the Exner-function coordinate
// pi = cp (p / 1000 hPa)^kappa:
//
//   PV = -g (kappa pi / p) [ eta d(theta)/d(pi) + du/d(pi) d(theta)/dy
//                            - dv/d(pi) d(theta)/dx ]
//
// formed on the half levels between the pressure levels and interpolated in
// pi back to them (Hoskins, McIntyre and Robertson 1985, eq. 24 in the
// isobaric form). The winds of the outermost half levels come from a balanced
// streamfunction: its values round the grid edge follow the edge winds, the
// inside solves del^2 psi = relative vorticity by over-relaxation, and the
// hydrostatic relation in pi carries it half a layer further up and down.
//
// Units: winds m/s, the grid distance "DMAP" in metres, pressures hPa; the
// result is 1e4 x PV in K m2 kg-1 s-1, so that 1 PVU reads 0.01. The second
// grid index runs north.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/physical_constants.h"
#include "dynamics/diagnostics.h"
#include "dynamics/field_access.h"
#include "dynamics/state.h"
#include "griddata/state.h"

namespace kest {
namespace {

constexpr float kCp = 1004.5f;
// The hydrostatic integration takes g to two places.
constexpr float kGravityKappa = float(core::kGravityTwoPlaces) * float(core::kKappa);
constexpr float kReferencePressure = 1000.0f;  // hPa
constexpr float kSmallestThetaStep = 0.01f;    // K between neighbouring levels
constexpr float kSmallestEta = 1.0e-8f;        // s-1, and the bound of the half-level PV
// Geopotential to streamfunction: division by a Coriolis parameter of 1e-4.
constexpr float kPsiPerGeopotential = 10000.0f;
constexpr int kMostSweeps = 500;
constexpr float kConvergedCorrection = 10000.0f;
// Half-level PV (pressures in hPa) to 1e4 x PV in SI units: x 1e4 / 100.
constexpr float kOutputScale = 100.0f;

// The work of one call: the column on the full levels (1..N bottom up) and the
// grid distances.
struct PvColumn {
    int32_t nx = 0, ny = 0, levels = 0;
    std::vector<float> u, v, theta, z1, d, f;
    float dyConstant = 0.0f;  // the row interval, or 0: d serves in y as well
    std::vector<float> pi, piHalf, pHalf;

    size_t n() const { return size_t(nx) * size_t(ny); }
    size_t at(int i, int j) const { return size_t(j - 1) * size_t(nx) + size_t(i - 1); }
    size_t at(int i, int j, int k) const { return size_t(k - 1) * n() + at(i, j); }
    float U(int i, int j, int k) const { return u[at(i, j, k)]; }
    float V(int i, int j, int k) const { return v[at(i, j, k)]; }
    float T(int i, int j, int k) const { return theta[at(i, j, k)]; }
    float dx(int i, int j) const { return d[at(i, j)]; }
    float dy(int i, int j) const { return dyConstant > 0.0f ? dyConstant : d[at(i, j)]; }

    // Relative vorticity on half level k (between full levels k and k + 1).
    float vorticity(int i, int j, int k) const {
        const float vx =
            (V(i + 1, j, k) + V(i + 1, j, k + 1) - V(i - 1, j, k) - V(i - 1, j, k + 1)) / (2.0f * dx(i, j));
        const float uy =
            (U(i, j + 1, k) + U(i, j + 1, k + 1) - U(i, j - 1, k) - U(i, j - 1, k + 1)) / (2.0f * dy(i, j));
        return 0.5f * (vx - uy);
    }
};

// |value| at least `least`, with the sign of the Coriolis parameter.
float boundWithSignOf(float coriolis, float value, float least) {
    return coriolis >= 0.0f ? std::max(value, least) : std::min(value, -least);
}

// The streamfunction of half level k (1 or N - 1): the edge walk, then the
// relaxation of del^2 psi = zeta inside.
std::vector<float> streamFunction(const PvColumn& c, int k, float geopotential11, float omega) {
    const int nx = c.nx, ny = c.ny;
    std::vector<float> psi(c.n(), 0.0f);
    std::vector<float> forcing(c.n(), 0.0f);
    for (int j = 2; j <= ny - 1; ++j)
        for (int i = 2; i <= nx - 1; ++i) {
            const float f = c.f[c.at(i, j)];
            // f + zeta keeps the sign of f and at least 1e-8 in magnitude.
            forcing[c.at(i, j)] = boundWithSignOf(f, c.vorticity(i, j, k) + f, kSmallestEta) - f;
        }

    // One step along the edge from a to b: the mean edge-parallel wind of the
    // two levels times the distance.
    auto rowStep = [&](int i1, int i2, int j) {
        const float w = c.V(i1, j, k) + c.V(i1, j, k + 1) + c.V(i2, j, k) + c.V(i2, j, k + 1);
        return 0.25f * w * 0.5f * (c.dx(i1, j) + c.dx(i2, j));
    };
    auto columnStep = [&](int i, int j1, int j2) {
        const float w = c.U(i, j1, k) + c.U(i, j1, k + 1) + c.U(i, j2, k) + c.U(i, j2, k + 1);
        return 0.25f * w * 0.5f * (c.dy(i, j1) + c.dy(i, j2));
    };
    const float start = kPsiPerGeopotential * geopotential11;
    // v = d(psi)/dx along the rows, u = -d(psi)/dy along the columns.
    auto walk = [&](float closure) {
        psi[c.at(1, 1)] = start;
        for (int i = 1; i <= nx - 1; ++i)
            psi[c.at(i + 1, 1)] = psi[c.at(i, 1)] + rowStep(i, i + 1, 1) - closure;
        for (int j = 1; j <= ny - 1; ++j)
            psi[c.at(nx, j + 1)] = psi[c.at(nx, j)] - columnStep(nx, j, j + 1) - closure;
        for (int i = nx; i >= 2; --i)
            psi[c.at(i - 1, ny)] = psi[c.at(i, ny)] - rowStep(i - 1, i, ny) - closure;
        for (int j = ny; j >= 2; --j)
            psi[c.at(1, j - 1)] = psi[c.at(1, j)] + columnStep(1, j - 1, j) - closure;
        return psi[c.at(1, 1)] - start;
    };
    const float error = walk(0.0f);
    if (error != 0.0f) walk(error / float(2 * (nx + ny) - 4));

    for (int sweep = 0; sweep < kMostSweeps; ++sweep) {
        bool changed = false;
        for (int j = 2; j <= ny - 1; ++j)
            for (int i = 2; i <= nx - 1; ++i) {
                const float ax = 1.0f / (c.dx(i, j) * c.dx(i, j));
                const float ay = 1.0f / (c.dy(i, j) * c.dy(i, j));
                float& p = psi[c.at(i, j)];
                const float r = omega *
                                (ax * (psi[c.at(i + 1, j)] + psi[c.at(i - 1, j)]) +
                                 ay * (psi[c.at(i, j + 1)] + psi[c.at(i, j - 1)]) - 2.0f * (ax + ay) * p -
                                 forcing[c.at(i, j)]) /
                                (2.0f * (ax + ay));
                p += r;
                if (std::fabs(r) > kConvergedCorrection) changed = true;
            }
        if (!changed) break;
    }
    return psi;
}

class ErtelPV {
  public:
    explicit ErtelPV(PvColumn& c) : c_(c), half_(size_t(c.levels) + 1) {}

    // PV on half level m (0..N), interior computed, edges extrapolated.
    const std::vector<float>& halfLevel(int m) {
        const int n = c_.levels;
        const int k = m == 0 ? 1 : m == n ? n - 1 : m;
        auto& h = half_[size_t(k)];
        if (!h.empty()) return h;
        h.assign(c_.n(), 0.0f);
        compute(k, h);
        extrapolateEdges(h);
        return h;
    }

  private:
    PvColumn& c_;
    std::vector<std::vector<float>> half_;
    std::vector<float> psiBottom_, psiTop_;  // half levels 0 and N

    // The streamfunction on half levels 0 and N.
    const std::vector<float>& outerPsi(bool bottom) {
        auto& psi = bottom ? psiBottom_ : psiTop_;
        if (!psi.empty()) return psi;
        const int n = c_.levels;
        const int k = bottom ? 1 : n - 1;
        // Geopotential of half level k at the first point, hydrostatically in pi
        // from the lowest height.
        const size_t p11 = c_.at(1, 1);
        float phi = float(core::kGravityTwoPlaces) * c_.z1[p11] +
                    0.5f * (c_.piHalf[1] - c_.piHalf[0]) * c_.theta[p11];
        for (int m = 1; m <= k; ++m) phi -= (c_.piHalf[size_t(m)] - c_.piHalf[size_t(m - 1)]) * c_.T(1, 1, m);
        const float omega =
            2.0f - std::numbers::pi_v<float> * std::sqrt(2.0f / float((c_.nx - 1) * (c_.nx - 1)) +
                                                         2.0f / float((c_.ny - 1) * (c_.ny - 1)));
        psi = streamFunction(c_, k, phi, omega);
        for (int j = 1; j <= c_.ny; ++j)
            for (int i = 1; i <= c_.nx; ++i) {
                const size_t p = c_.at(i, j);
                if (bottom)
                    psi[p] += kPsiPerGeopotential * (c_.piHalf[1] - c_.piHalf[0]) * c_.T(i, j, 1);
                else
                    psi[p] -= kPsiPerGeopotential * (c_.piHalf[size_t(n)] - c_.piHalf[size_t(n - 1)]) *
                              c_.T(i, j, n);
            }
        return psi;
    }

    void compute(int k, std::vector<float>& h) {
        const PvColumn& c = c_;
        const int n = c.levels;
        const auto& ph = c.piHalf;
        const std::vector<float>* psi = nullptr;
        if (k == 1) psi = &outerPsi(true);
        if (k == n - 1) psi = &outerPsi(false);
        const float dPi = c.pi[size_t(k)] - c.pi[size_t(k - 1)];
        for (int j = 2; j <= c.ny - 1; ++j)
            for (int i = 2; i <= c.nx - 1; ++i) {
                const float f = c.f[c.at(i, j)];
                const float eta = boundWithSignOf(f, c.vorticity(i, j, k) + f, kSmallestEta);
                const float thx =
                    (c.T(i + 1, j, k) + c.T(i + 1, j, k + 1) - c.T(i - 1, j, k) - c.T(i - 1, j, k + 1)) /
                    (2.0f * c.dx(i, j));
                const float thy =
                    (c.T(i, j + 1, k) + c.T(i, j + 1, k + 1) - c.T(i, j - 1, k) - c.T(i, j - 1, k + 1)) /
                    (2.0f * c.dy(i, j));
                const float thPi = (c.T(i, j, k + 1) - c.T(i, j, k)) / dPi;
                // Mean wind of half level m.
                auto ubar = [&](int m) { return 0.5f * (c.U(i, j, m) + c.U(i, j, m + 1)); };
                auto vbar = [&](int m) { return 0.5f * (c.V(i, j, m) + c.V(i, j, m + 1)); };
                float uPi = 0.0f, vPi = 0.0f;
                if (k >= 2 && k <= n - 2) {
                    const float dp = ph[size_t(k + 1)] - ph[size_t(k - 1)];
                    uPi = (ubar(k + 1) - ubar(k - 1)) / dp;
                    vPi = (vbar(k + 1) - vbar(k - 1)) / dp;
                } else {
                    const auto& s = *psi;
                    const float uOuter = -(s[c.at(i, j + 1)] - s[c.at(i, j - 1)]) / (2.0f * c.dy(i, j));
                    const float vOuter = (s[c.at(i + 1, j)] - s[c.at(i - 1, j)]) / (2.0f * c.dx(i, j));
                    if (k == 1) {
                        const float dp = ph[2] - ph[0];
                        uPi = (ubar(2) - uOuter) / dp;
                        vPi = (vbar(2) - vOuter) / dp;
                    } else {
                        const float dp = ph[size_t(n)] - ph[size_t(n - 2)];
                        uPi = (uOuter - ubar(n - 2)) / dp;
                        vPi = (vOuter - vbar(n - 2)) / dp;
                    }
                }
                const float pv = -(0.5f * (uPi * thy - vPi * thx) + eta * thPi) * ph[size_t(k)] *
                                 kGravityKappa / c.pHalf[size_t(k)];
                h[c.at(i, j)] = boundWithSignOf(f, pv, kSmallestEta);
            }
    }

    // Edge rows and columns by linear extrapolation from the two nearest
    // inner values; the corners from their two edges.
    void extrapolateEdges(std::vector<float>& h) const {
        const int nx = c_.nx, ny = c_.ny;
        auto H = [&](int i, int j) -> float& { return h[c_.at(i, j)]; };
        for (int j = 1; j <= ny; ++j) {
            H(1, j) = 2.0f * H(2, j) - H(3, j);
            H(nx, j) = 2.0f * H(nx - 1, j) - H(nx - 2, j);
        }
        for (int i = 1; i <= nx; ++i) {
            H(i, 1) = 2.0f * H(i, 2) - H(i, 3);
            H(i, ny) = 2.0f * H(i, ny - 1) - H(i, ny - 2);
        }
        H(1, 1) = H(1, 2) - H(2, 2) + H(2, 1);
        H(nx, 1) = H(nx - 1, 1) - H(nx - 1, 2) + H(nx, 2);
        H(nx, ny) = H(nx, ny - 1) - H(nx - 1, ny - 1) + H(nx - 1, ny);
        H(1, ny) = H(1, ny - 1) - H(2, ny - 1) + H(2, ny);
    }
};

}  // namespace

void CALCERPV(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t slot, int32_t& status) {
    const size_t n = size_t(nx) * size_t(ny);
    float* out = gridStack.data() + size_t(slot - 1) * n;
    auto fail = [&](int32_t st) {
        std::fill_n(out, n, dynamics::kMissing);
        status = st;
    };
    status = 0;
    if (nx < 3 || ny < 3) return fail(2);

    PvColumn c;
    c.nx = nx;
    c.ny = ny;
    c.d.resize(n);
    c.f.resize(n);
    if (int32_t st = dynamics::fetchMapField(Word("DMAP"), c.d); st != 0) return fail(st);
    if (int32_t st = dynamics::fetchMapField(Word("FFFF"), c.f); st != 0) return fail(st);
    c.dyConstant = dynamics::rowInterval();

    std::vector<Word> levels;
    std::vector<float> pressures;
    if (!dynamics::pressureLevels(levels, pressures)) return fail(1);
    const int levelCount = int(levels.size());
    core::logLine("GETPARCEL: LEVEL COUNT = " + std::to_string(levelCount));
    for (const Word& l : levels) core::logLine("GETPARCEL: LEVEL = " + l.str());
    if (levelCount < 5) return fail(2);

    const auto& fs = griddataState().fieldSelection;
    const int current = dynamics::indexOf(levels, fs.CurrentLevelCode);
    if (current < 0) {
        core::logLine("ERPV: LEVEL " + fs.CurrentLevelCode.str() + " IS NOT A PRESSURE LEVEL OF THE FILE");
        return fail(2);
    }
    auto& pvState = dynamicsState().potentialVorticity;
    pvState.CurrentLevelIndex = current + 1;

    c.levels = levelCount;
    c.u.resize(n * size_t(levelCount));
    c.v.resize(c.u.size());
    c.theta.resize(c.u.size());
    c.z1.resize(n);
    const int16_t hour = fs.ForecastHour;
    for (int k = 1; k <= levelCount; ++k) {
        const Word level = levels[size_t(k - 1)];
        auto part = [&](std::vector<float>& a) { return std::span<float>(a).subspan(size_t(k - 1) * n, n); };
        for (auto [code, grid] :
             {std::pair{"UGRD", &c.u}, std::pair{"VGRD", &c.v}, std::pair{"THTA", &c.theta}})
            if (int32_t st = dynamics::fetchField(Word(code), level, hour, part(*grid), nx, ny); st != 0)
                return fail(st);
        if (k == 1)
            if (int32_t st = dynamics::fetchField(Word("HGHT"), level, hour, c.z1, nx, ny); st != 0)
                return fail(st);
    }

    // Exner function on the full and half levels.
    c.pi.resize(size_t(levelCount));
    for (int k = 0; k < levelCount; ++k)
        c.pi[size_t(k)] = kCp * std::pow(pressures[size_t(k)] / kReferencePressure, float(core::kKappa));
    c.piHalf.resize(size_t(levelCount) + 1);
    for (int m = 1; m <= levelCount - 1; ++m)
        c.piHalf[size_t(m)] = 0.5f * (c.pi[size_t(m - 1)] + c.pi[size_t(m)]);
    c.piHalf[0] = 2.0f * c.pi[0] - c.piHalf[1];
    c.piHalf[size_t(levelCount)] = 2.0f * c.pi[size_t(levelCount - 1)] - c.piHalf[size_t(levelCount - 1)];
    c.pHalf.resize(c.piHalf.size());
    for (size_t m = 0; m < c.piHalf.size(); ++m)
        c.pHalf[m] = kReferencePressure * std::pow(c.piHalf[m] / kCp, 1.0f / float(core::kKappa));

    // Static stability: theta at least 0.01 K above the level below.
    for (size_t p = 0; p < n; ++p)
        for (int k = 1; k < levelCount; ++k) {
            float& above = c.theta[size_t(k) * n + p];
            above = std::max(above, c.theta[size_t(k - 1) * n + p] + kSmallestThetaStep);
        }

    // Half levels k - 1 and k of the current level k, back to the full level
    // by linear interpolation in pi.
    ErtelPV pv(c);
    const int k = current + 1;
    const auto& below = pv.halfLevel(k - 1);
    const auto& above = pv.halfLevel(k);
    const float w =
        (c.piHalf[size_t(k)] - c.pi[size_t(k - 1)]) / (c.piHalf[size_t(k)] - c.piHalf[size_t(k - 1)]);
    for (size_t p = 0; p < n; ++p) out[p] = (above[p] - w * (above[p] - below[p])) * kOutputScale;
}

}  // namespace kest
