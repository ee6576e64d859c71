// Contour tracer: interval, levels and labels.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/log.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "gridmath/grid_kernels.h"
#include "messages/message_rows.h"
#include "planview/contour_tracer.h"
#include "planview/external_words.h"
#include "planview/state.h"

namespace kest {

namespace {

constexpr double kLabelThresholds[11] = {9.0,       99.0,  999.0, 9999.0, 99999.0, 999999.0,
                                         9999999.0, 1.0E8, 1.0E9, 1.0E10, 1.0E11};

int thresholdsExceeded(double v) {
    int n = 0;
    for (double t : kLabelThresholds)
        if (std::fabs(v) > t) ++n;
    return n;
}

double roundHalfAway(double v) { return std::round(v); }

// Pads a message to the 90 characters of a message line.
std::string messageLine(const std::string& text) { return core::fmtA(text, 90); }

}  // namespace

void planview::contourSpecError(const std::string& why) {
    const std::string text = " CONTOUR: PLOT NOT DONE DUE TO SPEC ERROR" + (why.empty() ? "" : ": " + why);
    ++planviewState().SpecErrorCount;  // the set that asked for the plot fails
    core::logLine(text);
    WTQAVLN(0, messageLine(text));
    if (crossSectionMode() == 1 && timeSectionMode() == 1) TWAIT(-1);
}

std::string planview::tooManyLevels(double lines, int maxLevels, double interval) {
    // A number as a forecaster writes it: "20", "0.5".
    auto number = [](double v) {
        std::string t = core::trim(core::fmtF(v, 20, 4));
        if (t.find('.') != std::string::npos) {
            while (t.back() == '0') t.pop_back();
            if (t.back() == '.') t.pop_back();
        }
        return t;
    };
    const std::string count = lines >= 0.0 && lines < 1.0E9 ? std::to_string((long long)lines) + " LINES"
                                                            : std::string("TOO MANY LINES");
    return count + (interval > 0.0 ? " " + number(interval) + " APART" : std::string()) + ", LIMIT " +
           std::to_string(maxLevels);
}

bool planview::chooseLevelSpacing(double gmin, double gmax, float& ci, int maxLevels, LevelSpacing& sp) {
    auto& ccb = planviewState().contourControlBlock;
    const double R = gmax - gmin;
    double ti = 0.13 * R;
    const bool asked = ci != 0.0f;
    // A default interval for large ranges.
    if (ci == 0.0f) {
        if (R > 5000.0 && R < 10000.0)
            ci = 500.0f;
        else if (R >= 10000.0 && R < 15000.0)
            ci = 1000.0f;
        else if (R >= 15000.0 && R < 20000.0)
            ci = 1500.0f;
        else if (R >= 20000.0)
            ci = 2000.0f;
    }
    sp.requested = ci;
    // A requested interval that gives more levels than allowed is refused:
    // taken back as the level step after an automatic choice it would draw
    // an unbounded number of levels. The default of a large range is no
    // request: when it gives too many levels the automatic choice stands.
    const double q = R / double(ci);
    if (q <= double(maxLevels)) {
        ti = std::fabs(double(ci));
    } else if (q > double(maxLevels)) {
        ci = 0.0f;
        if (!asked) {
            sp.requested = 0.0;
        } else if (sp.requested > 0.0) {
            // The levels it would draw: the multiples of the interval
            // strictly between the minimum and the maximum.
            const double step = sp.requested;
            double lines = std::ceil(gmax / step) - std::floor(gmin / step) - 1.0;
            if (!(lines >= 0.0)) lines = q;
            contourSpecError(tooManyLevels(lines, maxLevels, step));
            return false;
        }
    }
    const bool automatic = ci < 1.0E-20f;
    // The decade of the interval.
    double n = std::trunc(std::log10(ti * 1.0000009536743164));
    if (ti < 1.0) n -= 1.0;
    // A requested interval takes the largest decade in which it is a whole
    // number of tenths; an interval with no such decade (1/3) stops after a
    // bounded search.
    double P = 1.0, V = 0.0;
    for (int pass = 0;; ++pass) {
        P = n == 0.0 ? 1.0 : std::pow(10.0, n);
        V = P * std::trunc(ti / P + 0.001);
        if (automatic) break;
        const double a = std::trunc(10.0 * ti / P);
        const double b = std::trunc(10.0 * V / P);
        if (a == 0.0 || std::fmod(b, a) == 0.0 || pass >= 12) break;
        n -= 1.0;
    }
    // The multiplier: 1, 2, 4 or 5 for an automatic interval.
    double M = std::trunc(V * 1.0000013 / P);
    if (automatic) {
        if (M == 3.0)
            M = 4.0;
        else if (M > 5.0)
            M = 5.0;
    }
    ti = M * P;
    ccb.TracerInterval = float(ti);
    // The first level lies above the minimum.
    const double b0 = ti * std::trunc(gmin / ti);
    const double k = roundHalfAway(b0 / P);
    sp.firstKey = gmin < k * P ? k : k + M;
    sp.first = sp.firstKey * P;
    sp.top = ti * std::trunc(gmax / ti);
    sp.decade = P;
    sp.multiplier = M;
    sp.interval = ti;
    return true;
}

TracerPlan planview::planTracerLevels(const float* grid, int nx, int ny, float& ci) {
    auto& pv = planviewState();
    auto& ccb = pv.contourControlBlock;
    const auto& limits = graphicsState().plotScaleState;
    const auto& single = pv.contourOverride;
    TracerPlan plan;

    // 2. Level count limit, label size and smoothing half-width. The ring
    // of the moving average holds 101 points, so K stays at most 50.
    ccb.MaxContourLevels = std::max(50, std::min(200, ccb.MaxContourLevels));
    const int maxLevels = ccb.MaxContourLevels;
    const double S = ccb.TracerInterval > 1.0E29f ? 0.0 : 0.01;
    plan.labelSize = S;
    plan.smoothing = ccb.ContourSmoothing == 0 ? 2 : std::clamp(ccb.ContourSmoothing, 1, 50);

    // 3. Statistics; values of 9.8E29 and above are missing.
    int32_t missing = 0, status = 0;
    GDSTAT(grid, nx, ny, 9.8E29f, missing, ccb.GridMinimum, ccb.GridMaximum, ccb.GridMean, ccb.GridStdDev,
           status);
    plan.missingCount = missing;
    if (status != 0) return plan;
    const double gmin = ccb.GridMinimum, gmax = ccb.GridMaximum;
    const double R = gmax - gmin;
    const bool r10 = R < 10.0, small = R < 1.0;

    double ti = 0.0;
    auto setInterval = [&](double v) {
        ti = v;
        ccb.TracerInterval = float(v);
    };

    // 4.
    setInterval(0.13 * R);
    if (ti > 100000.0) {
        // Nothing is drawn: the set that asked for the chart fails, saying
        // why.
        BLQAVLN(5);
        messages::sayError(5, messageLine("CONTOUR INTERVAL TOO LARGE TO PLOT "));
        return plan;
    }
    // 5-12.
    LevelSpacing sp;
    if (!chooseLevelSpacing(gmin, gmax, ci, maxLevels, sp)) return plan;
    const double requested = sp.requested;
    const double P = sp.decade, M = sp.multiplier, u = sp.firstKey, first = sp.first;
    ti = sp.interval;
    double last = sp.top;
    // 13.
    if (2.0 * ti < 0.1 * R) setInterval(0.1 * R);
    // 14.
    const int code = ccb.LabelDigitsCode;
    const int tens = (std::abs(code) / 10) % 10;
    const double labelModulus = tens >= 1 ? std::pow(10.0, tens) : 0.0;
    // 15.
    if (last >= gmax) last -= ti;
    // 16.
    const double nlev = std::trunc((last - first) / (ti + 0.5)) + 1.0;
    ++pv.TracerCallCount;
    core::logLine(" CTOUR PLOT" + core::fmtI(pv.TracerCallCount, 3) +
                  " MN/MX/CINT=" + core::fmtE(gmin, 15, 5) + core::fmtE(gmax, 15, 5) + core::fmtE(ti, 15, 5));
    // 17.
    if (!(nlev >= 0.0) || nlev > double(maxLevels)) {
        contourSpecError(tooManyLevels(nlev, maxLevels, requested));
        return plan;
    }
    // 18.
    if (requested > 0.0) setInterval(requested);

    // 19-21. Level stepping.
    const double U = u - M;
    double x1 = 0.0, L = 0.0;
    if (r10) {
        x1 = 1.0000358 * ti;
        L = first - x1 + 0.001 * ti;
    } else {
        x1 = roundHalfAway(1.0000358 * ti);
        L = roundHalfAway(first - x1 + 0.001 * ti);
        if (R > 1000.0 && R <= 10000.0)
            L = 10.0 * std::trunc(L / 10.0);
        else if (R > 10000.0)
            L = 100.0 * std::trunc(L / 100.0);
    }
    // A step that rounds to nothing would never leave the first level.
    if (!(x1 > 0.0)) {
        contourSpecError();
        return plan;
    }
    plan.tolerance = 0.001 * std::fabs(x1);
    const double mult = (precipitationFieldFlag() == 1 && x1 < 1.0) ? 10.0 : 1.0;
    // Labels counted in units of the decade or scaled by ten are no level
    // values, so only plain labels are held against the limits.
    const bool plainLabels = !r10 && !small && mult == 1.0;
    double labelInt = U;
    double previous = -9.0E31;
    plan.draw = true;

    // 22-31. The level loop. Its length is bounded by the level-count check
    // above; the pass limit only guards against a range the checks missed.
    const int passLimit = 4 * maxLevels + 100;
    for (int levelNumber = 1; levelNumber <= passLimit; ++levelNumber) {
        L += x1;
        if (small)
            labelInt += M;
        else
            labelInt = std::trunc(r10 ? L * mult * 10.0 : L * mult);
        if (single.on()) {
            labelInt = single.Level;
            L = single.Level;
        }
        // A single level that is not drawn ends the call just as one that is.
        if (L >= gmax) break;
        if (L < limits.ContourLowerLimit) {
            if (single.on()) break;
            continue;
        }
        if (L > limits.ContourUpperLimit) break;
        if (plainLabels) {
            if (labelInt + 1.0 < limits.ContourLowerLimit) {
                if (single.on()) break;
                continue;
            }
            if (labelInt - 1.0 > limits.ContourUpperLimit) break;
        }
        while (labelInt > 40000.0) labelInt = std::trunc(labelInt / 10.0);
        double v = labelInt;
        if (levelNumber > 1 && v == previous) {
            if (single.on()) break;
            continue;
        }
        previous = v;
        int digits = 1 + thresholdsExceeded(v);
        // 29. Shortening by the label-digits code.
        if (code >= 10 && code <= 99 && labelModulus > 0.001) {
            v = std::copysign(std::fmod(std::fabs(v), labelModulus), v);
        } else if (code >= 100 || (code <= -100 && code != -9900)) {
            const int e = code / 100;
            const double sc = std::abs(e) <= 20 ? std::pow(10.0, e) : P;
            if ((code >= 100 && v < 0.0) || (code <= -100 && v > 0.0))
                core::logLine("CTOUR: IDGTS1 = " + core::fmtI(0, 12));
            v *= sc;
            if (labelModulus > 0.001) v = std::copysign(std::fmod(std::fabs(v), labelModulus), v);
        } else if (code >= 1 && code <= 9) {
            for (int k2 = 0; k2 < 10 && digits > code; ++k2) {
                --digits;
                v *= 0.1;
            }
        }
        // 30.
        double w = 0.5 * S * thresholdsExceeded(v);
        if (v < 0.0) w += 0.5 * S;
        plan.levels.push_back(TracerLevel{L, v, w});
        if (single.on()) break;
    }
    return plan;
}

}  // namespace kest
