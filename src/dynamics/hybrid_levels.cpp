// Pressure levels of a file on hybrid-B levels: every hybrid level's
// pressure and field read, and the field interpolated linearly in pressure
// between the two levels around the requested pressure at each point.
// Temperature, potential temperature, relative and specific humidity come
// from the virtual potential temperature "THTV" and the mixing ratio.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "core/physical_constants.h"
#include "core/textio.h"
#include "dynamics/field_access.h"
#include "dynamics/vertical_levels.h"
#include "griddata/field_reader.h"
#include "griddata/level_lists.h"
#include "griddata/state.h"
#include "messages/message_rows.h"
#include "thermo/thermo_functions.h"

namespace kest {
namespace {

// Saturation vapour pressure (hPa) by the Wobus polynomial, T in kelvin.
double wobus(double tk) {
    const double t = tk - 273.15;
    const double pol =
        0.99999684 +
        t * (-0.0090826955 +
             t * (7.873617e-5 +
                  t * (-6.111796e-7 +
                       t * (4.3884185e-9 +
                            t * (-2.9883884e-11 +
                                 t * (2.1874425e-13 +
                                      t * (-1.7892322e-15 + t * (1.1112018e-17 + t * (-3.099457e-20)))))))));
    return 6.1078 / std::pow(pol, 8);
}

struct HybridLevel {
    int number = 0;
    Word code;
    std::vector<float> p, a, b;  // pressure, the field (or THTV), the second field (MIXR or HGHT)
};

}  // namespace

void TV2TQ(float tv, float w, float p, float& t, float& q, float& rh) {
    // The relative humidity of the moisture at the virtual temperature.
    rh = RH_CCM(tv, w, 100.0f * p);
    const double r = rh;
    auto vapour = [&](double tk) { return 0.01 * r * wobus(tk); };
    auto specific = [&](double e) { return 0.62197 * e / (p - 0.37803 * e); };
    auto factor = [&](double tk) { return 1.0 + 0.6078 * specific(vapour(tk)); };
    // Newton steps on T F(T) = Tv, the slope by a difference over 0.1 K.
    const double e0 = vapour(tv);
    double T = tv / (1.0 + 0.37803 * e0 / (p - 0.37803 * e0));
    for (int step = 0; step < 7; ++step) {
        const double F = factor(T);
        const double res = std::fabs(tv - T * F);
        const double e1 = vapour(T + 0.1);
        const double G = 1.0 + 0.37803 * e1 / (p - 0.37803 * e1);
        const double D = F + 10.0 * T * (G - F);
        if (D != 0.0) T += (tv - T * F) / D;
        if (res < 0.01) break;
    }
    t = float(T);
    q = float(specific(vapour(T)));
}

void HYBRIDB2PRES(Word code, std::span<float> grid, int32_t nx, int32_t ny, Word level, int16_t hour,
                  int32_t& status) {
    auto& G = griddataState();
    G.fieldReader.PresenceCheckSwitch = 0;
    status = 301;
    const char c0 = level.at(0);
    if (std::string("SYHIZUMB").find(c0) != std::string::npos) return;
    const size_t n = size_t(nx) * size_t(ny);
    if (nx < 1 || ny < 1 || grid.size() < n) return;
    const std::string digits = core::trim(level.str());
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    const double pt = std::stod(digits);

    BLQAVLN(5);
    WTQAVLN(5, core::fmtA("INTERPOLATING FROM HYBRID-B LEVEL FOR ", 38) + core::fmtA(code.str(), 4));

    // The hybrid levels, from the ground up.
    std::vector<Word> listed;
    if (!dynamics::fileLevels(listed)) {
        core::logLine(" ****ERROR OPENING CURRLEV.DSP");
        return;
    }
    std::vector<HybridLevel> column;
    for (Word w : listed) {
        if (w.at(0) != 'Y') continue;
        const std::string d = w.str().substr(1, 3);
        if (!std::all_of(d.begin(), d.end(), [](char c) { return (c >= '0' && c <= '9') || c == ' '; }))
            continue;
        HybridLevel h;
        h.number = std::atoi(d.c_str());
        h.code = w;
        column.push_back(std::move(h));
    }
    std::stable_sort(column.begin(), column.end(),
                     [](const HybridLevel& a, const HybridLevel& b) { return a.number < b.number; });

    const bool thermo = code.isOneOf({"THTA", "TEMP", "RELH", "SPFH"});
    const bool height = code == Word("HGHT");
    auto read = [&](Word field, Word lc, std::vector<float>& out) {
        out.resize(n);
        int32_t st = 0;
        GETIT1(field, out, nx, ny, lc, hour, st);
        return st == 0;
    };
    std::vector<HybridLevel> used;
    for (auto& h : column) {
        if (!read(Word("PRES"), h.code, h.p)) continue;
        bool ok = false;
        if (thermo)
            ok = read(Word("THTV"), h.code, h.a) && read(Word("MIXR"), h.code, h.b);
        else if (height)
            ok = read(Word("THTV"), h.code, h.a) && read(Word("HGHT"), h.code, h.b);
        else
            ok = read(code, h.code, h.a);
        if (ok) used.push_back(std::move(h));
    }
    if (used.empty()) {
        core::logLine("HYBRIDB2PRES: NO HYBRID LEVEL HOLDS " + code.str());
        return;
    }

    // Per point: the last level below the pressure and the first above it.
    const int m = int(used.size());
    long unbracketed = 0;
    for (size_t i = 0; i < n; ++i) {
        int lo = 0, upper = -1;
        for (int l = 1; l < m; ++l) {
            const float pl = used[size_t(l)].p[i];
            if (core::isMissing(pl)) continue;
            if (pl > pt) lo = l;
            if (pl < pt) {
                upper = l;
                break;
            }
        }
        const float pLo = used[size_t(lo)].p[i];
        if (upper < 0 || core::isMissing(pLo) || pt > pLo) {
            grid[i] = kMissing;
            ++unbracketed;
            continue;
        }
        const HybridLevel &a = used[size_t(lo)], &b = used[size_t(upper)];
        const double w = (pt - pLo) / (double(b.p[i]) - pLo);
        auto lin = [&](const std::vector<float>& x, const std::vector<float>& y) {
            return (core::isMissing(x[i]) || core::isMissing(y[i])) ? double(kMissing)
                                                                    : x[i] + w * (double(y[i]) - x[i]);
        };
        if (height) {
            const double z = lin(a.b, b.b);
            grid[i] = core::isMissing(float(z)) ? kMissing : float(z);
        } else if (thermo) {
            const double thv = lin(a.a, b.a), mix = lin(a.b, b.b);
            if (core::isMissing(float(thv)) || core::isMissing(float(mix))) {
                grid[i] = kMissing;
                continue;
            }
            // Temperatures from the virtual temperature at the pressure;
            // the potential temperature from the virtual potential
            // temperature itself.
            const double scale = std::pow(pt * 0.001, core::kKappaSixPlaces);
            float t = 0.0f, q = 0.0f, rh = 0.0f;
            if (code == Word("THTA")) {
                TV2TQ(float(thv), float(mix), float(pt), t, q, rh);
                grid[i] = t;
            } else {
                TV2TQ(float(thv * scale), float(mix), float(pt), t, q, rh);
                grid[i] = code == Word("TEMP") ? t : code == Word("RELH") ? rh : q;
            }
        } else {
            const double f = lin(a.a, b.a);
            grid[i] = core::isMissing(float(f)) ? kMissing : float(f);
        }
    }
    if (unbracketed > 0)
        core::logLine("HYBRIDB2PRES: " + std::to_string(unbracketed) +
                      " POINTS OUTSIDE THE HYBRID LEVELS AT " + digits + " HPA");
    status = 0;
}

}  // namespace kest
