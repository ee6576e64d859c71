// Wet-bulb grids: the wet-bulb temperature of a level, the wet-bulb zero of
// every column, and the wet-bulb potential temperature by numerical ascent
// along the saturated adiabat.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/grid.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/level_lists.h"
#include "griddata/level_order.h"
#include "messages/message_rows.h"
#include "thermo/adiabats.h"
#include "thermo/grid_builders.h"
#include "thermo/grid_fetch.h"
#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

// Reads PRES, TEMP and RELH of the level and returns the status of the first fetch that fails;
// otherwise CWBT fills out in the unit the mode selects.
int CALCWBT(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour, int mode) {
    core::traceStart("CALCWBT");
    std::vector<float> p = grid(nx, ny), t = grid(nx, ny), rh = grid(nx, ny);
    int st = fetchField(Word("PRES"), level, hour, p, nx, ny);
    if (st == 0) st = fetchField(Word("TEMP"), level, hour, t, nx, ny);
    if (st == 0) st = fetchField(Word("RELH"), level, hour, rh, nx, ny);
    if (st != 0) return st;
    CWBT(p.data(), t.data(), rh.data(), nx, ny, mode, out.data());
    core::traceEnd("CALCWBT");
    return 0;
}

void CWBT(const float* p, const float* t, const float* rh, int32_t nx, int32_t ny, int mode, float* out) {
    core::traceStart("CWBT");
    const size_t n = size_t(nx) * size_t(ny);
    for (size_t k = 0; k < n; ++k) {
        if (core::isMissing(p[k]) || core::isMissing(t[k]) || core::isMissing(rh[k])) {
            out[k] = kGridMissing;
            continue;
        }
        const double T = TMCK(t[k]);
        // Clamping RH to 1..100 keeps the logarithm finite and keeps the dew point no higher than
        // T.
        const double r = std::clamp(double(rh[k]), 1.0, 100.0);
        // The dew point in kelvin comes from the same ln es that MYTW uses. Setting es(Td)/es(T) =
        // RH/100 gives 0.009137902 Td^2 - b Td + 6106.396 = 0, and the smaller root is taken
        // (223.1986 = 4*0.009137902*6106.396, 54.71715 = 1/(2*0.009137902)). At RH 100 the roots
        // are T and about 668250/T, so Td = T.
        const double b = 0.009137902 * T + 6106.396 / T - std::log(0.01 * r);
        const double td = (b - std::sqrt(std::max(0.0, b * b - 223.1986))) * 54.71715;
        // MYTW works in kelvin, so the result stays in kelvin unless mode 3 turns it into deg F or
        // mode 2 into deg C.
        float tw = MYTW(float(T), float(td), p[k]);
        if (mode == 3)
            tw = TMKF(tw);
        else if (mode == 2)
            tw = TMKC(tw);
        out[k] = tw;
    }
    core::traceEnd("CWBT");
}

// Scans from index 0 with T and Td in kelvin and interpolates at the first level whose wet bulb is
// 273.15 K or below. The outputs start as startHeight and the index-0 pressure and temperature,
// and keep those values when index 0 is already at or below freezing or no level reaches it.
void WBZERO(float startHeight, const float* p, const float* z, const float* t, const float* td, int n,
            float& p0, float& z0, float& t0) {
    core::traceStart("WBZERO");
    z0 = startHeight;
    if (n < 1) return;
    p0 = p[0];
    t0 = t[0];
    auto tw = [&](int i) {
        // Values above 220 count as kelvin and are made Celsius with 273.16 for TW; TMCK then
        // turns TW's deg C result back into kelvin with 273.15.
        float a = t[i] > 220.0f ? float(t[i] - kC2K16) : t[i];
        float b = td[i] > 220.0f ? float(td[i] - kC2K16) : td[i];
        return double(TMCK(TW(a, b, p[i])));
    };
    double prev = tw(0);
    if (prev <= 273.15) return;
    for (int k = 1; k < n; ++k) {
        const double cur = tw(k);
        if (cur <= 273.15) {
            // This is a linear weight between the two levels; for example, wet bulbs of 275.15 K
            // and 271.15 K give f = 0.5, the midpoint of height, pressure and temperature.
            const double f = (273.15 - prev) / (cur - prev);
            z0 = float(z[k - 1] + f * (double(z[k]) - z[k - 1]));
            p0 = float(p[k - 1] + f * (double(p[k]) - p[k - 1]));
            t0 = float(t[k - 1] + f * (double(t[k]) - t[k - 1]));
            break;
        }
        prev = cur;
    }
    core::traceEnd("WBZERO");
}

// Mode 1 gives the wet-bulb-zero pressure, mode 2 its temperature in deg C, and mode 3 its height
// above the surface height, or the height itself when the surface is unknown. Any other mode
// leaves out unwritten. Returns 1 when the display level list cannot be read.
int CALCWBZ(std::span<float> out, int32_t nx, int32_t ny, int16_t hour, int mode) {
    core::traceStart("CALCWBZ");
    const std::string busy = " CALCULATING WBZ PARAMETERS - PLEASE WAIT --";
    WTQAVLN(0, busy);
    char saved = '0';
    SAVLVTM(saved);
    std::vector<Word> codes;
    if (!griddata::readDisplayLevels(codes)) {
        core::logLine(" ****ERROR OPENING CURRLEV.DSP");
        messages::sayError(0, " ****ERROR OPENING CURRLEV.DSP");
        return 1;
    }
    std::vector<LevelCode> list(kLevelListSize), ordered(kLevelListSize);
    std::copy_n(codes.begin(), std::min(codes.size(), list.size()), list.begin());
    int count = 0;
    ORDERLEVELSFC(list, int(codes.size()), ordered, count);
    for (int k = 0; k < count; ++k) core::logLine("CALCWBZ: LEVEL = " + ordered[size_t(k)].str());

    const size_t n = size_t(nx) * size_t(ny);
    std::vector<float> zs = grid(nx, ny);
    // The surface height is read for hour 0, not the requested hour. Without it no level is
    // rejected as below ground.
    int st = storedField(Word("HGHT"), Word(" SFC"), 0, zs, nx, ny);
    const bool surfaceKnown = st == 0;

    // PRES, TEMP, DWPT, HGHT of every level that has them all.
    std::vector<float> prof;
    std::vector<Word> used;
    // Each level that supplies all four fields adds one block of 4n floats to prof, in the order
    // PRES, TEMP, DWPT, HGHT. A level with any failed fetch has its block removed again.
    for (int k = 0; k < count && int(used.size()) < kMaxProfileLevels; ++k) {
        const Word L = ordered[size_t(k)];
        const size_t base = prof.size();
        prof.resize(base + 4 * n);
        std::span<float> s(prof.data() + base, 4 * n);
        st = fetchField(Word("PRES"), L, hour, s.subspan(0, n), nx, ny);
        if (st == 0) st = fetchField(Word("TEMP"), L, hour, s.subspan(n, n), nx, ny);
        if (st == 0) st = fetchField(Word("DWPT"), L, hour, s.subspan(2 * n, n), nx, ny);
        if (st == 0) st = fetchField(Word("HGHT"), L, hour, s.subspan(3 * n, n), nx, ny);
        if (st == 0)
            used.push_back(L);
        else
            prof.resize(base);
    }
    const int m = int(used.size());
    // With no usable level, the last fetch status is returned, or 301 when that status is 0.
    if (m == 0) return st == 0 ? 301 : st;

    std::vector<float> P(static_cast<size_t>(m)), T(static_cast<size_t>(m)), D(static_cast<size_t>(m)),
        Z(static_cast<size_t>(m));
    int shown = -1;
    size_t done = 0;
    for (int i = 1; i <= nx; ++i) {
        for (int j = 1; j <= ny; ++j) {
            const size_t k = size_t(j - 1) * size_t(nx) + size_t(i - 1);
            ++done;
            // The +0.1 and the truncation give whole percents, and the busy line is rewritten only
            // when the value changes; for n = 200, the first point shows 0 and the second shows 1.
            const int percent = int(double(done) * 100.0 / double(n) + 0.1);
            if (percent != shown) {
                shown = percent;
                WTQAVLN(0, busy + core::fmtI(percent, 3) + "% COMPLETED");
            }
            int c = 0;
            for (int l = 0; l < m; ++l) {
                // The surface's own values (skin temperature) are not a level of the column.
                if (l == 0 && used[0] == Word(" SFC")) continue;
                const float* s = prof.data() + size_t(l) * 4 * n;
                const float pl = s[k], tl = s[n + k], dl = s[2 * n + k], zl = s[3 * n + k];
                if (core::isMissing(pl) || core::isMissing(tl) || core::isMissing(dl) || core::isMissing(zl))
                    continue;
                // Levels below this column's surface height are skipped and logged each time.
                if (surfaceKnown && zs[k] > zl) {
                    core::logLine("CALCWBZ: BELOW GROUND LEVEL ************");
                    continue;
                }
                P[size_t(c)] = pl;
                T[size_t(c)] = TMCK(tl);
                D[size_t(c)] = TMCK(dl);
                Z[size_t(c)] = zl;
                ++c;
            }
            // WBZERO starts z0 at this height. So a column that never crosses, or that is already
            // freezing at its lowest kept level, gives 0 in mode 3.
            const float el = surfaceKnown ? zs[k] : 0.0f;
            if (c == 0) {
                out[k] = kGridMissing;
                continue;
            }
            float p0 = 0.0f, z0 = 0.0f, t0 = 0.0f;
            WBZERO(el, P.data(), Z.data(), T.data(), D.data(), c, p0, z0, t0);
            if (mode == 1)
                out[k] = p0;
            else if (mode == 2)
                out[k] = TMKC(t0);
            else if (mode == 3)
                out[k] = surfaceKnown ? z0 - el : z0;
        }
    }
    core::traceEnd("CALCWBZ");
    return 0;
}

// Integrates dT/dp = PMALRRHS(p, T) from startP to endP (hPa, converted to Pa) in n equal steps.
// t[0] is the start value and t[1..n] receive the results, so t needs n + 1 entries; equal
// pressures copy t[0] into every entry.
void PSEUDOLIFT(int n, float startP, float endP, float* t) {
    core::traceStart("PSUDOLIFT");
    if (std::fabs(double(startP) - endP) < 1e-6) {
        for (int c = 1; c <= n; ++c) t[c] = t[0];
        return;
    }
    const double ps = 100.0 * startP, pe = 100.0 * endP, h = (pe - ps) / n;
    auto f = [](double p, double tt) { return double(PMALRRHS(float(p), float(tt))); };
    double hp[4], ht[4];
    hp[0] = ps;
    ht[0] = t[0];
    // Classical Runge-Kutta takes the first three steps to fill the four-point history that the
    // multistep method needs.
    for (int c = 1; c <= std::min(3, n); ++c) {
        const double P = hp[c - 1], T = ht[c - 1];
        const double k1 = h * f(P, T);
        const double k2 = h * f(P + h / 2, T + k1 / 2);
        const double k3 = h * f(P + h / 2, T + k2 / 2);
        const double k4 = h * f(P + h, T + k3);
        const double tn = T + (k1 + 2 * k2 + 2 * k3 + k4) / 6;
        hp[c] = ps + c * h;
        ht[c] = tn;
        t[c] = float(tn);
    }
    // Later steps predict with fourth-order Adams-Bashforth and correct once with Adams-Moulton.
    // The history then shifts one place, so hp[3] and ht[3] always hold the newest point.
    for (int c = 4; c <= n; ++c) {
        const double f1 = f(hp[0], ht[0]), f2 = f(hp[1], ht[1]), f3 = f(hp[2], ht[2]), f4 = f(hp[3], ht[3]);
        const double tp = ht[3] + (h / 24) * (55 * f4 - 59 * f3 + 37 * f2 - 9 * f1);
        const double tc = ht[3] + (h / 24) * (9 * f(ps + c * h, tp) + 19 * f4 - 5 * f3 + f2);
        t[c] = float(tc);
        for (int q = 0; q < 3; ++q) {
            hp[q] = hp[q + 1];
            ht[q] = ht[q + 1];
        }
        hp[3] = ps + c * h;
        ht[3] = tc;
    }
    core::traceEnd("PSUDOLIFT");
}

// Each point is taken to its LCL by LCLTP, then PSEUDOLIFT follows the saturated adiabat from
// there to 1000 hPa, and the last value becomes the result. A missing DWPT grid is replaced by the
// dew point of MIXR and PRES.
int CALCWBPT(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour) {
    core::traceStart("wbpt");
    std::vector<float> td = grid(nx, ny), t = grid(nx, ny), p = grid(nx, ny);
    int st = fetchField(Word("PRES"), level, hour, p, nx, ny);
    if (st != 0) return st;
    if (fetchField(Word("DWPT"), level, hour, td, nx, ny) != 0) {
        // The mixing ratio comes in kg/kg; DPTEMP takes g/kg.
        std::vector<float> w = grid(nx, ny);
        st = fetchField(Word("MIXR"), level, hour, w, nx, ny);
        if (st != 0) return st;
        for (float& v : w)
            if (!core::isMissing(v)) v *= 1000.0f;
        DPTEMP(w.data(), p.data(), nx, ny, td.data());
    }
    st = fetchField(Word("TEMP"), level, hour, t, nx, ny);
    if (st != 0) return st;
    const size_t n = size_t(nx) * size_t(ny);
    // The 101 entries hold PSEUDOLIFT's start value plus its 100 steps; with an LCL of 850 hPa,
    // each step is (100000 - 85000)/100 = 150 Pa.
    float lift[101];
    for (size_t k = 0; k < n; ++k) {
        if (core::isMissing(p[k]) || core::isMissing(t[k]) || core::isMissing(td[k])) {
            out[k] = kGridMissing;
            continue;
        }
        float tl = 0.0f, pl = 0.0f;
        LCLTP(t[k], td[k], p[k], tl, pl);
        lift[0] = tl;  // deg C: the lapse rate takes either scale, the result is deg C
        PSEUDOLIFT(100, pl, 1000.0f, lift);
        out[k] = lift[100];
    }
    core::traceEnd("wbpt");
    return 0;
}

}  // namespace kest
