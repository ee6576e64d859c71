// The vertical-motion estimate and its supply to the field request.
#include "dynamics/vertical_motion.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "core/binio.h"
#include "core/grid.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/physical_constants.h"
#include "core/textio.h"
#include "dynamics/field_access.h"
#include "griddata/field_reader.h"
#include "griddata/field_request.h"
#include "griddata/level_lists.h"
#include "griddata/level_order.h"
#include "griddata/state.h"
#include "gridmath/finite_differences.h"
#include "maps/map_constants.h"
#include "maps/state.h"

namespace kest {
namespace {

// Negative factor on the frontogenesis term fg.
constexpr double kFrontogenesis = -10800.0;
constexpr double kQFactor = 1.0e9;

using Grid1 = std::vector<float>;

// True when any value is missing by core::isMissing.
bool anyOmegaMissing(std::initializer_list<float> v) {
    for (float x : v)
        if (core::isMissing(x)) return true;
    return false;
}

// The derivatives over the whole grid.
struct OmegaDerivatives {
    const float* dmap;
    int32_t nx, ny;
    Grid1 dx(const float* g) const {
        Grid1 out(size_t(nx) * size_t(ny), kMissing);
        DDX(g, out.data(), dmap, nx, ny, 1, int16_t(nx), 1, int16_t(ny));
        return out;
    }
    Grid1 dy(const float* g) const {
        Grid1 out(size_t(nx) * size_t(ny), kMissing);
        DDY(g, out.data(), dmap, nx, ny, 1, int16_t(nx), 1, int16_t(ny));
        return out;
    }
};

// 1.0E9 times the divergence of the Q vector of the wind (ua, va) and the
// potential-temperature gradient (tx, ty).
Grid1 qDivergence(const OmegaDerivatives& d, const Grid1& ua, const Grid1& va, const Grid1& tx, const Grid1& ty) {
    const size_t n = ua.size();
    const Grid1 ux = d.dx(ua.data()), uy = d.dy(ua.data()), vx = d.dx(va.data()), vy = d.dy(va.data());
    Grid1 q1(n, kMissing), q2(n, kMissing);
    for (size_t i = 0; i < n; ++i) {
        if (!anyOmegaMissing({ux[i], vx[i], tx[i], ty[i]})) q1[i] = -(ux[i] * tx[i] + vx[i] * ty[i]);
        if (!anyOmegaMissing({uy[i], vy[i], tx[i], ty[i]})) q2[i] = -(uy[i] * tx[i] + vy[i] * ty[i]);
    }
    const Grid1 q1x = d.dx(q1.data()), q2y = d.dy(q2.data());
    Grid1 out(n, kMissing);
    for (size_t i = 0; i < n; ++i)
        if (!anyOmegaMissing({q1x[i], q2y[i]})) out[i] = float(kQFactor * (double(q1x[i]) + q2y[i]));
    return out;
}

// The field of code at the current field selection, single level and hour.
int fetchHere(Word code, Grid1& out, int32_t nx, int32_t ny) {
    auto& fs = griddataState().fieldSelection;
    const FieldSelection saved = fs;
    fs.LevelMode = 0;
    fs.HourMode = 0;
    const size_t n = size_t(nx) * size_t(ny);
    Grid1 slots(4 * n);
    int32_t st = 0;
    GRDGET(code, slots, nx, ny, st);
    fs = saved;
    if (st == 0) out.assign(slots.begin(), slots.begin() + long(n));
    return st;
}

// The four-character records of a display-state file; false when it cannot
// be read.
bool readHourList(std::vector<int>& hours) {
    std::vector<uint8_t> bytes;
    hours.clear();
    if (!core::readWholeFile(core::mapPath("CURRTIM.DSP"), bytes)) return false;
    const size_t count = std::min(bytes.size() / 4, size_t(1000));
    for (size_t k = 0; k < count; ++k) {
        const std::string text =
            core::trim(std::string(reinterpret_cast<const char*>(bytes.data()) + 4 * k, 4));
        char* end = nullptr;
        const long h = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0') return false;
        hours.push_back(int(h));
    }
    return true;
}

// Writes the text both to standard error and to the log.
void errorLine(const std::string& text) {
    std::cerr << text << '\n';
    core::logLine(text);
}

}  // namespace

// For each of nz layers, copies the edge of the window [i1, i2] x [j1, j2] outward. Example with
// i1 = 3, i2 = 8, nxUse = 10: columns 1 and 2 take column 3, columns 9 and 10 take column 8. The
// row pass runs after the column pass over all columns, so the corners take the window's corner
// values.
void FILLIT(float* a, int32_t nxDim, int32_t nyDim, int32_t nz, int32_t nxUse, int32_t nyUse, int32_t i1,
            int32_t i2, int32_t j1, int32_t j2) {
    for (int32_t z = 0; z < nz; ++z) {
        GridRef g{a + size_t(z) * size_t(nxDim) * size_t(nyDim), nxDim, nyDim};
        for (int32_t j = j1; j <= j2; ++j) {
            for (int32_t i = 1; i < i1; ++i) g(i, j) = g(i1, j);
            for (int32_t i = i2 + 1; i <= nxUse; ++i) g(i, j) = g(i2, j);
        }
        for (int32_t i = 1; i <= nxUse; ++i) {
            for (int32_t j = 1; j < j1; ++j) g(i, j) = g(i, j1);
            for (int32_t j = j2 + 1; j <= nyUse; ++j) g(i, j) = g(i, j2);
        }
    }
}

// u and v hold levels of n points, with the surface wind in level 1 and the requested level at
// ireq (1-based). Returns 1 without writing omega when THTA cannot be read at a level above the
// surface, otherwise 0 with omega as 100 times the estimate.
int OMEGAKEST(const float* f, const float* dmap, const float* ps, const float* u, const float* v, float mesh,
              int32_t nx, int32_t ny, int32_t nlev, int32_t itop, int32_t ireq, std::span<const Word> levels,
              float* omega) {
    (void)mesh;
    (void)nlev;
    const size_t n = size_t(nx) * size_t(ny);
    const OmegaDerivatives d{dmap, nx, ny};
    const Grid1 U(u + size_t(ireq - 1) * n, u + size_t(ireq) * n),
        V(v + size_t(ireq - 1) * n, v + size_t(ireq) * n);
    const Word code = levels[size_t(ireq - 1)];

    // 1. Divergence of the level, its sign turned over above the reference top.
    const Grid1 ux = d.dx(U.data()), uy = d.dy(U.data()), vx = d.dx(V.data()), vy = d.dy(V.data());
    Grid1 divL(n, kMissing);
    // Levels above itop change sign. When itop is 0, every level does, since ireq is at least 1.
    const double sign = ireq > itop ? -1.0 : 1.0;
    for (size_t i = 0; i < n; ++i)
        if (!anyOmegaMissing({ux[i], vy[i]})) divL[i] = float(sign * (double(ux[i]) + vy[i]));

    // 2-3. The surface term: the pressure-gradient term multiplies grids
    // that hold nothing here, so it is zero, and the surface estimate is the
    // advection of surface pressure by the surface wind.
    const Grid1 S(n, 0.0f);
    Grid1 W(n, kMissing);
    // u and v point at level 1, so VDDELS uses the surface wind with the surface pressure.
    VDDELS(ps, u, v, W.data(), dmap, nx, ny, 1, int16_t(nx), 1, int16_t(ny));
    Grid1 omegaS(n, kMissing);
    for (size_t i = 0; i < n; ++i)
        if (!core::isMissing(W[i])) omegaS[i] = S[i] + W[i];

    Grid1 result(n, kMissing);
    // The surface estimate is half of omegaS, since S is zero. Example: W = 2 gives 1, and 100
    // after the last step.
    if (code == Word(" SFC")) {
        // 11.
        for (size_t i = 0; i < n; ++i)
            if (!core::isMissing(omegaS[i])) result[i] = 0.5f * (S[i] + omegaS[i]);
    } else {
        // 4. The potential temperature and its gradient.
        Grid1 theta;
        if (fetchHere(Word("THTA"), theta, nx, ny) != 0) {
            core::logLine("OMEGAKEST: NO POTENTIAL TEMPERATURE AT " + code.str() + ": NO VERTICAL MOTION");
            return 1;
        }
        const Grid1 tx = d.dx(theta.data()), ty = d.dy(theta.data());

        // 5-6. Deformation and the frontogenesis term. The axis of
        // dilatation lies at half the angle atan2(shearing, stretching).
        Grid1 fg(n, kMissing);
        for (size_t i = 0; i < n; ++i) {
            if (anyOmegaMissing({ux[i], uy[i], vx[i], vy[i], tx[i], ty[i]})) continue;
            // d1 is the stretching and d2 the shearing deformation. r is the cosine of the angle
            // between the theta gradient and the axis at a/2, so cos(2 asin r) = 1 - 2r^2.
            // Example: a gradient along the axis gives r = 1 and fg = -10800 grad (-def - div).
            const double d1 = double(ux[i]) - vy[i], d2 = double(vx[i]) + uy[i];
            const double a = std::atan2(d2, d1);
            const double def = std::sqrt(d1 * d1 + d2 * d2), div = double(ux[i]) + vy[i];
            const double grad = std::sqrt(double(tx[i]) * tx[i] + double(ty[i]) * ty[i]);
            if (grad == 0.0) {
                fg[i] = 0.0f;
                continue;
            }
            // The clamp keeps asin defined when rounding pushes the ratio past plus or minus 1.
            const double r =
                std::clamp((std::cos(a / 2.0) * tx[i] + std::sin(a / 2.0) * ty[i]) / grad, -1.0, 1.0);
            fg[i] = float(kFrontogenesis * grad * (def * std::cos(2.0 * std::asin(r)) - div));
        }

        // 7-9. The Q vectors of the geostrophic wind and of the wind.
        Grid1 qg(n, 0.0f), qw(n, 0.0f);
        Grid1 z;
        if (fetchHere(Word("HGHT"), z, nx, ny) == 0) {
            const Grid1 zx = d.dx(z.data()), zy = d.dy(z.data());
            Grid1 ug(n, kMissing), vg(n, kMissing);
            for (size_t i = 0; i < n; ++i) {
                if (anyOmegaMissing({zx[i], zy[i], f[i]})) continue;
                // Where f is exactly zero, the geostrophic wind is taken as zero.
                if (f[i] == 0.0f) {
                    ug[i] = vg[i] = 0.0f;
                    continue;
                }
                ug[i] = float(-core::kGravity * zy[i] / f[i]);
                vg[i] = float(core::kGravity * zx[i] / f[i]);
            }
            qg = qDivergence(d, ug, vg, tx, ty);
            qw = qDivergence(d, U, V, tx, ty);
        } else {
            core::logLine("OMEGAKEST: NO HEIGHTS AT " + code.str() + ": NO Q-VECTOR TERMS");
        }

        // 10.
        const double half = 0.5 * std::atoi(code.str().c_str());
        for (size_t i = 0; i < n; ++i) {
            if (anyOmegaMissing({divL[i], qg[i], fg[i], qw[i]})) continue;
            const double t = double(divL[i]) + qg[i] + fg[i] + 0.25 * qw[i];
            if (!core::isMissing(ps[i]) && ps[i] <= half) {
                // Where omegaS is missing, such a point stays missing.
                if (!core::isMissing(omegaS[i])) result[i] = float(0.5 * (t + omegaS[i]));
            } else {
                result[i] = float(t);
            }
        }
    }
    // 12.
    for (size_t i = 0; i < n; ++i) omega[i] = core::isMissing(result[i]) ? kMissing : 100.0f * result[i];
    return 0;
}

// Writes the vertical motion at level and hour into slot k (1-based) of grids, multiplied by the
// hour step in seconds when kind is 1. status becomes 1 on any failure and 0 only after the write.
void GETOMEGAVVEL(std::span<float> grids, int k, int32_t nx, int32_t ny, Word level, int16_t hour, int kind,
                  int32_t& status) {
    const size_t n = size_t(nx) * size_t(ny);
    auto fail = [&](const std::string& a, const std::string& b) {
        core::logLine(a + b);
        status = 1;
    };
    if (nx < 1 || ny < 1 || k < 1 || grids.size() < size_t(k) * n) {
        fail("getomegavvel: NO ROOM FOR THE RESULT GRID", "");
        return;
    }
    // 1-2. The column.
    std::vector<Word> listed;
    if (!dynamics::fileLevels(listed)) {
        errorLine(" ****ERROR OPENING CURRLEV.DSP");
        status = 1;
        return;
    }
    std::vector<LevelCode> ordered(kLevelListSize);
    int nlev = 0;
    // Orders the file's level list with the surface first; nlev becomes the number kept.
    ORDERLEVELSFC(listed, int(listed.size()), ordered, nlev);
    ordered.resize(size_t(nlev));
    for (Word w : ordered) core::logLine("LEVELS = " + w.str());

    // 3.
    int ireq = 0;
    // ireq is the 1-based place of the level in the ordered column; the last match wins.
    for (int l = 0; l < nlev; ++l)
        if (ordered[size_t(l)] == level) ireq = l + 1;
    if (ireq == 0) {
        fail("UNABLE TO CALCULATE OMEGA/VVEL ON REQUESTED ", "LEVEL");
        return;
    }

    // 4. The time step to the next hour of the file (to the one before for
    // the last hour; one second for a single hour).
    std::vector<int> hours;
    if (!readHourList(hours)) {
        errorLine(" ****ERROR READING PARMETERS FROM CURRTIM.DSP");
        status = 1;
        return;
    }
    const auto it = std::find(hours.begin(), hours.end(), int(hour));
    if (it == hours.end()) {
        fail("UNABLE TO CALCULATE OMEGA/VVEL: HOUR " + std::to_string(hour), " IS NOT IN THE FILE");
        return;
    }
    // Example: hours 0, 6, 12 and a request for 12 give step 12 - 6 = 6, so dt = 21600 s. Equal
    // neighbouring hours fall back to 1 s.
    const size_t ih = size_t(it - hours.begin());
    double dt = 1.0;
    if (hours.size() > 1) {
        const int step = ih + 1 < hours.size() ? hours[ih + 1] - hours[ih] : hours[ih] - hours[ih - 1];
        dt = step != 0 ? 3600.0 * std::abs(step) : 1.0;
    }

    // 5.
    std::vector<float> ps(n);
    int32_t st = 0;
    GETIT(Word("PRES"), ps, Word(" SFC"), hour, st);
    if (st != 0) {
        fail("NO SURFACE PRESSURE FOUND...UNABLE TO CALCULATE ", "OMEGA/VVEL");
        return;
    }
    // 6.
    std::vector<float> f(n, 0.0f), dmap(n, kMissing);
    // The statuses are not checked, so a missing field leaves f at zero and dmap missing.
    int32_t ignored = 0;
    MPFLTN(f, Word("FFFF"), ignored);
    MPFLTN(dmap, Word("DMAP"), ignored);

    // 7-9. The surface wind in level 1 of the column winds, the wind of the
    // requested level in its own level.
    std::vector<float> u(n * size_t(nlev), kMissing), v(n * size_t(nlev), kMissing);
    std::span<float> us(u.data(), n), vs(v.data(), n);
    static const char* const surfaces[] = {" SFC", "  2M", " 10M", "B015"};
    static const char* const errors[] = {"getomegavvel: SFC WIND ERROR!!!!!!!!!!!!!!!!!",
                                         "getomegavvel: 2M WIND ERROR!!!!!!!!!!!!!!!!!!!",
                                         "getomegavvel: 10M WIND ERROR!!!!!!!!!!!!!!!!!!"};
    bool wind = false;
    // The surfaces are tried in order, and the first giving both UGRD and VGRD wins; a UGRD read
    // without a VGRD moves on to the next surface.
    for (int s = 0; s < 4 && !wind; ++s) {
        int32_t su = 0, sv = 0;
        GETIT(Word("UGRD"), us, Word(surfaces[s]), hour, su);
        if (su == 0) GETIT(Word("VGRD"), vs, Word(surfaces[s]), hour, sv);
        wind = su == 0 && sv == 0;
    }
    if (!wind) {
        // The levels tried are logged only when none has the wind: a file
        // whose surface wind stands at 10 m is no error (a profile export
        // asks for it at every level and hour).
        for (const char* error : errors) core::logLine(error);
        fail("NO SURFACE WINDS FOUND...UNABLE TO CALCULATE ", "OMEGA/VVEL");
        return;
    }
    int itop = 0;
    // itop is the first level from the second upward whose code atoi reads as 500 or less, or 0
    // when none does. Example: " SFC", " 850", " 700", " 500" gives itop = 4. A code atoi reads as
    // 0 also counts.
    for (int l = 2; l <= nlev; ++l) {
        const int p = std::atoi(ordered[size_t(l - 1)].str().c_str());
        if (itop == 0 && p <= 500) itop = l;
    }
    if (ireq >= 2) {
        std::span<float> ul(u.data() + size_t(ireq - 1) * n, n), vl(v.data() + size_t(ireq - 1) * n, n);
        int32_t su = 0, sv = 0;
        GETIT(Word("UGRD"), ul, level, hour, su);
        GETIT(Word("VGRD"), vl, level, hour, sv);
        if (su != 0 || sv != 0) {
            fail("UNABLE TO CALCULATE OMEGA/VVEL: NO WIND AT ", level.str());
            return;
        }
    }

    // 10. The estimate, at this level and hour.
    auto& fs = griddataState().fieldSelection;
    const FieldSelection saved = fs;
    fs.CurrentLevelCode = level;
    fs.ForecastHour = hour;
    std::vector<float> omega(n);
    const int est =
        OMEGAKEST(f.data(), dmap.data(), ps.data(), u.data(), v.data(), mapsState().mapProjection.XMESHL, nx,
                  ny, nlev, itop, ireq, ordered, omega.data());
    fs = saved;
    if (est != 0) {
        fail("UNABLE TO CALCULATE ", "OMEGA/VVEL");
        return;
    }
    // 11-12.
    std::span<float> out = grids.subspan(size_t(k - 1) * n, n);
    // For kind 1 each point is multiplied by dt; missing points stay 9.9E31.
    for (size_t i = 0; i < n; ++i)
        out[i] = core::isMissing(omega[i]) ? kMissing : (kind == 1 ? float(omega[i] * dt) : omega[i]);
    status = 0;
}

}  // namespace kest
