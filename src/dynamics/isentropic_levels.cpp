// Fields on isentropic levels: the column search of MAKTHT and its two
// interpolators.
//
// The column is the open file's level list in vertical order (" SFC", the
// boundary layer, the pressure levels from the bottom) without the levels
// where no potential temperature can be had. The search climbs it layer by
// layer; in each layer the points whose surface lies between the layer's
// two potential temperatures get the pressure of the surface, linear in
// Exner pressure pi = p^kappa, and the winds and mixing ratio, linear in pi
// at that pressure. The first layer also extrapolates downwards (at most
// 10 hPa per kelvin below its lower level) and the last one upwards.
// A point is found once its pressure is set; points the search never reaches
// stay missing.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "core/physical_constants.h"
#include "core/textio.h"
#include "dynamics/vertical_levels.h"
#include "griddata/field_reader.h"
#include "griddata/level_lists.h"
#include "griddata/level_order.h"
#include "griddata/state.h"
#include "messages/message_rows.h"
#include "messages/waits.h"
#include "thermo/grid_builders.h"

namespace kest {
namespace {

constexpr double kPiOf1050 = 7.2978845;      // 1050^kappa
constexpr double kMontgomery = 102.4473;     // cp/g (m/K)
constexpr double kMontgomeryPi = 14.235005;  // 102.4473 / 1000^kappa
constexpr float kUnsetBelow = 1.0e-20f;

bool missingAt(float v) { return core::isMissing(v); }

// Everything the search holds of one level of the column.
struct ColumnLevel {
    int index = 0;  // position in the usable list (1-based)
    Word code;
    std::vector<float> theta, p, u, v, w, m;
    bool hasU = false, hasV = false, hasW = false, hasM = false;
};

class IsentropicColumn {
  public:
    IsentropicColumn(Word code, int16_t hour, int32_t nx, int32_t ny)
        : code_(code), hour_(hour), nx_(nx), ny_(ny), n_(size_t(nx) * size_t(ny)) {}

    size_t n() const { return n_; }
    bool wantsWinds() const { return code_ == Word("UGRD") || code_ == Word("VGRD"); }
    bool wantsMixing() const { return code_ == Word("MIXR"); }
    bool wantsMontgomery() const { return code_ == Word("PSYM"); }

    // A stored field (pressure filled in on pressure levels).
    bool stored(Word field, Word level, std::vector<float>& out) {
        out.resize(n_);
        int32_t st = 0;
        GETLVL(field, out, nx_, ny_, level, hour_, st);
        return st == 0;
    }
    bool theta(Word level, std::vector<float>& out) {
        out.resize(n_);
        return THETA(out, nx_, ny_, level, hour_) == 0;
    }
    bool mixing(Word level, std::vector<float>& out) {
        out.resize(n_);
        return MIXR(out, nx_, ny_, level, hour_, Word("MIXR")) == 0;
    }
    // Whether the level has a potential temperature, without reading a
    // grid: stored, or a temperature (at the level, else at 2 m or 10 m)
    // and a pressure (stored, the level's own on a pressure level, or from
    // the surface pressure on a boundary-layer, sigma or above-ground level).
    bool thetaPresent(Word level) {
        if (CHEKIT(Word("THTA"), level, hour_) == 0) return true;
        const bool temperature = CHEKIT(Word("TEMP"), level, hour_) == 0 ||
                                 CHEKIT(Word("TEMP"), Word("  2M"), hour_) == 0 ||
                                 CHEKIT(Word("TEMP"), Word(" 10M"), hour_) == 0;
        if (!temperature) return false;
        if (CHEKIT(Word("PRES"), level, hour_) == 0) return true;
        const char c0 = level.at(0), c3 = level.at(3);
        const bool digits = (c0 == ' ' || (c0 >= '0' && c0 <= '9')) && c3 >= '0' && c3 <= '9';
        if (digits) return true;
        const bool fromSurface = c0 == 'B' || c0 == 'S' || c3 == 'M' || c3 == 'U';
        return fromSurface && CHEKIT(Word("PRES"), Word(" SFC"), hour_) == 0;
    }
    bool heightPresent(Word level) { return CHEKIT(Word("HGHT"), level, hour_) == 0; }

  private:
    Word code_;
    int16_t hour_;
    int32_t nx_, ny_;
    size_t n_;
};

std::string thetaText(double theta) { return core::fmtF(theta, 5, 1); }

}  // namespace

void VINTRP(const float* f1, const float* f2, const float* x1, const float* x2, const float* xt, float* out,
            int n) {
    for (int i = 0; i < n; ++i) {
        if (!(x1[i] > 0.0f) || std::fabs(out[i]) > kUnsetBelow) continue;
        const float d = x1[i] - x2[i];
        out[i] = d != 0.0f ? f1[i] + (f2[i] - f1[i]) * (x1[i] - xt[i]) / d : f1[i];
    }
}

// Montgomery stream function M = cp T/g + z on the surface, from the level
// below and the level above: M_a climbs from the lower level, M_b descends
// from the upper one, each with the layer-mean Exner pressure, and the two
// are weighted by the distance in pressure to the other level.
void VINTSY(const float* m1, const float* m2, const float* p1, const float* p2, const float* pt,
            const float* /*unused*/, const float* th1, const float* th2, float thetaT, float* out, int n) {
    for (int i = 0; i < n; ++i) {
        if (!(pt[i] > 0.001f) || std::fabs(out[i]) > kUnsetBelow) continue;
        const double dlo = std::fabs(double(p1[i]) - pt[i]), dup = std::fabs(double(p2[i]) - pt[i]);
        double ma = 0.0, mb = 0.0;
        if (pt[i] > p2[i])
            ma = m1[i] +
                 kMontgomeryPi * (thetaT - th1[i]) * std::pow((double(p1[i]) + pt[i]) / 2.0, core::kKappa);
        if (pt[i] < p1[i])
            mb = m2[i] +
                 kMontgomeryPi * (thetaT - th2[i]) * std::pow((double(p2[i]) + pt[i]) / 2.0, core::kKappa);
        else
            mb = ma;
        if (pt[i] <= p2[i]) ma = mb;
        out[i] = dlo + dup > 0.0 ? float((mb * dlo + ma * dup) / (dlo + dup)) : float(ma);
    }
}

void COPY(const float* source, float* target, int32_t nx, int32_t ny) {
    std::copy_n(source, size_t(nx) * size_t(ny), target);
}
void COPY1(const float* source, float* target, int n) { std::copy_n(source, size_t(std::max(n, 0)), target); }

void MAKTHT(Word code, std::span<float> grids, int k, std::string_view theta3, int16_t hour, int32_t nx,
            int32_t ny, int32_t& status) {
    auto& fs = griddataState().fieldSelection;
    const Word savedLevel = fs.CurrentLevelCode;
    const size_t n = size_t(nx) * size_t(ny);
    status = 0;
    auto finish = [&] { fs.CurrentLevelCode = savedLevel; };
    auto nothing = [&](int32_t st) {
        core::logLine(" NO ISENTROPIC DATA CALCULATED ");
        status = st;
        finish();
    };
    if (nx < 1 || ny < 1 || k < 1 || grids.size() < size_t(k) * n) {
        core::logLine("MAKTHT: NO ROOM FOR THE RESULT GRID");
        nothing(1);
        return;
    }

    if (!code.isOneOf({"PRES", "TEMP", "UGRD", "VGRD", "MIXR", "PSYM", "HGHT"})) {
        core::logLine("MAKTHT: NO ISENTROPIC " + code.str());
        finish();
        return;
    }

    // 1-3. The level list of the open file, in vertical order.
    char saved = ' ';
    SAVLVTM(saved);
    std::vector<Word> listed;
    if (!griddata::readDisplayLevels(listed)) {
        const std::string text = " ****ERROR OPENING CURRLEV.DSP";
        WTQAVLN(1, text);
        core::logLine(text);
        TWAIT(-2);
        nothing(1);
        return;
    }
    std::vector<LevelCode> ordered(kLevelListSize);
    int count = 0, bottomCount = 0;
    ORDERLEVEL(listed, int(listed.size()), ordered, count, bottomCount);
    ordered.resize(size_t(count));

    // 4-5. The potential temperature of the surface.
    int thetaT = -1;
    if (theta3.size() == 3 &&
        std::all_of(theta3.begin(), theta3.end(), [](char c) { return c >= '0' && c <= '9'; }))
        thetaT = std::stoi(std::string(theta3));
    WTQAVLN(1, " PROCESSING ISENTROPIC DATA --" + std::to_string(thetaT));
    core::logLine(" CREATING ISENTROPIC DATA FOR LEVEL " + std::to_string(thetaT));
    std::span<float> out = grids.subspan(size_t(k - 1) * n, n);

    // 6. Heights have their own routine.
    if (code == Word("HGHT")) {
        if (thetaT < 0) {
            nothing(1);
            return;
        }
        std::vector<float> z(n);
        int npoints = 0;
        THTAHGHT(z, ordered, count, thetaT, npoints, nx, ny);
        // Without temperatures and heights around the surface no point gets
        // a height: that is no field.
        if (std::all_of(z.begin(), z.end(), [](float v) { return core::isMissing(v); })) {
            core::logLine(" NOT ENOUGH DATA AVAILABLE FOR CONVERSION");
            nothing(2);
            return;
        }
        core::logLine(" - - - - WRITING ISENTROPIC DATA TO OUTPUT - - - - ");
        std::copy(z.begin(), z.end(), out.begin());
        finish();
        return;
    }
    // 7. A surface outside the range is not searched for.
    if (thetaT < 220 || thetaT > 500) {
        core::logLine(" ISENTROPIC LEVEL " + std::string(theta3) + " IS OUTSIDE 220 TO 500 K");
        nothing(1);
        return;
    }
    const double tt = thetaT;
    IsentropicColumn col(code, hour, nx, ny);

    // 8. The usable levels: those with a potential temperature (the first
    // one always stays). F is the position of the first pressure level.
    std::vector<Word> usable;
    int F = bottomCount + 1;
    for (int l = 0; l < count; ++l) {
        if (l == 0 || col.thetaPresent(ordered[size_t(l)])) {
            usable.push_back(ordered[size_t(l)]);
        } else if (l < bottomCount) {
            F = std::max(2, F - 1);
        }
    }
    const int nUsed = int(usable.size());
    if (nUsed < 3) {
        core::logLine(" NOT ENOUGH DATA AVAILABLE FOR CONVERSION");
        nothing(2);
        return;
    }
    F = std::min(F, nUsed);
    core::logLine("LEVELS USED=" + core::fmtI(nUsed, 4) + " FIRST MANDATORY=" + core::fmtI(F, 4));
    for (int l = 0; l < nUsed; l += 15) {
        std::string line;
        for (int m = l; m < std::min(nUsed, l + 15); ++m) line += " " + usable[size_t(m)].str();
        core::logLine(line);
    }
    auto levelAt = [&](int l) { return usable[size_t(l - 1)]; };
    auto isSurface = [](Word w) { return w == Word(" SFC") || w == Word("0000"); };

    // 10.1 The bottom pressure of every point.
    std::vector<float> bottomP(n);
    bool from2 = false;
    if (!col.stored(Word("PRES"), levelAt(1), bottomP)) {
        from2 = true;
        if (!col.stored(Word("PRES"), levelAt(2), bottomP)) {
            core::logLine(" PROCESSING TERMINATED - BOTTOM PRESSURE MISSING");
            nothing(3);
            return;
        }
    }

    // 10.2 The potential temperature at the bottom of the column.
    ColumnLevel lo, up;
    int K0 = 0;
    Word bottom;
    if (F == 2) {
        bottom = levelAt(F);
        K0 = F + 1;
        if (!col.theta(bottom, lo.theta)) {
            core::logLine(" PROCESSING TERMINATED - NO POTENTIAL TEMPERATURE AT " + bottom.str());
            nothing(3);
            return;
        }
    } else {
        bottom = levelAt(2);
        K0 = 3;
        bool ok = col.theta(bottom, lo.theta);
        if (!ok && isSurface(bottom)) {
            ok = col.theta(Word("  2M"), lo.theta) || col.theta(Word("  1M"), lo.theta);
            if (ok) bottom = Word(" SFC");
        }
        if (!ok) {
            bottom = levelAt(F);
            K0 = F + 1;
            if (!col.theta(bottom, lo.theta)) {
                core::logLine(" PROCESSING TERMINATED - NO POTENTIAL TEMPERATURE AT " + bottom.str());
                nothing(3);
                return;
            }
        }
    }
    if (K0 > nUsed) {
        core::logLine(" NOT ENOUGH DATA AVAILABLE FOR CONVERSION");
        nothing(2);
        return;
    }
    core::logLine(" INTERPOLATING TO THETA=" + thetaText(tt) + " - " + bottom.str() + " DATA READ AT" +
                  core::fmtI(hour, 4) + " HOURS - " + core::fmtI(0, 4) + "% COMPLETED");

    // 10.4 Pressure, winds and mixing ratio at the bottom; a field still
    // missing there takes the values of the first level above.
    lo.code = bottom;
    if (!col.stored(Word("PRES"), bottom, lo.p)) {
        core::logLine(" PROCESSING TERMINATED - BOTTOM PRESSURE MISSING");
        nothing(3);
        return;
    }
    if (col.wantsWinds()) {
        auto wind = [&](Word comp, std::vector<float>& g) {
            if (col.stored(comp, bottom, g)) return true;
            return isSurface(bottom) && col.stored(comp, Word(" 10M"), g);
        };
        lo.hasU = wind(Word("UGRD"), lo.u);
        lo.hasV = wind(Word("VGRD"), lo.v);
    }
    if (col.wantsMixing()) {
        lo.hasW = col.mixing(bottom, lo.w) ||
                  (isSurface(bottom) && (col.mixing(Word("  2M"), lo.w) || col.mixing(Word("  1M"), lo.w)));
    }

    // 10.5 The Montgomery stream function needs a height at every level from
    // the first pressure level up; without one it is given up for the call.
    bool montgomery = true;
    auto montgomeryOf = [&](ColumnLevel& lv) {
        if (!montgomery) return;
        if (!col.wantsMontgomery()) {
            montgomery = col.heightPresent(lv.code);
            return;
        }
        std::vector<float> z;
        if (!col.stored(Word("HGHT"), lv.code, z)) {
            montgomery = false;
            lv.hasM = false;
            return;
        }
        lv.m.resize(n);
        for (size_t i = 0; i < n; ++i) {
            lv.m[i] = (missingAt(lv.p[i]) || missingAt(lv.theta[i]) || missingAt(z[i]))
                          ? kMissing
                          : float(kMontgomery * std::pow(lv.p[i] * 0.001, core::kKappa) * lv.theta[i] + z[i]);
        }
        lv.hasM = true;
    };
    if (K0 == F + 1) montgomeryOf(lo);

    // The results and which points are found.
    std::vector<float> pres(n, kMissing), uRes(n, kMissing), vRes(n, kMissing), wRes(n, kMissing),
        mRes(n, kMissing);
    std::vector<uint8_t> found(n, 0), mSet(n, 0);
    std::vector<float> ahead;
    int aheadLevel = 0;
    std::vector<bool> noCrossing(size_t(nUsed) + 2, false);
    int lastRead = K0 - 1;
    const float bottomLimitFrom2 = 1050.0f;

    for (int L = K0; L <= nUsed; ++L) {
        const Word lc = levelAt(L);
        if (L == F && lc == Word("1000")) continue;
        if (L == F - 1 && noCrossing[size_t(L - 1)]) continue;
        // The potential temperature of level L when the look-ahead of the
        // level before read it.
        std::vector<float> cur;
        int curLevel = 0;
        if (aheadLevel == L) {
            cur.swap(ahead);
            curLevel = L;
            aheadLevel = 0;
        }
        // 11. Look ahead: a layer with no open point below the surface's
        // potential temperature at its top is not read.
        if (L < nUsed) {
            const int at = L == F - 1 ? L : L + 1;
            if (at != curLevel) {
                if (!col.theta(levelAt(at), ahead)) ahead.assign(n, kMissing);
                aheadLevel = at;
                if (at == L) {
                    cur = ahead;
                    curLevel = L;
                }
            }
            const std::vector<float>& look = at == curLevel ? cur : ahead;
            bool crossing = false;
            for (size_t i = 0; i < n && !crossing; ++i)
                crossing = !found[i] && !missingAt(look[i]) && look[i] > tt;
            if (!crossing) {
                core::logLine(" LAYER BETWEEN " + levelAt(lastRead).str() + " AND " + levelAt(at).str() +
                              " NOT USED" + "---LOCATED BELOW LEVEL" + core::fmtI(thetaT, 4));
                noCrossing[size_t(L)] = true;
                continue;
            }
        }
        // 12.1 The upper level of the layer.
        up.index = L;
        up.code = lc;
        bool thetaOk = true;
        if (curLevel == L)
            up.theta.swap(cur);
        else
            thetaOk = col.theta(lc, up.theta);
        if (!thetaOk || !col.stored(Word("PRES"), lc, up.p)) {
            if (L < F) continue;  // a level below the pressure levels is passed over
            core::logLine(" NO POTENTIAL TEMPERATURE OR PRESSURE AT " + lc.str() + ": THE SEARCH ENDS THERE");
            break;
        }
        // 12.3 Winds and mixing ratio; a missing one takes the lower level's.
        if (col.wantsWinds()) {
            up.hasU = col.stored(Word("UGRD"), lc, up.u);
            up.hasV = col.stored(Word("VGRD"), lc, up.v);
            if (!lo.hasU && up.hasU) lo.u = up.u, lo.hasU = true;
            if (!lo.hasV && up.hasV) lo.v = up.v, lo.hasV = true;
            if (!up.hasU && lo.hasU) up.u = lo.u, up.hasU = true;
            if (!up.hasV && lo.hasV) up.v = lo.v, up.hasV = true;
        }
        if (col.wantsMixing()) {
            up.hasW = col.mixing(lc, up.w);
            if (!lo.hasW && up.hasW) lo.w = up.w, lo.hasW = true;
            if (!up.hasW && lo.hasW) up.w = lo.w, up.hasW = true;
        }
        // 12.4
        up.hasM = false;
        if (L >= F) montgomeryOf(up);
        lastRead = L;
        // 12.5 After a layer that was passed over this one only primes the pair.
        if (noCrossing[size_t(L - 1)]) {
            std::swap(lo, up);
            continue;
        }

        // 12.6 The points of this layer.
        const bool lowerTest = L != K0 && montgomery && !(K0 != F + 1 && L == F + 2) && L != nUsed;
        const bool upperTest = L != nUsed;
        const bool bothM = montgomery && lo.hasM && up.hasM;
        long open = 0;
        for (size_t i = 0; i < n; ++i) {
            if (found[i]) {
                // A point found below the first layer with stream functions
                // gets its stream function from this layer.
                if (bothM && !mSet[i] && !missingAt(lo.m[i]) && !missingAt(up.m[i])) {
                    float r = 0.0f;
                    VINTSY(&lo.m[i], &up.m[i], &lo.p[i], &up.p[i], &pres[i], nullptr, &lo.theta[i],
                           &up.theta[i], float(tt), &r, 1);
                    mRes[i] = r;
                    mSet[i] = 1;
                }
                continue;
            }
            ++open;
            const float thUp = up.theta[i], pLo = lo.p[i], pUp = up.p[i];
            if (missingAt(thUp) || missingAt(lo.theta[i]) || missingAt(pLo) || missingAt(pUp)) continue;
            const float thLo = std::min(lo.theta[i], thUp - 0.1f);
            lo.theta[i] = thLo;
            if (lowerTest && tt <= thLo) continue;
            if (upperTest && tt > thUp) continue;
            const double w = (tt - thLo) / (double(thUp) - thLo);
            const double piLo = std::pow(double(pLo), core::kKappa),
                         piUp = std::pow(double(pUp), core::kKappa);
            const double piT = std::clamp(piLo + w * (piUp - piLo), 3.0, 8.0);
            double p = std::pow(piT, 3.5);
            if (tt < thLo) p = std::min(p, double(pLo) + 10.0 * (thLo - tt));
            pres[i] = float(p);
            found[i] = 1;
            --open;
            const double limit = from2 ? bottomLimitFrom2 : bottomP[i];
            const double piP =
                (!missingAt(float(limit)) && p > limit) ? kPiOf1050 : std::pow(p, core::kKappa);
            const double f = piLo != piUp ? (piLo - piP) / (piLo - piUp) : 0.0;
            auto interp = [&](const std::vector<float>& a, const std::vector<float>& b) {
                if (missingAt(a[i]) || missingAt(b[i])) return kMissing;
                return float(a[i] + (b[i] - a[i]) * f);
            };
            if (lo.hasU && up.hasU) uRes[i] = interp(lo.u, up.u);
            if (lo.hasV && up.hasV) vRes[i] = interp(lo.v, up.v);
            if (lo.hasW && up.hasW) wRes[i] = interp(lo.w, up.w);
            if (bothM && !missingAt(lo.m[i]) && !missingAt(up.m[i])) {
                float r = 0.0f;
                VINTSY(&lo.m[i], &up.m[i], &lo.p[i], &up.p[i], &pres[i], nullptr, &lo.theta[i], &up.theta[i],
                       float(tt), &r, 1);
                mRes[i] = r;
                mSet[i] = 1;
            }
        }
        std::swap(lo, up);
        if (open == 0 || L == nUsed) {
            const long nFound = long(std::count(found.begin(), found.end(), uint8_t(1)));
            core::logLine(" INTERPOLATING TO THETA=" + thetaText(tt) + " - " + lc.str() + " DATA READ AT" +
                          core::fmtI(hour, 4) + " HOURS - " +
                          core::fmtI(long(100.0001 * double(nFound) / double(n)), 4) + "% COMPLETED");
            break;
        }
    }
    // No surface lies below the ground.
    for (size_t i = 0; i < n; ++i)
        if (found[i] && !missingAt(bottomP[i]) && pres[i] > bottomP[i]) pres[i] = bottomP[i];

    // 16. Output.
    core::logLine(" - - - - WRITING ISENTROPIC DATA TO OUTPUT - - - - ");
    const bool pressure = code == Word("PRES"), temperature = code == Word("TEMP");
    const std::vector<float>& chosen = code == Word("UGRD")   ? uRes
                                       : code == Word("VGRD") ? vRes
                                       : code == Word("MIXR") ? wRes
                                                              : pres;
    for (size_t i = 0; i < n; ++i) {
        float r = kMissing;
        if (found[i]) {
            if (temperature)
                r = float(tt * std::pow(pres[i] * 0.001, core::kKappa));
            else if (code == Word("PSYM"))
                r = mSet[i] && !missingAt(mRes[i]) ? mRes[i] * 0.1f : kMissing;
            else
                r = pressure ? pres[i] : chosen[i];
        }
        out[i] = r;
    }
    finish();
}

}  // namespace kest
