// The height of an isentropic surface: pressure, height and temperature of
// every listed level, gaps in temperature and height repaired, and the
// height interpolated linearly in potential temperature.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "dynamics/vertical_levels.h"
#include "griddata/field_reader.h"
#include "griddata/state.h"
#include "thermo/adiabats.h"
#include "thermo/thermo_functions.h"

namespace kest {
namespace {

constexpr int kColumnLevels = 100;

// Hypsometric thickness (m) between p1 below and p2 above with the virtual
// temperatures tv1, tv2 in deg C: (R/g) (273.15 + mean Tv) ln(p1/p2),
// R/g = 29.27 m/K.
double thickness(double tv1, double tv2, double p1, double p2) {
    return (14.635 * (tv1 + tv2) + 7995.1006) * std::log(p1 / p2);
}

}  // namespace

void THTAHGHT(std::span<float> result, std::span<const Word> levels, int count, int theta, int& npoints,
              int32_t nx, int32_t ny) {
    auto& fs = griddataState().fieldSelection;
    const int16_t savedHour = fs.ForecastHour;
    const Word savedLevel = fs.CurrentLevelCode;
    const int16_t hour = fs.ForecastHour;
    const size_t n = size_t(nx) * size_t(ny);
    npoints = int(n);
    const int nl = std::min({count, kColumnLevels, int(levels.size())});

    // 1. The ground.
    std::vector<float> zs(n);
    int32_t st = 0;
    GETIT(Word("HGHT"), zs, Word(" SFC"), 0, st);
    const bool haveGround = st == 0;

    // 2. The column.
    const size_t levelCount = size_t(nl);
    std::vector<std::vector<float>> p(levelCount), z(levelCount), t(levelCount), td(levelCount);
    std::vector<bool> hasT(levelCount), hasTd(levelCount);
    bool repairT = false;
    for (int l = 0; l < nl; ++l) {
        const Word lc = levels[size_t(l)];
        p[size_t(l)].assign(n, kMissing);
        z[size_t(l)].assign(n, kMissing);
        t[size_t(l)].assign(n, kMissing);
        GETLVL(Word("PRES"), p[size_t(l)], nx, ny, lc, hour, st);
        if (st != 0) p[size_t(l)].assign(n, kMissing);
        GETIT(Word("HGHT"), z[size_t(l)], lc, hour, st);
        if (st != 0) {
            z[size_t(l)].assign(n, kMissing);
            // A boundary-layer level lies its number of decametres above
            // the ground.
            if (lc.at(0) == 'B' && haveGround) {
                const double depth = 10.0 * std::atof(lc.str().substr(1, 3).c_str());
                for (size_t i = 0; i < n; ++i)
                    if (!core::isMissing(zs[i])) z[size_t(l)][i] = float(zs[i] + depth);
            }
        }
        GETIT(Word("TEMP"), t[size_t(l)], lc, hour, st);
        if (st != 0 && lc == Word(" SFC")) GETIT(Word("TEMP"), t[size_t(l)], Word("  2M"), hour, st);
        hasT[size_t(l)] = st == 0;
        if (st != 0) {
            t[size_t(l)].assign(n, kMissing);
            repairT = true;
        }
        td[size_t(l)].resize(n);
        GETIT(Word("DWPT"), td[size_t(l)], lc, hour, st);
        hasTd[size_t(l)] = st == 0;
    }

    // 3. A gap of one or two levels without temperature between two levels
    // with one is filled by a linear ramp.
    if (repairT) {
        core::logLine("THTAHGHT: FILLING DATA");
        for (int l = 1; l < nl; ++l) {
            if (hasT[size_t(l)]) continue;
            int gap = 0;
            if (l + 1 < nl && hasT[size_t(l + 1)])
                gap = 2;
            else if (l + 2 < nl && !hasT[size_t(l + 1)] && hasT[size_t(l + 2)])
                gap = 3;
            if (gap == 0 || !hasT[size_t(l - 1)]) continue;
            const auto& below = t[size_t(l - 1)];
            const auto& above = t[size_t(l + gap - 1)];
            for (int m = 1; m < gap; ++m) {
                auto& g = t[size_t(l - 1 + m)];
                for (size_t i = 0; i < n; ++i)
                    g[i] = (core::isMissing(below[i]) || core::isMissing(above[i]))
                               ? kMissing
                               : float(below[i] + m * (above[i] - below[i]) / gap);
                hasT[size_t(l - 1 + m)] = true;
            }
        }
    }

    // 4. Heights still missing: hypsometric from the level below, with the
    // virtual temperature of the dew point where the level has one.
    auto tvC = [&](int l, size_t i) {
        const float tk = t[size_t(l)][i];
        if (hasTd[size_t(l)] && !core::isMissing(td[size_t(l)][i])) {
            const float tdc = td[size_t(l)][i] > 120.0f ? td[size_t(l)][i] - 273.16f : td[size_t(l)][i];
            return double(TV(tk, tdc, p[size_t(l)][i]));
        }
        return double(tk) - 273.15;
    };
    for (int l = 1; l < nl; ++l) {
        auto& zl = z[size_t(l)];
        const auto& zb = z[size_t(l - 1)];
        for (size_t i = 0; i < n; ++i) {
            if (!core::isMissing(zl[i]) || core::isMissing(zb[i])) continue;
            const float p1 = p[size_t(l - 1)][i], p2 = p[size_t(l)][i];
            if (core::isMissing(p1) || core::isMissing(p2) || !(p1 > 0.0f) || !(p2 > 0.0f)) continue;
            if (core::isMissing(t[size_t(l - 1)][i]) || core::isMissing(t[size_t(l)][i])) continue;
            zl[i] = float(zb[i] + thickness(tvC(l - 1, i), tvC(l, i), p1, p2));
        }
    }

    // 5. Linear in potential temperature between the two levels around the
    // surface (extrapolated from the lowest or the highest two). Levels
    // without a height, temperature or pressure at the point are left out.
    std::vector<double> th(levelCount), zz(levelCount);
    const double tt = theta;
    for (size_t i = 0; i < n; ++i) {
        int m = 0;
        for (int l = 0; l < nl; ++l) {
            const float pl = p[size_t(l)][i], zl = z[size_t(l)][i], tl = t[size_t(l)][i];
            if (core::isMissing(pl) || core::isMissing(zl) || core::isMissing(tl) || !(pl > 0.0f)) continue;
            th[size_t(m)] = THETAK(tl, pl);
            zz[size_t(m)] = zl;
            ++m;
        }
        if (m < 2) {
            result[i] = kMissing;
            continue;
        }
        int l = 1;
        while (l < m - 1 && !(tt < th[size_t(l)])) ++l;
        const double d = th[size_t(l)] - th[size_t(l - 1)];
        result[i] = d != 0.0 ? float(zz[size_t(l - 1)] +
                                     (zz[size_t(l)] - zz[size_t(l - 1)]) * (tt - th[size_t(l - 1)]) / d)
                             : float(zz[size_t(l - 1)]);
    }
    fs.ForecastHour = savedHour;
    fs.CurrentLevelCode = savedLevel;
}

}  // namespace kest
