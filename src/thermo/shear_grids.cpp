// Shear, storm motion, helicity and the bulk Richardson number from the
// wind profiles of every grid point, and the Corfidi vector.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/grid.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/derived_fields.h"
#include "gridmath/wind_direction.h"
#include "maps/map_constants.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "platform/dialogs.h"
#include "thermo/grid_builders.h"
#include "thermo/grid_fetch.h"
#include "thermo/shear_layers.h"
#include "thermo/state.h"

namespace kest {
using namespace thermo;

namespace {

// Arrays sized by this count hold one extra slot, index 0, for the ground; slot m stands for the
// height 500*m m, so slot 12 is 6000 m.
constexpr int kHeights = 33;          // the helicity height grid: 500, 1000, ... 16500 m
constexpr double kKnots = 1.9425019;  // m/s to knots

// True as soon as first2 accepts one of the prefixes, tried in order; an empty list gives false.
bool startsWithAny(Word w, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
        if (w.first2(p)) return true;
    return false;
}

// These four prefixes send a word down the storm-motion path of GETSHEAR, so the helicity words
// SHER, SHEL, SHOR and SHOL go there too, not only the RM, LM and SR words.
bool stormMotionWord(Word w) { return startsWithAny(w, {"RM", "LM", "SR", "SH"}); }

// One point's column: pressure, height above the ground, u, v of the levels
// that are usable and above the ground, bottom up.
struct Column {
    // The four vectors always have the same length, because pointColumn pushes to all of them
    // together or to none.
    std::vector<double> p, z, u, v;
    void clear() {
        p.clear();
        z.clear();
        u.clear();
        v.clear();
    }
};

// Reads levels firstLevel through pr.levels, where fields 1, 2, 5 and 6 are pressure, height, u
// and v. A level is dropped when any of its four values is missing. With aboveGround, heights are
// measured from surfaceHeight and levels below the surface are dropped; otherwise heights are kept
// as stored. Clearing and refilling the same Column keeps its vector capacity from one grid point
// to the next.
void pointColumn(const ParcelProfiles& pr, size_t k, bool aboveGround, int firstLevel, Column& c) {
    c.clear();
    const double zs = aboveGround ? pr.surfaceHeight[k] : 0.0;
    for (int m = firstLevel; m <= pr.levels; ++m) {
        const float p = pr.field(m, 1)[k], z = pr.field(m, 2)[k], u = pr.field(m, 5)[k],
                    v = pr.field(m, 6)[k];
        if (core::isMissing(p) || core::isMissing(z) || core::isMissing(u) || core::isMissing(v)) continue;
        if (aboveGround && z < zs) continue;  // under the ground
        c.p.push_back(p);
        c.z.push_back(z - zs);
        c.u.push_back(u);
        c.v.push_back(v);
    }
}

// Pressure-weighted trapezoid mean of u and v over the levels first ... last.
void pressureMean(const Column& c, size_t first, size_t last, double& u, double& v) {
    // Needs first <= last within the column. Example: pressures 1000, 900, 800 with u 10, 20, 30
    // give su = 100*15 + 100*25 = 4000 over a depth of 200, so u = 20. Equal end pressures,
    // including first == last, give kMissing.
    double su = 0.0, sv = 0.0;
    for (size_t k = first + 1; k <= last; ++k) {
        const double dp = c.p[k - 1] - c.p[k];
        su += dp * 0.5 * (c.u[k - 1] + c.u[k]);
        sv += dp * 0.5 * (c.v[k - 1] + c.v[k]);
    }
    const double depth = c.p[first] - c.p[last];
    u = depth != 0.0 ? su / depth : kMissing;
    v = depth != 0.0 ? sv / depth : kMissing;
}

// The storm-motion quantities of one point.
struct StormMotion {
    // ok is set only once the right and left movers exist; layerOk separately says whether uL, vL
    // hold a layer mean.
    bool ok = false;
    double uL = 0, vL = 0;  // layer mean on the height grid
    bool layerOk = false;
    double ur = 0, vr = 0, ul = 0, vl = 0;  // right and left movers
    // Slot m holds the wind interpolated to 500*m m, and has[m] says whether one was found.
    double hu[kHeights + 1] = {}, hv[kHeights + 1] = {};
    bool has[kHeights + 1] = {};
};

void stormMotion(const Column& c, double bottom, double top, StormMotion& s) {
    // Resetting first means a point whose column is too short never inherits the previous point's
    // winds.
    s = StormMotion{};
    s.has[0] = true;  // height 0: a calm wind
    for (int m = 1; m <= kHeights; ++m) {
        const double h = 500.0 * m;
        // Interpolates linearly within each column segment that brackets h. Segments whose height
        // does not rise are skipped. The loop does not stop at a match, so a later bracketing
        // segment overwrites an earlier one.
        for (size_t k = 1; k < c.z.size(); ++k) {
            if (c.z[k - 1] <= h && h <= c.z[k] && c.z[k] > c.z[k - 1]) {
                const double f = (h - c.z[k - 1]) / (c.z[k] - c.z[k - 1]);
                s.hu[m] = c.u[k - 1] + f * (c.u[k] - c.u[k - 1]);
                s.hv[m] = c.v[k - 1] + f * (c.v[k] - c.v[k - 1]);
                s.has[m] = true;
            }
        }
    }
    // nBrackets counts the unbroken run of heights from 500 m upward that have a wind. For
    // example, winds at 500 through 7000 m followed by a gap give 14.
    int nBrackets = 0;
    while (nBrackets < kHeights && s.has[nBrackets + 1]) ++nBrackets;
    // Layer mean over the heights within the layer.
    double su = 0, sv = 0;
    int cnt = 0;
    // Heights from bottom to top, both ends included, are averaged with equal weight. A missing
    // height in range, or no height in range, leaves layerOk false. For a 0 to 6000 m layer this
    // averages slots 1 to 12.
    s.layerOk = true;
    for (int m = 1; m <= kHeights; ++m) {
        const double h = 500.0 * m;
        if (h < bottom || h > top) continue;
        if (!s.has[m]) s.layerOk = false;
        su += s.hu[m];
        sv += s.hv[m];
        ++cnt;
    }
    if (cnt == 0) s.layerOk = false;
    if (s.layerOk) {
        s.uL = su / cnt;
        s.vL = sv / cnt;
    }
    // From here on the column must reach 6000 m without a gap, which also makes the head average
    // below divide by at least 10.
    if (nBrackets < 12) return;  // no 0-6 km mean wind
    double u6 = 0, v6 = 0;
    // Equal-weight mean of the twelve winds from 500 m to 6000 m.
    for (int m = 1; m <= 12; ++m) {
        u6 += s.hu[m] / 12.0;
        v6 += s.hv[m] / 12.0;
    }
    // The shear vector runs from the mean of the 500 and 1000 m winds (tail) to the mean of every
    // contiguous height from 1500 m to the top of the run (head).
    const double tailU = 0.5 * (s.hu[1] + s.hu[2]), tailV = 0.5 * (s.hv[1] + s.hv[2]);
    double headU = 0, headV = 0;
    for (int m = 3; m <= nBrackets; ++m) {
        headU += s.hu[m];
        headV += s.hv[m];
    }
    headU /= (nBrackets - 2);
    headV /= (nBrackets - 2);
    const double su6 = headU - tailU, sv6 = headV - tailV;
    const double mag = std::sqrt(su6 * su6 + sv6 * sv6);
    // A zero or NaN shear magnitude leaves ok false, so no mover is reported.
    if (!(mag > 0.0)) return;
    // Each mover sits 7.5 units from the 0 to 6 km mean wind, perpendicular to the shear; the
    // right mover is the shear turned clockwise. Example: shear pointing east (su6 = 10, sv6 = 0)
    // gives ur = u6, vr = v6 - 7.5 and vl = v6 + 7.5.
    s.ur = u6 + 7.5 * sv6 / mag;
    s.vr = v6 - 7.5 * su6 / mag;
    s.ul = u6 - 7.5 * sv6 / mag;
    s.vl = v6 + 7.5 * su6 / mag;
    s.ok = true;
}

// The helicity ("SHER", "SHEL") or companion ("SHOR", "SHOL") sum over 2D
// layers of 500 m from the ground; false when a height lacks its wind.
bool helicitySum(const StormMotion& s, int layers, double cu, double cv, bool companion, double& sum) {
    // Layer k runs from slot k to slot k+1, with winds taken relative to (cu, cv). Slot 0 is the
    // ground, so layers = 12 covers 0 to 6000 m. The helicity term is u1*v0 - u0*v1 and the
    // companion term is u1*u0 - v1*v0. Asking for more than kHeights layers, or meeting a height
    // with no wind, gives false.
    sum = 0.0;
    for (int k = 0; k < layers; ++k) {
        if (k + 1 > kHeights || !s.has[k] || !s.has[k + 1]) return false;
        const double u0 = s.hu[k] - cu, v0 = s.hv[k] - cv, u1 = s.hu[k + 1] - cu, v1 = s.hv[k + 1] - cv;
        sum += companion ? u1 * u0 - v1 * v0 : u1 * v0 - u0 * v1;
    }
    return true;
}

void progress(const char* text, size_t done, size_t n, int& shown) {
    // The added 0.1 plus truncation turns 1 done of 3 into 33. A line is written only when the
    // percent changes, and shown starting at -1 makes the first call write. Callers only call this
    // inside their point loops, so n is above zero.
    const int percent = int(double(done) * 100.0 / double(n) + 0.1);
    if (percent == shown) return;
    shown = percent;
    WTQAVLN(0, std::string(text) + core::fmtI(percent, 3) + "% COMPLETED");
}

}  // namespace

// Lists every word GETSHEAR can produce; shearWordIsVector picks out the ones that fill two grids.
bool thermo::isShearWord(Word w) {
    return w.isOneOf({"UAVG", "VAVG", "WAVG", "USHR", "VSHR", "TSHR", "BLKS", "TCSH", "RMSU", "RMSV",
                      "RMSS", "RMDR", "RMSP", "LMSU", "LMSV", "LMSS", "LMDR", "LMSP", "SRWR", "SRWL"}) ||
           w.isOneOf({"SHER", "SHEL", "SHOR", "SHOL", "BRSH"});
}

// These words put u in the first n output values and v in the next n; every other shear word fills
// only the first n.
bool thermo::shearWordIsVector(Word w) { return w.isOneOf({"WAVG", "TSHR", "RMSS", "LMSS", "SRWR", "SRWL"}); }

void CALCBRSH(std::span<float> out, const ParcelProfiles& pr) {
    core::traceStart("CALCBRSH");
    // At each point the output is half the squared difference between the pressure-weighted mean
    // wind of the lowest 6000 m and that of the lowest 500 m. Example: means (5, 0) and (15, 0)
    // give 0.5*100 = 50.
    const auto& ps = thermoState().parcelSettings;
    const char* text = ps.EstimatedParcelFlag == 1 ? " CALCULATING ESTIMATED BRSH - PLEASE WAIT --"
                                                   : " CALCULATING BRSH - PLEASE WAIT --";
    // The surface's own winds are no level of the layer; a first level that
    // is not the surface is.
    const bool surfaceFirst = !ps.orderedLevels.empty() && ps.orderedLevels[0] == Word(" SFC");
    const size_t n = pr.n();
    Column c;
    int shown = -1;
    size_t done = 0;
    for (int i = 1; i <= pr.nx; ++i) {
        for (int j = 1; j <= pr.ny; ++j) {
            // Points are visited with x outer and y inner but stored row by row, so point (i, j)
            // sits at (j-1)*nx + (i-1).
            const size_t k = size_t(j - 1) * size_t(pr.nx) + size_t(i - 1);
            progress(text, ++done, n, shown);
            // When orderedLevels starts with the surface, profile level 1 is skipped and the
            // column starts at level 2.
            pointColumn(pr, k, ps.AglHeightFlag == 1, surfaceFirst ? 2 : 1, c);
            auto meanTo = [&](double depth, double& u, double& v) {
                // Averages from the column bottom up to the first level at or above depth. The
                // search starts at the second level, so the mean always spans at least two levels.
                // A column that never reaches depth gives false, and the point becomes kMissing.
                for (size_t l = 1; l < c.z.size(); ++l)
                    if (c.z[l] >= depth) {
                        pressureMean(c, 0, l, u, v);
                        return true;
                    }
                return false;
            };
            double u5 = 0, v5 = 0, u6 = 0, v6 = 0;
            if (!meanTo(500.0, u5, v5) || !meanTo(6000.0, u6, v6)) {
                out[k] = kMissing;
                continue;
            }
            out[k] = float(0.5 * ((u6 - u5) * (u6 - u5) + (v6 - v5) * (v6 - v5)));
        }
    }
    core::traceEnd("CALCBRSH");
}

int GETSHEAR(Word word, std::span<float> out, int32_t nx, int32_t ny, Word level1, Word level2,
             int16_t hour) {
    // Returns 0 on success, or the first failing status: the EDIR fetch, 301 for isentropic
    // failures, or a builder or GETPARCEL status. out needs n values, or 2n for vector words.
    core::traceStart("GETSHEAR");
    // NotFoundPauseSwitch is held at 0 while this runs; the Restore guard sets it to 1 on every
    // return path, including the early error returns.
    auto& pause = griddataState().fieldRequestControl.NotFoundPauseSwitch;
    pause = 0;
    struct Restore {
        int32_t& p;
        ~Restore() { p = 1; }
    } restore{pause};
    const size_t n = size_t(nx) * size_t(ny);
    auto& sh = thermoState().shearSettings;

    // The rotation that turns grid directions into earth directions.
    std::vector<float> edir = grid(nx, ny);
    int32_t est = 0;
    MPFLTN(edir, Word("EDIR"), est);
    // A failed EDIR fetch is tolerated only on LTLN and MERC projections, where a zero rotation is
    // used; any other projection returns the fetch status.
    if (est != 0) {
        if (!mapsState().mapProjection.ProjectionCode.isOneOf({"LTLN", "MERC"})) return est;
        std::fill(edir.begin(), edir.end(), 0.0f);
    }

    // The layer.
    ShearLayer layer = chooseShearLayer(word, level1, level2, sh.ShearLayerFlag, sh.ShearLayerDepths);
    // The chosen layer's bottom and top, truncated to integers, are written back into
    // ShearLayerDepths whatever the layer kind, so pressure and isentropic layers overwrite them
    // too.
    sh.ShearLayerDepths = {int32_t(layer.bottom), int32_t(layer.top)};
    ParcelProfiles pr;
    if (layer.kind == ShearLayer::Kind::Isentropic) {
        // Storm-motion words are refused on isentropic layers with an error box and status 301.
        if (stormMotionWord(word)) {
            platform::messageBox(platform::MessageKind::Error, "Error",
                                 "UNABLE TO CALCULATE SHEAR \nPARAMETER ON ISENTROPIC LEVELS");
            return 301;
        }
        // The profiles on the potential-temperature surfaces of the layer,
        // built by the isentropic level builder: pressure, height and wind
        // of every surface, bottom up.
        const std::vector<int> thetas = isentropicShearLevels(level1, level2);
        if (thetas.empty()) {
            core::logLine("GETSHEAR: ISENTROPIC LAYER " + level1.str() + " TO " + level2.str() +
                          " HOLDS NO LEVEL");
            return 301;
        }
        pr.nx = nx;
        pr.ny = ny;
        pr.levels = int(thetas.size());
        // Room is made for 10 variables per level, all kMissing, though only variables 1, 2, 5 and
        // 6 are built. Surface heights are zero, so heights stay as built.
        pr.values.assign(size_t(pr.levels) * 10 * n, kMissing);
        pr.surfaceHeight.assign(n, 0.0f);
        for (int k = 1; k <= pr.levels; ++k) {
            const Word level("I" + core::fmtI(thetas[size_t(k - 1)], 3));
            for (auto [code, variable] : {std::pair{"PRES", 1}, std::pair{"HGHT", 2}, std::pair{"UGRD", 5},
                                          std::pair{"VGRD", 6}}) {
                DerivedFieldCall call;
                call.parameter = Word(code);
                call.grids = std::span<float>(pr.field(k, variable), n);
                call.nx = nx;
                call.ny = ny;
                call.level = level;
                call.hour = hour;
                if (const int st = griddata::deriveField(DerivedRoutine::MAKTHT, call); st != 0) {
                    core::logLine("GETSHEAR: " + std::string(code) + " " + level.str() +
                                  " NOT BUILT ON THE ISENTROPIC LEVEL, STATUS " + std::to_string(st));
                    return st;
                }
            }
        }
    } else {
        // Status 1 is reported as a file that cannot be opened; any other nonzero status is
        // reported as too few levels.
        const int st = GETPARCEL(pr, nx, ny, hour, 2);
        if (st != 0) {
            core::logLine("UNABLE TO CALCULATE PARAMETER - ");
            core::logLine(st == 1 ? "UNABLE TO OPEN FILE" : "NOT ENOUGH LEVELS");
            return st;
        }
        // BRSH is computed from these profiles and returns here, before the per-point loop.
        if (word == Word("BRSH")) {
            CALCBRSH(out, pr);
            core::traceEnd("GETSHEAR");
            return 0;
        }
    }

    const bool vector = shearWordIsVector(word);
    // For scalar words outV is the same span as outU and is never written.
    std::span<float> outU = out.first(n), outV = vector ? out.subspan(n, n) : out.first(n);
    // Storm motions of every point, for the direction words.
    std::vector<float> mu, mv;
    const bool direction = word == Word("RMDR") || word == Word("LMDR");
    // RMDR and LMDR keep every point's mover components, so that GDRCTN can receive them together
    // with the EDIR rotation and outU after the loop.
    if (direction) {
        mu.assign(n, 0.0f);
        mv.assign(n, 0.0f);
    }
    const bool aboveGround = thermoState().parcelSettings.AglHeightFlag == 1;
    // This is the number of 500 m helicity layers. A top of 0 or 99999 gives 16 (0 to 8000 m);
    // otherwise it is twice the whole kilometres of the top, so 3000 m gives 6 and 2500 m gives 4.
    const int sumLayers = 2 * (layer.top == 0.0 || layer.top == 99999.0 ? 8 : int(layer.top * 0.001));
    Column c;
    StormMotion s;
    int shown = -1;
    size_t done = 0;
    for (int i = 1; i <= nx; ++i) {
        for (int j = 1; j <= ny; ++j) {
            const size_t k = size_t(j - 1) * size_t(nx) + size_t(i - 1);
            progress(" CALCULATING SHEAR - PLEASE WAIT --", ++done, n, shown);
            pointColumn(pr, k, aboveGround, 1, c);
            double ru = kMissing, rv = kMissing;
            if (stormMotionWord(word)) {
                stormMotion(c, layer.bottom, layer.top, s);
                // "RM.." and "..R" words follow the right mover, "LM.." and "..L" the left.
                const bool right = word.first2("RM") || (!word.first2("LM") && word.at(3) == 'R');
                const double cu = right ? s.ur : s.ul, cv = right ? s.vr : s.vl;
                if (s.ok) {
                    // RMSU and LMSU give u, RMSV and LMSV give v, RMSS and LMSS give the vector,
                    // and RMSP and LMSP give the speed in knots. RMDR and LMDR write u here, then
                    // outU goes to GDRCTN after the loop.
                    if (word.first2("RM") || word.first2("LM")) {
                        ru = cu;
                        rv = cv;
                        if (word.isOneOf({"RMSV", "LMSV"})) ru = cv;
                        if (word.isOneOf({"RMSP", "LMSP"})) ru = std::sqrt(cu * cu + cv * cv) * kKnots;
                    } else if (word.first2("SR")) {
                        // SRWR and SRWL give the layer's mean wind minus the mover; the point
                        // stays missing when any height of the layer lacks a wind.
                        if (s.layerOk) {
                            ru = s.uL - cu;
                            rv = s.vL - cv;
                        }
                    } else {
                        double sum = 0.0;
                        // A third character of O selects the companion sum (SHOR, SHOL); a failed
                        // sum leaves the point missing.
                        if (helicitySum(s, sumLayers, cu, cv, word.at(2) == 'O', sum)) ru = sum;
                    }
                }
                if (direction) {
                    mu[k] = s.ok ? float(cu) : kMissing;
                    mv[k] = s.ok ? float(cv) : kMissing;
                }
            } else if (word == Word("TCSH")) {
                // The wind difference across the layer whose upper level
                // first reaches the layer top, from the second layer up.
                for (size_t l = 2; l < c.p.size(); ++l) {
                    // From the third level up, the first level that reaches the top (height at or
                    // above it, or pressure at or below it) is paired with the level beneath it.
                    // If no level reaches the top, the point stays missing.
                    const bool reaches =
                        layer.kind == ShearLayer::Kind::Height ? c.z[l] >= layer.top : c.p[l] <= layer.top;
                    if (reaches) {
                        const double du = c.u[l] - c.u[l - 1], dv = c.v[l] - c.v[l - 1];
                        ru = std::sqrt(du * du + dv * dv);
                        break;
                    }
                }
            } else {
                // The selected levels of the layer.
                size_t first = c.p.size(), last = 0;
                // first equal to c.p.size() means nothing has been taken yet. A pressure layer
                // starts only at a level whose pressure equals the bottom exactly, and runs while
                // pressure stays at or above the top: levels 1000, 850, 700, 500, 300 with bottom
                // 850 and top 500 select indices 1 to 3. A height layer starts at the first level
                // at or above the bottom.
                bool started = false;
                for (size_t l = 0; l < c.p.size(); ++l) {
                    bool take;
                    if (layer.kind == ShearLayer::Kind::Isentropic) {
                        take = true;  // every surface of the layer
                    } else if (layer.kind == ShearLayer::Kind::Pressure) {
                        if (!started && c.p[l] == layer.bottom) started = true;
                        take = started && c.p[l] >= layer.top;
                        if (started && !take) break;
                    } else {
                        if (c.z[l] < layer.bottom) continue;
                        take = true;
                        if (c.z[l] > layer.top) {
                            // Example: levels at 0, 1500, 4000 and 7000 m with a 0 to 6000 m layer
                            // give first 0 and last 3, the 7000 m level.
                            if (first < c.p.size())
                                last = l;  // the first level above the top closes the layer
                            break;
                        }
                    }
                    if (take) {
                        if (first == c.p.size()) first = l;
                        last = l;
                    }
                }
                // At least two selected levels are needed. UAVG, VAVG and WAVG take the
                // pressure-weighted mean; USHR, VSHR, TSHR and BLKS take the top-minus-bottom wind
                // difference, and BLKS keeps only its magnitude.
                if (first < c.p.size() && last > first) {
                    if (word.isOneOf({"UAVG", "VAVG", "WAVG"})) {
                        pressureMean(c, first, last, ru, rv);
                        if (word == Word("VAVG")) ru = rv;
                    } else {
                        ru = c.u[last] - c.u[first];
                        rv = c.v[last] - c.v[first];
                        if (word == Word("VSHR")) ru = rv;
                        if (word == Word("BLKS")) ru = std::sqrt(ru * ru + rv * rv);
                    }
                }
            }
            // Any value above 1.0e30 is written as kMissing.
            outU[k] = ru > 1.0e30 ? kMissing : float(ru);
            if (vector) outV[k] = rv > 1.0e30 ? kMissing : float(rv);
        }
    }
    if (direction) GDRCTN(mu.data(), mv.data(), edir.data(), outU.data(), nx, ny, 1, nx, 1, ny);
    core::traceEnd("GETSHEAR");
    return 0;
}

float thermo::bulkRichardson(float cape, float shear) {
    const double brn = double(cape) / double(shear);  // zero shear: an infinite number
    // Ratios above 200, the infinite one included, become 200.1. A negative ratio or 0/0 (NaN)
    // becomes 0. Example: CAPE 2000 over shear 50 gives 40.
    if (brn > 200.0) return 200.1f;
    if (brn < 0.0 || std::isnan(brn)) return 0.0f;
    return float(brn);
}

int CALCBRCH(std::span<float> out, const ParcelProfiles& profiles, Word level, int16_t hour) {
    core::traceStart("CALCBRCH");
    const int32_t nx = profiles.nx, ny = profiles.ny;
    const size_t n = profiles.n();
    std::vector<float> cape = grid(nx, ny), shear = grid(nx, ny);
    // StabilitySelector is set to 1 before CALCCAPE runs. CAPE comes from the given profiles,
    // while the shear comes through GETSHEAR, which loads its own profiles.
    thermoState().StabilitySelector = 1;
    CALCCAPE(cape, profiles, level, 1);
    const int st = GETSHEAR(Word("BRSH"), shear, nx, ny, Word("0000"), Word("0000"), hour);
    if (st != 0) return st;
    for (size_t k = 0; k < n; ++k) {
        // A point missing either input is written as missing.
        if (core::isMissing(cape[k]) || core::isMissing(shear[k])) {
            out[k] = kMissing;
            continue;
        }
        out[k] = thermo::bulkRichardson(cape[k], shear[k]);
    }
    core::traceEnd("CALCBRCH");
    return 0;
}

}  // namespace kest

namespace kest {

int CALCCORFIDI(std::span<float> out, int32_t nx, int32_t ny, int16_t hour) {
    core::traceStart("CALCCORFIDI START");
    const size_t n = size_t(nx) * size_t(ny);
    std::vector<float> u[4], v[4];
    const char* levels[4] = {" 850", " 700", " 500", " 300"};
    // All eight wind grids are fetched before any output is written, so a failed fetch returns its
    // status with out untouched.
    for (int l = 0; l < 4; ++l) {
        u[l] = grid(nx, ny);
        v[l] = grid(nx, ny);
        int st = fetchField(Word("UGRD"), Word(levels[l]), hour, u[l], nx, ny);
        if (st == 0) st = fetchField(Word("VGRD"), Word(levels[l]), hour, v[l], nx, ny);
        if (st != 0) return st;
    }
    // out holds u in the first n values and v in the next n: the mean of the 850, 700, 500 and 300
    // winds minus the 850 wind. Example: u of 10, 20, 30, 40 gives 25 - 10 = 15.
    for (size_t k = 0; k < n; ++k) {
        bool missing = false;
        double su = 0, sv = 0;
        for (int l = 0; l < 4; ++l) {
            missing = missing || core::isMissing(u[l][k]) || core::isMissing(v[l][k]);
            su += u[l][k];
            sv += v[l][k];
        }
        // Missing values still enter the sums, but any such point is written as kMissing.
        out[k] = missing ? kMissing : float(0.25 * su - u[0][k]);
        out[n + k] = missing ? kMissing : float(0.25 * sv - v[0][k]);
    }
    core::traceEnd("CALCCORFIDI END");
    return 0;
}

}  // namespace kest
