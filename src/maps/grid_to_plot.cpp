// Window transforms from grid coordinates to plot units. Each transform keeps
// its factors with the inputs they came from and recomputes them only when
// the window or the counts change.
#include "maps/grid_to_plot.h"

#include <string>

#include "graphics/state.h"
#include "maps/log_values.h"
#include "maps/state.h"

namespace kest {
namespace {

// Cached transform for one entry point: the inputs the factors were made from, then the factors.
// valid is false until the first refresh, so the first call always computes.
struct Factors {
    bool valid = false;
    int iysth = 0, ixwst = 0;
    float xllft = 0, xurht = 0, yllft = 0, yurht = 0;
    int nc = 0, nr = 0;
    float topRoom = 0;
    // Each axis maps as out = xadd + xfctr × (in − x1), likewise for y. x1 and y1 move the
    // window's first column and row to zero, and xadd and yadd shift by half a cell.
    float xfctr = 0, yfctr = 0, x1 = 0, y1 = 0, xadd = 0, yadd = 0;
};

// Recomputes f when any input differs from the kept copy. Without a window,
// the top row's centre keeps topRoom of the drawing area's height free above
// it.
void refresh(Factors& f, const GridWindow& w, int ixwst, int iysth, int nc, int nr, float topRoom = 0.0f) {
    // Inputs are compared exactly, so any change, however small, recomputes every factor.
    if (f.valid && f.iysth == iysth && f.ixwst == ixwst && f.xllft == w.XLLFT && f.xurht == w.XURHT &&
        f.yllft == w.YLLFT && f.yurht == w.YURHT && f.nc == nc && f.nr == nr && f.topRoom == topRoom)
        return;
    f.valid = true;
    f.iysth = iysth;
    f.ixwst = ixwst;
    f.xllft = w.XLLFT;
    f.xurht = w.XURHT;
    f.yllft = w.YLLFT;
    f.yurht = w.YURHT;
    f.nc = nc;
    f.nr = nr;
    f.topRoom = topRoom;
    if (w.XLLFT >= 1e29f) {
        // No window: the grid fills the drawing area, at least 1.5 times as
        // wide and 0.667 times as high as the other dimension, centred on
        // half a cell.
        float m = float(nr), wd = float(nc);
        // Example: nc = 10, nr = 4 gives m = 6.67 (the 0.667 floor) and yfctr = 0.15. wd × yfctr =
        // 1.5 is not below 1.5, so xfctr = 0.1 and columns 0..9 land at 0.05..0.95. A square 10 ×
        // 10 grid instead widens wd to 15.
        if (m / wd < 0.667f) m = wd * 0.667f;
        f.yfctr = 1.0f / m;
        if (wd * f.yfctr < 1.5f) wd = m * 1.5f;
        f.xfctr = 1.0f / wd;
        // The rows are drawn closer where the top one would reach into the
        // room kept above it; the columns stay as they are.
        const float top = float(nr) - 0.5f;
        // Example: nr = nc = 10 and topRoom = 0.1 give top = 9.5. 9.5 × 0.1 = 0.95 exceeds 0.9, so
        // yfctr = 0.9 / 9.5 ≈ 0.0947, and the top row's centre, 9 × yfctr + yfctr / 2, lands at
        // 0.9. A topRoom outside (0, 0.5) is ignored.
        if (topRoom > 0.0f && topRoom < 0.5f && top > 0.0f && top * f.yfctr > 1.0f - topRoom)
            f.yfctr = (1.0f - topRoom) / top;
        f.x1 = f.y1 = 0.0f;
        f.xadd = f.xfctr / 2.0f;
        f.yadd = f.yfctr / 2.0f;
    } else {
        // The window's edges go to 0 and 1. Inputs count from ixwst, hence x1 = XLLFT − ixwst:
        // with XLLFT 11, XURHT 21 and ixwst 10, xfctr = 0.1 and x1 = 1, so input 1 (absolute
        // column 11) gives 0.
        f.xfctr = 1.0f / (w.XURHT - w.XLLFT);
        f.yfctr = 1.0f / (w.YURHT - w.YLLFT);
        f.x1 = w.XLLFT - float(ixwst);
        f.y1 = w.YLLFT - float(iysth);
        f.xadd = f.yadd = 0.0f;
    }
}

void logInputs(const std::string& p, const GridWindow& w, int ixwst, int iysth, int nc, int nr) {
    using maps_detail::logValues;
    logValues(p + "NC    = ", {double(nc)});
    logValues(p + "NR    = ", {double(nr)});
    logValues(p + "YURHT = ", {w.YURHT});
    logValues(p + "YLLFT = ", {w.YLLFT});
    logValues(p + "XURHT = ", {w.XURHT});
    logValues(p + "XLLFT = ", {w.XLLFT});
    logValues(p + "IXWST = ", {double(ixwst)});
    logValues(p + "IYSTH = ", {double(iysth)});
}

void logFactors(const std::string& p, const Factors& f) {
    using maps_detail::logValues;
    logValues(p + "X1 = ", {f.x1});
    logValues(p + "Y1 = ", {f.y1});
    logValues(p + "XFCTR = ", {f.xfctr});
    logValues(p + "YFCTR = ", {f.yfctr});
    logValues(p + "XADD = ", {f.xadd});
    logValues(p + "YADD = ", {f.yadd});
}

// Shared body of the forward transforms: refreshes f, then converts the n points in place. With
// trace bit 1 set it logs the inputs and factors, then either every point or only the first, as
// everyPoint chooses.
void forward(const char* name, Factors& f, const GridWindow& w, int ixwst, int iysth, float* xa, float* ya,
             int n, int nc, int nr, bool everyPoint, float topRoom = 0.0f) {
    int32_t& trace = mapsState().ConversionTraceSwitch;
    const bool tr = (trace & 1) != 0;
    const std::string p = std::string(name) + ": ";
    refresh(f, w, ixwst, iysth, nc, nr, topRoom);
    if (tr) {
        logInputs(p, w, ixwst, iysth, nc, nr);
        logFactors(p, f);
    }
    for (int i = 0; i < n; ++i) {
        float xin = xa[i], yin = ya[i];
        xa[i] = f.xadd + f.xfctr * (xa[i] - f.x1);
        ya[i] = (ya[i] - f.y1) * f.yfctr + f.yadd;
        if (tr && everyPoint) {
            using maps_detail::logValues;
            logValues(p + "I = ", {double(i + 1)});
            logValues(p + "XA IN = ", {xin});
            logValues(p + "YA IN = ", {yin});
            logValues(p + "XA OUT = ", {xa[i]});
            logValues(p + "YA OUT = ", {ya[i]});
        } else if (tr && i == 0) {
            using maps_detail::logValues;
            logValues(p + "XA(1) IN = ", {xin});
            logValues(p + "YA(1) IN = ", {yin});
            logValues(p + "XA(1) OUT = ", {xa[i]});
            logValues(p + "YA(1) OUT = ", {ya[i]});
        }
    }
    // The switch is cleared after every conversion, so one request traces a single call.
    trace = 0;
}

// Each entry point keeps its own cache, so alternating calls with different windows do not
// recompute each other's factors.
Factors& ctransFactors() {
    static Factors f;
    return f;
}
Factors& ctrans1Factors() {
    static Factors f;
    return f;
}
Factors& ctransoFactors() {
    static Factors f;
    return f;
}
}  // namespace

void CTRANS(float* xa, float* ya, int n, int nc, int nr) {
    const auto& ps = graphicsState().plotState;
    forward("CTRANS", ctransFactors(), mapsState().planWindow, ps.IXWST, ps.IYSTH, xa, ya, n, nc, nr, true,
            mapsState().sectionAndDisplayState.SectionTopRoom);
}

void CTRANS1(float* xa, float* ya, int n, int nc, int nr) {
    auto& m = mapsState().mapSelectTransform;
    forward("CTRANS1", ctrans1Factors(), m.ctrans1Window, m.ctrans1IXWST, m.ctrans1IYSTH, xa, ya, n, nc, nr,
            true);
}

void CTRANSO(float* xa, float* ya, int n, int nc, int nr, int mode) {
    if (mode == 1) {
        const auto& s = mapsState().plotSubsetWindow;
        GridWindow w{s.XLLFT, s.YLLFT, s.XURHT, s.YURHT};
        forward("CTRANSO", ctransoFactors(), w, s.IXWST, s.IYSTH, xa, ya, n, nc, nr, false);
        return;
    }
    // Plot units back to grid coordinates (exact for a set window only).
    const auto& m = mapsState().mapSelectTransform;
    Factors& f = ctransoFactors();
    const bool tr = (mapsState().ConversionTraceSwitch & 1) != 0;
    // This shares the mode-1 cache with topRoom 0, so alternating modes recompute whenever their
    // inputs differ.
    refresh(f, m.ctransoWindow, m.ctransoIXWST, m.ctransoIYSTH, nc, nr);
    if (tr) {
        logInputs("CTRANSO: ", m.ctransoWindow, m.ctransoIXWST, m.ctransoIYSTH, nc, nr);
        logFactors("CTRANSO: ", f);
    }
    for (int i = 0; i < n; ++i) {
        // Undoes out = xfctr × (in − x1); xadd and yadd are not subtracted. With the window
        // example above, 0.5 returns 5 + 1 = 6.
        xa[i] = xa[i] * (1.0f / f.xfctr) + f.x1;
        ya[i] = ya[i] * (1.0f / f.yfctr) + f.y1;
    }
    mapsState().ConversionTraceSwitch = 0;
}

void ADJLON(float lonIn, float& lonOut) {
    float v = lonIn;
    if (v > 989.0f) {
        lonOut = v;
        return;
    }
    const auto& mp = mapsState().mapProjection;
    const Word code = mp.ProjectionCode;
    // Two passes bring in values up to two turns away; codes not named below leave the value
    // unchanged. Example: NPST with ORIENT 105 and v = −600 gives −240, then 120.
    for (int pass = 0; pass < 2; ++pass) {
        if (code == Word("LTLN")) {
            if (v < 0.0f || v > 360.0f) {
                // Only values outside 0..360 move, by 360, so that r − v falls within 0..360.
                // Example: with r = 89, v = 400 gives r − v = −311, so v becomes 40.
                float r = mapsState().WafsLatLonFlag == 1 ? mp.ORIENT : mp.ORIENT + 89.0f;
                if (r - v > 360.0f) v += 360.0f;
                if (r - v < 0.0f) v -= 360.0f;
            }
        } else if (code == Word("MERC")) {
            if (v < 0.0f) v += 360.0f;
        } else if (code == Word("NPST") || code.isBlank() || code == Word("NLCC")) {
            if (mp.ORIENT - v > 180.0f) v += 360.0f;
            if (mp.ORIENT - v < -180.0f) v -= 360.0f;
        }
    }
    lonOut = v;
}

void LONGLIM(float lonIn, float& lonOut) {
    float v = lonIn;
    // Two passes: 500 becomes 140 and −400 becomes −40.
    if (v < 988.0f) {
        for (int pass = 0; pass < 2; ++pass) {
            if (v > 180.0f)
                v -= 360.0f;
            else if (v < -180.0f)
                v += 360.0f;
        }
    }
    lonOut = v;
}

}  // namespace kest
