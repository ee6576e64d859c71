// SUBSET: the retrieval window and thinning step of the open grid.
#include "griddata/subset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/log.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "griddata/state.h"
#include "maps/grid_seam.h"
#include "maps/grid_to_plot.h"
#include "maps/log_values.h"
#include "maps/projections.h"
#include "maps/state.h"
#include "messages/message_rows.h"

namespace kest {
namespace {
using maps_detail::logValues;

// Truncation toward zero of a grid coordinate (a coordinate that is not a
// number, or far off the grid, is held at a bound no grid reaches).
int32_t toIndex(double v) {
    if (!std::isfinite(v)) return 0;
    return int32_t(std::trunc(std::clamp(v, -1.0e6, 1.0e6)));
}
int16_t to16(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); }

// Earth to absolute grid coordinates of the full grid (the working copies of
// the projection describe the full grid; the pole position is added).
void toGrid(float lat, float lon, float& x, float& y) {
    const MapProjection& mp = mapsState().mapProjection;
    x = y = 0.0f;
    W3FB04(lat, lon, mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat, mp.ProjectionCode, x, y);
    x += mp.workPoleI;
    y += mp.workPoleJ;
}

// y of a latitude at the orientation longitude, relative to the pole, counted
// northward (a southern polar grid's rows there fall northward: turned). The
// rows of a Mercator grid grow without bound towards the poles.
float yAtOrient(float lat) {
    const MapProjection& mp = mapsState().mapProjection;
    if (mp.ProjectionCode == Word("MERC")) lat = std::clamp(lat, -89.9f, 89.9f);
    float x = 0.0f, y = 0.0f;
    W3FB04(lat, mp.ORIENT, mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat, mp.ProjectionCode, x,
           y);
    return y * northwardRowSign(mp.ProjectionCode, mp.workXmeshl);
}

// What SUBSET writes, so that a degenerate window leaves it all as it was.
struct Written {
    int16_t IYNTH, IYSTH, IXWST, IXEST;
    GridWindow extents;
    PlotSubsetWindow subset;
    GridGeometry geometry;
    float XMESHL, poleI, poleJ;
    int16_t nx16, ny16;

    static Written take() {
        const auto& ps = graphicsState().plotState;
        const auto& mp = mapsState().mapProjection;
        return Written{ps.IYNTH,
                       ps.IYSTH,
                       ps.IXWST,
                       ps.IXEST,
                       mapsState().planWindow,
                       mapsState().plotSubsetWindow,
                       mapsState().gridGeometry,
                       mp.XMESHL,
                       mp.poleI,
                       mp.poleJ,
                       mp.nx16,
                       mp.ny16};
    }
    void restore() const {
        auto& ps = graphicsState().plotState;
        auto& mp = mapsState().mapProjection;
        ps.IYNTH = IYNTH;
        ps.IYSTH = IYSTH;
        ps.IXWST = IXWST;
        ps.IXEST = IXEST;
        mapsState().planWindow = extents;
        mapsState().plotSubsetWindow = subset;
        mapsState().gridGeometry = geometry;
        mp.XMESHL = XMESHL;
        mp.poleI = poleI;
        mp.poleJ = poleJ;
        mp.nx16 = nx16;
        mp.ny16 = ny16;
    }
};

}  // namespace

void SUBSET() {
    mapsState().areaWindowKept = false;
    auto& G = griddataState();
    auto& cf = G.currentGridFile;
    auto& mp = mapsState().mapProjection;
    auto& ps = graphicsState().plotState;
    GridWindow& extents = mapsState().planWindow;
    const auto& sec = mapsState().sectionAndDisplayState;

    // 1. The point limit.
    const int64_t halfW = std::max<int32_t>(graphicsState().windowGeometry.width, 0) / 2;
    const int64_t halfH = std::max<int32_t>(graphicsState().windowGeometry.height, 0) / 2;
    int64_t maxPoints = halfW * halfH;
    if (maxPoints > kDefaultMaxGridPoints && G.subsetControl.ThinFlag == 0 && ps.ThinningStep == 0)
        maxPoints = kDefaultMaxGridPoints;
    maxPoints = std::min<int64_t>(maxPoints, std::numeric_limits<int32_t>::max());
    G.subsetControl.MaxGridPoints = int32_t(maxPoints);
    core::logLine("MAX GRIDPTS = " + std::to_string(maxPoints));
    const Written entry = Written::take();
    mapsState().plotSubsetWindow = PlotSubsetWindow{
        ps.IYNTH, ps.IYSTH, ps.IXWST, ps.IXEST, extents.XLLFT, extents.YLLFT, extents.XURHT, extents.YURHT};

    const bool crossSection = sec.CrossSectionMode > 1 && sec.TimeSectionMode <= 1;
    const bool timeSection = sec.TimeSectionMode > 1;
    double estimate = 0.0;
    int32_t west = 0, east = 0, south = 0, north = 0;
    int32_t crossLimit = 0;

    if (!crossSection) {
        // 2. Plan view or time section: around the centre.
        const PlanArea& area = mapsState().planArea;
        float lat = timeSection ? sec.TimeSectionPoint[0] : area.FLAT;
        float lon = timeSection ? sec.TimeSectionPoint[1] : area.FLON;
        ADJLON(lon, lon);
        float xc = 0.0f, yc = 0.0f;
        toGrid(lat, lon, xc, yc);
        logValues(" SUBSET", {lat, lon, area.BLOWUP});
        logValues(" MESH", {lat, mp.ORIENT, mp.workXmeshl, mp.workTrulat});
        if (!timeSection) {
            const float half = area.BLOWUP / 2.0f;
            float yN = yAtOrient(lat + 1.35f * half);
            float yS = yAtOrient(lat - half);
            const float yC = yAtOrient(lat);
            const float d = (yN - yS) * 0.665f;
            const float w = xc - d, e = xc + d, s = yc - (yC - yS), n = yc + (yN - yC);
            extents = GridWindow{w, s, e, n};
            // The grid's last and first rows, counted as yAtOrient counts.
            const bool turned = northwardRowSign(mp.ProjectionCode, mp.workXmeshl) < 0.0f;
            yN = std::min(yN, turned ? mp.workPoleJ - float(cf.IYSTH) : float(cf.IYNTH) - mp.workPoleJ);
            yS = std::max(yS, turned ? mp.workPoleJ - float(cf.IYNTH) : float(cf.IYSTH) - mp.workPoleJ);
            const double t = std::trunc((double(yN) - double(yS)) * 0.78125 + 0.5);
            estimate = std::isfinite(t) ? t * t * 1.5 : 1.0e12;
            west = toIndex(w);
            east = toIndex(double(e) + 0.99999);
            south = toIndex(s);
            north = toIndex(double(n) + 0.99999);
            mapsState().plotSubsetWindow =
                PlotSubsetWindow{to16(north), to16(south), to16(west), to16(east), w, s, e, n};
        } else {
            west = toIndex(xc) - 3;
            east = toIndex(xc) + 4;
            south = toIndex(yc) - 3;
            north = toIndex(yc) + 4;
            estimate = 64.0;
        }
    } else {
        // 3. Cross section: around both ends.
        crossLimit = int32_t(std::trunc(double(sec.CrossSectionMode) * 2.25 + 6.0));
        const auto& ends = sec.CrossSectionEndPoints;  // lat1, lon1, lat2, lon2
        float lon1 = ends[1], lon2 = ends[3];
        ADJLON(lon1, lon1);
        ADJLON(lon2, lon2);
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        toGrid(ends[0], lon1, x1, y1);
        toGrid(ends[2], lon2, x2, y2);
        west = toIndex(std::min(x1, x2)) - 2;
        east = toIndex(std::max(x1, x2)) + 3;
        south = toIndex(std::min(y1, y2)) - 2;
        north = toIndex(std::max(y1, y2)) + 3;
        estimate = double(east - west + 1) * double(north - south + 1);
    }

    // 4. Inside the grid (with the first column once more after the last on
    // a global grid that does not repeat it).
    const int32_t lastColumn = int32_t(cf.IXEST) + maps::closingColumns();
    west = std::max<int32_t>(west, cf.IXWST);
    east = std::min<int32_t>(east, lastColumn);
    south = std::max<int32_t>(south, cf.IYSTH);
    north = std::min<int32_t>(north, cf.IYNTH);
    ps.IXWST = to16(west);
    ps.IXEST = to16(east);
    ps.IYSTH = to16(south);
    ps.IYNTH = to16(north);

    // 5. The first step: a power of two, at most 128 (64 for very large
    // first estimates). The estimate and the limit are point counts, areas:
    // the step along each side is the square root of their ratio.
    int32_t s0 = 256;
    if (ps.ThinningStep > 0)
        s0 = ps.ThinningStep;
    else if (maxPoints >= 1)
        s0 = int32_t(std::min(std::trunc(std::sqrt(estimate / double(maxPoints))) + 1.0, 1.0e6));
    int32_t s = 64;
    if (s0 < 256) {
        s = 1;
        while (s * 2 <= s0) s *= 2;
    }

    // 6. Widen the window outward to indices 1 + k s and double the step
    // until the retrieved grid fits the limit. Once the step spans the whole
    // grid the window is a single point: the doubling ends there whatever
    // the limit (a limit of 0 included).
    const int32_t span = std::max({int32_t(cf.IXEST) - cf.IXWST + 1, int32_t(cf.IYNTH) - cf.IYSTH + 1, 1});
    int32_t stepCap = 1;
    while (stepCap < span) stepCap *= 2;
    stepCap = std::max(stepCap, s);
    int32_t i1 = 0, i2 = 0, j1 = 0, j2 = 0;
    int64_t nx = 0, ny = 0;
    for (;;) {
        i1 = ((west - 1) / s) * s + 1;
        j1 = ((south - 1) / s) * s + 1;
        i2 = ((east + s - 2) / s) * s + 1;
        j2 = ((north + s - 2) / s) * s + 1;
        if (i2 > lastColumn) i2 = ((lastColumn - 1) / s) * s + 1;
        if (j2 > cf.IYNTH) j2 = ((cf.IYNTH - 1) / s) * s + 1;
        if (i1 < cf.IXWST) i1 = ((cf.IXWST + s - 2) / s) * s + 1;
        if (j1 < cf.IYSTH) j1 = ((cf.IYSTH + s - 2) / s) * s + 1;
        nx = (i2 - i1) / s + 1;
        ny = (j2 - j1) / s + 1;
        const bool tooMany = nx * ny > maxPoints || (crossSection && std::max(nx, ny) > crossLimit);
        if (!tooMany || s >= stepCap) break;
        s *= 2;
    }

    if (!(i1 < i2 && j1 < j2)) {
        // A window of one column or row: nothing can be drawn from it; the
        // retrieval window and every value that describes it stay as they
        // were, so that the grids retrieved keep matching NX and NY.
        entry.restore();
        // Only an area can be at fault where the grid itself holds a window.
        mapsState().areaWindowKept = cf.IXEST > cf.IXWST && cf.IYNTH > cf.IYSTH;
        core::logLine("SUBSET: WINDOW OF ONE COLUMN OR ROW - RETRIEVAL WINDOW KEPT");
        return;
    }

    // 7. The retrieved grid and the display copy of the projection.
    mapsState().gridGeometry = GridGeometry{
        int16_t(nx), int16_t(ny), (i1 - 1) / s + 1, (i2 - 1) / s + 1, (j1 - 1) / s + 1, (j2 - 1) / s + 1, s};
    mp.XMESHL = float(s) * mp.workXmeshl;
    mp.nx16 = int16_t((mp.nx - 1) / s + 1);
    mp.ny16 = int16_t((mp.ny - 1) / s + 1);
    if (std::fabs(mp.workPoleI) > 0.001f && std::fabs(mp.workPoleJ) > 0.001f) {
        mp.poleI = (mp.workPoleI - 1.0f) / float(s) + 1.0f;
        mp.poleJ = (mp.workPoleJ - 1.0f) / float(s) + 1.0f;
    } else {
        mp.poleI = mp.workPoleI;
        mp.poleJ = mp.workPoleJ;
    }
    auto thin = [s](float& x) { x = (x - 1.0f) / float(s) + 1.0f; };
    thin(extents.XLLFT);
    thin(extents.YLLFT);
    thin(extents.XURHT);
    thin(extents.YURHT);

    // 8.
    core::logLine("SUBSET: VALID DATA POINTS...");
    G.retrievalWindow = RetrievalWindow{i1, i2, j1, j2, s};
    const GridGeometry& gg = mapsState().gridGeometry;
    ps.IXWST = to16(std::max<int32_t>(gg.firstColumn, (ps.IXWST - 1) / s + 1));
    ps.IXEST = to16(std::max<int32_t>(gg.lastColumn, (ps.IXEST - 1) / s + 1));
    ps.IYSTH = to16(std::max<int32_t>(gg.firstRow, (ps.IYSTH - 1) / s + 1));
    ps.IYNTH = to16(std::max<int32_t>(gg.lastRow, (ps.IYNTH - 1) / s + 1));
    core::logLine(" IXWST,IXEST,IYSTH,IYNTH,ISBSKP,RSCRN=" + core::fmtI(ps.IXWST, 5) +
                  core::fmtI(ps.IXEST, 5) + core::fmtI(ps.IYSTH, 5) + core::fmtI(ps.IYNTH, 5) +
                  core::fmtI(s, 5) + core::fmtF(double(nx * ny), 7, 1));
    logValues("SUBSET: IXWST,IXEST,IYSTH,IYNTH",
              {double(ps.IXWST), double(ps.IXEST), double(ps.IYSTH), double(ps.IYNTH)});
    if (crossSection || timeSection) extents = GridWindow{};
    ps.ThinningStep = 0;
    if (s == 1)
        WTQAVMSG(core::fmtA(" >>>>- Full resolution forecast data used", 78), "   ", 2, 0);
    else
        WTQAVMSG(core::fmtA(">>>>- Forecast data will be THINNED by factor of", 78), core::fmtI(s, 3), 2, 0);
}

}  // namespace kest
