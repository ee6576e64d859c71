// Moisture and pressure grids: the moisture family of one level, the
// pressure of any level code, condensation pressure, the dew point of a
// mixing ratio, and the LCL and profile-value point routines.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/grid.h"
#include "core/log.h"
#include "core/physical_constants.h"
#include "griddata/field_reader.h"
#include "griddata/level_order.h"
#include "maps/state.h"
#include "thermo/adiabats.h"
#include "thermo/grid_builders.h"
#include "thermo/grid_fetch.h"
#include "thermo/profile_utilities.h"
#include "thermo/state.h"
#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

namespace {

// ln es (hPa) of the Clausius-Clapeyron fit, x in K.
inline double lnEs(double x) { return 26.66082 - 6106.396 / x - 0.009137902 * x; }
// Saturation vapour pressure (hPa) of the fit above; MIXR uses it for relative humidity from dew
// point, "SVPR" and "SMIX".
inline double es(double x) { return std::exp(lnEs(x)); }

// The 2-m and 10-m fields stand in for the surface. The grid is sized (and
// read) only when the file holds the field.
int storedMoisture(Word code, Word level, int16_t hour, WorkGrid& g, int32_t nx, int32_t ny) {
    bool held = CHEKIT(code, level, hour) == 0;
    if (!held && level == Word(" SFC"))
        held = CHEKIT(code, Word("  2M"), hour) == 0 || CHEKIT(code, Word(" 10M"), hour) == 0;
    if (!held) return 301;
    g = WorkGrid(nx, ny);
    return storedWithSurfaceFallback(code, level, hour, g.span(), nx, ny);
}

}  // namespace

namespace thermo {

// The exponent is Tetens' 17.269388 (T - 273.16)/(T - 237.3 - 273.16) written for T in kelvin:
// 17.269388 x 273.16 = 4717.306 and 273.16 - 237.3 = 35.86.
double rhFromSpecificHumidity(double t, double q, double p) {
    // 379.90515 = 100 x 0.622 x 6.1078 hPa.
    return std::min(100.0, 1.0e4 * q * p / (379.90515 * std::exp((17.269388 * t - 4717.306) / (t - 35.86))));
}

// Writing x = Td, the equation reduces to 0.009137902 x^2 - b x + 6106.396 = 0. The smaller root
// is (b - sqrt(b^2 - 223.1986)) x 54.71715, since 4 x 0.009137902 x 6106.396 = 223.1986 and 1/(2 x
// 0.009137902) = 54.71715. The clamp keeps the log finite, and the max keeps the root real.
double dewPointFromRh(double t, double rh) {
    const double r = std::clamp(rh, 1.0, 100.0);
    const double b = 6106.396 / t + 0.009137902 * t - std::log(0.01 * r);
    return (b - std::sqrt(std::max(0.0, b * b - 223.1986))) * 54.71715;
}

}  // namespace thermo

// A field the file stores under code is returned at once. Only the first NX*NY values of out are
// written.
int MIXR(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour, Word code) {
    core::traceStart("mixr");
    const size_t n = size_t(nx) * size_t(ny);
    int st = storedField(code, level, hour, out.first(n), nx, ny);
    if (st == 0) {
        core::traceEnd("mixr");
        return 0;
    }
    WorkGrid t(nx, ny), p, rh, td, q, w;
    // The stored "TEMP" is in kelvin. A level without it returns that status, and out is left
    // untouched.
    st = storedWithSurfaceFallback(Word("TEMP"), level, hour, t.span(), nx, ny);
    if (st != 0) return st;
    // A pressure level outside a section is one pressure; any other level
    // has its pressure field.
    float pLevel = 0.0f;
    // Only when CrossSectionMode is 1 is a code of digits and blanks read as one pressure, e.g. "
    // 850" gives 850 hPa. Any other character sends the level to its "PRES" field.
    const bool sectionList = mapsState().sectionAndDisplayState.CrossSectionMode != 1;
    bool pressureLevel = !sectionList;
    for (int i = 0; i < 4 && pressureLevel; ++i) {
        const char c = level.at(i);
        if (c >= '0' && c <= '9')
            pLevel = 10.0f * pLevel + float(c - '0');
        else if (c != ' ')
            pressureLevel = false;
    }
    // An all-zero or blank code gives 0 and so also uses the stored pressure field.
    pressureLevel = pressureLevel && pLevel > 0.0f;
    if (!pressureLevel) {
        p = WorkGrid(nx, ny);
        st = storedField(Word("PRES"), level, hour, p.span(), nx, ny);
        if (st != 0) return st;
    }
    auto P = [&](size_t k) { return pressureLevel ? pLevel : p[k]; };
    const bool haveRh = storedMoisture(Word("RELH"), level, hour, rh, nx, ny) == 0;
    const bool haveTd = storedMoisture(Word("DWPT"), level, hour, td, nx, ny) == 0;
    bool haveQ = storedMoisture(Word("SPFH"), level, hour, q, nx, ny) == 0;
    const bool haveW = storedMoisture(Word("MIXR"), level, hour, w, nx, ny) == 0;
    // A stored mixing ratio replaces any stored specific humidity, through q = w/(w + 1).
    if (haveW) {
        q = WorkGrid(nx, ny);
        for (size_t k = 0; k < n; ++k) q[k] = core::isMissing(w[k]) ? kMissing : w[k] / (w[k] + 1.0f);
        haveQ = true;
    }
    // Relative humidity and dew point from what the level holds. A derived
    // relative humidity asked for goes straight into the result; the dew
    // point is derived only where the code or the log lines need it.
    const bool wantRh = code == Word("RELH");
    // These four results never read the dew point, so no dew-point grid is made for them.
    const bool needTd = !code.isOneOf({"RELH", "SVPR", "SMIX", "LVAP"});
    if (!haveRh && !wantRh) rh = WorkGrid(nx, ny);
    // A relative humidity that is asked for but not stored is written straight into out. Otherwise
    // the values go to rh, which is either the stored field or a new grid.
    float* RH = haveRh || !wantRh ? rh.data() : out.data();
    if (!haveTd && needTd) td = WorkGrid(nx, ny);
    // The log shows at most the first 10 points of row 5, or of the last row when ny is below 5.
    const size_t logRowStart = size_t(std::min(5, ny) - 1) * size_t(nx);
    const size_t logRowEnd = logRowStart + size_t(std::min(10, nx));
    float logTd[10] = {};
    for (size_t k = 0; k < n; ++k) {
        const double tk = t[k];
        const bool inLogRow = k >= logRowStart && k < logRowEnd;
        float tdk = haveTd ? td[k] : kMissing;
        // The negated test also catches a zero, negative or NaN temperature.
        if (core::isMissing(t[k]) || core::isMissing(P(k)) || !(tk > 0.0)) {
            RH[k] = kMissing;
            tdk = kMissing;
        } else if (!haveRh && haveTd) {
            RH[k] = core::isMissing(tdk) ? kMissing : float(std::min(100.0, 100.0 * es(tdk) / es(tk)));
        } else if (haveRh && !haveTd) {
            if (needTd || inLogRow)
                tdk = core::isMissing(RH[k]) ? kMissing : float(dewPointFromRh(tk, RH[k]));
        } else if (!haveRh && !haveTd && haveQ) {
            if (core::isMissing(q[k])) {
                RH[k] = kMissing;
            } else {
                RH[k] = float(rhFromSpecificHumidity(tk, q[k], P(k)));
                if (needTd || inLogRow) tdk = float(dewPointFromRh(tk, RH[k]));
            }
        } else if (!haveRh && !haveTd) {
            // No moisture field: saturated air (over ice below 273 K).
            double tK = tk < 100.0 ? tk + 273.15 : tk;
            const int ice = tK < 273.0 ? -1 : 1;
            const double e = tK < 173.15 ? 3.777647e-05 : es(tK);
            RH[k] = float(std::min(100.0, 100.0 * VP(float(tK), ice) / e));
            if (needTd || inLogRow) tdk = float(dewPointFromRh(tk, RH[k]));
        }
        if (needTd) td[k] = tdk;
        if (inLogRow) logTd[k - logRowStart] = tdk;
    }
    auto logValues = [&](const char* label, auto value) {
        std::string line = std::string("MIXR: ") + label;
        for (size_t k = logRowStart; k < logRowEnd; ++k) line += freeValue(value(k));
        core::logLine(line);
    };
    logValues("A-1 TEMP = ", [&](size_t k) { return t[k]; });
    logValues("A-2 PRES = ", P);
    logValues("A-3 RELH = ", [&](size_t k) { return RH[k]; });
    logValues("A-4 DWPT = ", [&](size_t k) { return logTd[k - logRowStart]; });

    // A stored RELH is copied out here; a derived one is already in out.
    if (wantRh) {
        if (haveRh) std::copy_n(rh.data(), n, out.begin());
        core::traceEnd("mixr");
        return 0;
    }
    for (size_t k = 0; k < n; ++k) {
        // TD is 0 for codes that never read it, so the missing test lets those points through.
        const float T = t[k], Pk = P(k), TD = needTd ? td[k] : 0.0f;
        if (core::isMissing(T) || core::isMissing(Pk) || core::isMissing(TD) || core::isMissing(RH[k])) {
            out[k] = kMissing;
            continue;
        }
        float v = T;
        if (code == Word("DWPT")) {
            v = TD;
        } else if (code == Word("VAPR")) {
            // VAPRP takes the dew point in Celsius.
            v = VAPRP(float(double(TD) - kC2K16));
        } else if (code == Word("SVPR")) {
            v = float(es(T));
        } else if (code == Word("MIXR")) {
            v = 0.001f * AMIXR(TD, Pk);
        } else if (code == Word("SMIX")) {
            const double e = es(T);
            v = float(0.622 * e / (Pk - e));
        } else if (code == Word("SDEF")) {
            // OW gets T as both temperature and dew point. tc and tdc are copies, so T itself is
            // not changed.
            float tc = T, tdc = T;
            v = OW(tc, tdc, Pk) - OS(T, Pk);
        } else if (code == Word("SPFH")) {
            // The dew point is cut to whole degrees, and a value below 80 is taken as Celsius.
            // 33.09376 is 26.66082 + ln 622, so e is 622 es. v is then 622 es/(p - 0.378 es),
            // because 0.000607717 x 622 = 0.378.
            double ti = std::trunc(double(TD));
            if (ti < 80.0) ti = std::trunc(ti + 273.15);
            const double e = std::exp(33.09376 - 6106.396 / ti - 0.009137902 * ti);
            v = float(e / (Pk - 0.000607717 * e));
        } else if (code == Word("LVAP")) {
            // Latent heat (J/kg), falling 2370 per kelvin above 273.15 K.
            v = float(2500000.0 - 2370.0 * (double(T) - 273.15));
        } else if (code == Word("DPDP")) {
            v = T - TD;
        } else if (code == Word("WBPT")) {
            v = THW(T, Pk, TD);
        }
        out[k] = v;
    }
    core::traceEnd("mixr");
    return 0;
}

int PRES(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour) {
    core::traceStart("pres");
    const size_t n = size_t(nx) * size_t(ny);
    char c[4];
    int d[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = level.at(i);
        d[i] = griddata::levelDigitValue(c[i]);
    }
    // A digit value above 9, other than 9999, counts as a letter.
    auto isLetter = [&](int i) { return d[i] > 9 && d[i] != 9999; };
    auto isDigitOrBlank = [&](int i) { return c[i] == ' ' || d[i] <= 9; };
    auto number = [&](int from, int to) {
        double v = 0.0;
        for (int i = from; i <= to; ++i)
            if (d[i] <= 9) v = 10.0 * v + d[i];
        return v;
    };
    bool depthGiven = false;
    double depth = 0.0;
    bool step3 = false;
    // Digits and a final 'M' or 'U' give a depth below the surface pressure. For example, "150M"
    // gives trunc(150 x 0.13333334 + 0.5) = 20 hPa. With 'U' the number is first scaled by 0.01,
    // and any other final letter goes on to the later steps.
    if (isDigitOrBlank(0) && isLetter(3)) {
        if (c[3] == 'M' || c[3] == 'U') {
            if (isLetter(0) || isLetter(1) || isLetter(2)) return 99;
            double v = number(0, 2);
            if (c[3] == 'U') v *= 0.01;
            depth = std::trunc(v * 0.13333334 + 0.5);
            depthGiven = true;
        }
        step3 = true;
    } else if (isDigitOrBlank(0) && !isLetter(1) && !isLetter(2) && !isLetter(3)) {
        // A plain number is a pressure in hPa. Outside CrossSectionMode 1, the last level of the
        // section list is lowered by 0.01 and the first raised by 0.02. A zero value goes on to
        // the later steps.
        double pv = number(0, 3);
        const auto& sd = mapsState().sectionAndDisplayState;
        const auto& list = griddataState().sectionLevelList.levels;
        if (sd.CrossSectionMode != 1 && !list.empty()) {
            if (level == list.back()) pv -= 0.01;
            if (level == list.front()) pv += 0.02;
        }
        if (pv < 1e-15) {
            step3 = true;
        } else {
            std::fill_n(out.begin(), n, float(pv));
            core::traceEnd("pres");
            return 0;
        }
    } else if (isDigitOrBlank(0)) {
        // A digit or blank first followed by a letter before the last position cannot be read.
        return 99;
    } else {
        step3 = true;
    }
    if (!step3) return 99;

    // A code ending in 'C' gives the MSL pressure reduced by the power law (1 - 2.2569446e-5
    // z)^5.256 of the stored surface height z (m).
    if (!depthGiven && c[3] == 'C') {
        std::vector<float> z = grid(nx, ny), pm = grid(nx, ny);
        int st = storedField(Word("HGHT"), Word(" SFC"), hour, z, nx, ny);
        if (st == 0) st = storedField(Word("PRES"), Word(" MSL"), hour, pm, nx, ny);
        if (st != 0) return st;
        for (size_t k = 0; k < n; ++k)
            out[k] = (core::isMissing(z[k]) || core::isMissing(pm[k]))
                         ? kMissing
                         : float(pm[k] * std::pow(1.0 - 2.2569446e-05 * z[k], 5.256));
        core::traceEnd("pres");
        return 0;
    }
    // An 'S' code is a fraction of the surface pressure, e.g. "S995" gives 0.995 ps. A 'B' code
    // subtracts its number of hPa. Without a stored surface pressure, these fall through to the
    // potential-temperature step.
    const bool sigma = !depthGiven && c[0] == 'S';
    if (depthGiven || c[0] == 'S' || c[0] == 'B') {
        double v = depth;
        if (!depthGiven) {
            if (isLetter(1) || isLetter(2) || isLetter(3)) return 99;
            v = number(1, 3);
            if (sigma) v *= 0.001;
        }
        std::vector<float> ps = grid(nx, ny);
        if (storedField(Word("PRES"), Word(" SFC"), hour, ps, nx, ny) == 0) {
            for (size_t k = 0; k < n; ++k)
                out[k] = core::isMissing(ps[k]) ? kMissing : float(sigma ? v * ps[k] : ps[k] - v);
            core::traceEnd("pres");
            return 0;
        }
    }
    // As a last resort, the level's potential temperature and temperature give p = 1000
    // (T/theta)^3.5, the inverse of the Poisson equation.
    std::vector<float> th = grid(nx, ny), t = grid(nx, ny);
    int st = fetchField(Word("THTA"), level, hour, th, nx, ny);
    if (st == 0) st = fetchField(Word("TMPK"), level, hour, t, nx, ny);
    if (st != 0) return st;
    for (size_t k = 0; k < n; ++k)
        out[k] = (core::isMissing(th[k]) || core::isMissing(t[k]) || !(th[k] > 0.0f))
                     ? kMissing
                     : float(1000.0 * std::pow(double(t[k]) / th[k], 3.5));
    core::traceEnd("pres");
    return 0;
}

int CONDPR(std::span<float> out, int32_t nx, int32_t ny, Word level, int16_t hour, int mode) {
    core::traceStart("CONDPR");
    const size_t n = size_t(nx) * size_t(ny);
    std::vector<float> p = grid(nx, ny), t = grid(nx, ny), rh = grid(nx, ny);
    int st = fetchField(Word("PRES"), level, hour, p, nx, ny);
    if (st == 0) st = fetchField(Word("TEMP"), level, hour, t, nx, ny);
    if (st == 0) st = fetchField(Word("RELH"), level, hour, rh, nx, ny);
    if (st != 0) return st;
    for (size_t k = 0; k < n; ++k) {
        if (core::isMissing(p[k]) || core::isMissing(t[k]) || core::isMissing(rh[k])) {
            out[k] = kMissing;
            continue;
        }
        // T is the temperature as TMCK returns it, and the dew point comes from it and the
        // humidity.
        const double T = TMCK(t[k]);
        const double td = dewPointFromRh(T, rh[k]);
        const double x = 41.178204 / T + 0.0015945203 * td - 0.37329638;
        // tl is the condensation temperature, and pc follows from the dry adiabat p
        // (tl/T)^3.498257.
        const double tl = td - (T - td) * x;
        const double pc = p[k] * std::pow(tl / T, 3.498257);
        out[k] = float(mode == 2 ? p[k] - pc : pc);
    }
    core::traceEnd("CONDPR");
    return 0;
}

void DPTEMP(const float* w, const float* p, int32_t nx, int32_t ny, float* out) {
    core::traceStart("dptemp");
    const size_t n = size_t(nx) * size_t(ny);
    for (size_t k = 0; k < n; ++k)
        out[k] = (core::isMissing(w[k]) || core::isMissing(p[k])) ? kMissing : DEWPNT(w[k], p[k]);
    core::traceEnd("dptemp");
}

namespace {
// The last pressure LCLTP was given and its (1000/p)^kappa. The factor is recomputed only when p
// changes, and the initial pressure forces that on the first call.
struct MoistureKeptFactor {
    float p = 9999999.0f;
    double factor = 0.0;
};
MoistureKeptFactor lcltpKept;
}  // namespace

void LCLTP(float t, float td, float p, float& tl, float& pl) {
    core::traceStart("lcltp");
    // Values above 100 are taken as kelvin.
    if (t > 100.0f) t = float(t - kC2K16);
    if (td > 100.0f) td = float(td - kC2K16);
    if (p != lcltpKept.p) lcltpKept = {p, std::pow(1000.0 / p, core::kKappa)};
    const float theta = float((t + kC2K16) * lcltpKept.factor);
    const float d = t - td;
    // For a depression above 0.05, a linear first guess tl1 is taken to its pressure on the
    // parcel's dry adiabat. There the dew point of its mixing ratio is found, and the two
    // depressions are combined in one secant step. A nearly saturated parcel takes the mean of T
    // and Td, or T itself.
    if (d > 0.05f) {
        const float tl1 = td - (0.212f + 0.001571f * td - 0.000436f * t) * d;
        const float pl1 = TH2PRS(theta, tl1);
        const float w1 = AMIXR(tl1, pl1);
        const float td1 = DEWPNT(w1, pl1);
        tl = t - (t - tl1) * (t - td) / (t - td - tl1 + td1);
    } else {
        tl = td < t ? 0.5f * (t + td) : t;
    }
    pl = TH2PRS(theta, tl);
    core::traceEnd("lcltp");
}

// pr must fall with index. p outside pr[n - 1] ... pr[0], or n below 1, gives kGridMissing. Within
// 0.1 hPa of the bottom the bottom value is used. Otherwise the first level at or above p and the
// one below it are interpolated in ln p.
float PVALUE(float p, const float* pr, int n, const float* x) {
    core::traceStart("PVALUE");
    float r = kGridMissing;
    if (n >= 1 && pr[n - 1] <= p && p <= pr[0]) {
        if (std::fabs(pr[0] - p) < 0.1f) {
            r = x[0];
        } else {
            for (int i = 2; i <= n; ++i) {
                if (pr[i - 1] <= p) {
                    r = INTERP(x[i - 2], x[i - 1], std::log(pr[i - 2]), std::log(p), std::log(pr[i - 1]));
                    break;
                }
            }
        }
    }
    core::traceEnd("PVALUE");
    return r;
}

void LCL(const float* pr, const float* z, float t, float td, float p, int n, float& pl, float& zl, float& tl,
         float& w, float& tdl) {
    core::traceStart("LCL");
    core::logLine("LCL: PL 1 = " + freeValue(p));
    tl = TCON(t, td);  // the LCL of the temperature, also with VTMP
    pl = PCON(p, t, tl);
    core::logLine("LCL: TCB 2 = " + freeValue(tl));
    core::logLine("LCL: PCB 1 = " + freeValue(pl));
    core::logLine("LCL: P 1 = " + freeValue(pr[0]));
    w = APXMIXR(pl, tl);
    tdl = DEWPNT(w, pl);
    // When the LCL lies within 0.1 hPa of the lowest level, zl keeps whatever the caller passed
    // in. An LCL above the top of the sounding gives kGridMissing.
    if (std::fabs(pr[0] - pl) >= 0.1f) zl = PVALUE(pl, pr, n, z);
    core::logLine("LCL: PLCL  = " + freeValue(pl));
    core::logLine("LCL: ZLCL  = " + freeValue(zl));
    core::traceEnd("LCL");
}

}  // namespace kest
