// The open grid's map projection as the graphics kernel asks for it: how far
// a wind direction turns from earth to grid orientation, and where a
// latitude/longitude point lands in device pixels.
#include "maps/projection_link.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "graphics/hardware.h"
#include "graphics/state.h"
#include "maps/grid_to_plot.h"
#include "maps/projections.h"
#include "maps/state.h"

namespace kest {

namespace {
// Brings an angle into -180..180 degrees.
float wrap180(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}
}  // namespace

std::optional<float> ProjectionEarthGeometry::earthToGridTurn(float longitude) {
    const auto& mp = mapsState().mapProjection;
    const Word code = mp.ProjectionCode;
    if (code == Word("NPST")) return wrap180(longitude - mp.ORIENT);
    if (code == Word("NLCC")) {
        // Cone factor of the tangent cone of the grid's true latitude.
        const double cone = std::sin(double(mp.TRULAT) * std::numbers::pi / 180.0);
        return float(cone * wrap180(longitude - mp.ORIENT));
    }
    if (code == Word("MERC") || code == Word("LTLN")) return 0.0f;
    return std::nullopt;
}

// Latitude/longitude to device pixels.
//
// On the plan view the chain is the map background's own: W3FB04 with the
// projection values of MapProjection gives grid coordinates relative to the
// pole; adding the pole's grid position and taking off the plotted window's
// first column and row (the window the map and the fields are drawn for)
// gives CTRANS's input, and CTRANS plot units; KitUnitsToPixels gives
// whole pixels. The kernel's own copy of the origin is taken when takeOrigin
// is set, so that a line drawn in pieces keeps one origin.
//
// Without an open grid and plotted window (no projection code, or no
// window), plot units stand for degrees of a plate carree map: x is the
// east-positive longitude, y the latitude.
void ProjectionEarthGeometry::earthToDevice(int n, const float* latitude, const float* longitude, float* x,
                                            float* y, bool takeOrigin) {
    const auto& mp = mapsState().mapProjection;
    const auto& po = graphicsState().plotState;  // the plotted window of the plan view
    const Word code = mp.ProjectionCode;
    const bool projected =
        (code == Word("NPST") || code == Word("NLCC") || code == Word("MERC") || code == Word("LTLN")) &&
        po.IXEST > po.IXWST && po.IYNTH > po.IYSTH;
    if (!projected) {
        for (int i = 0; i < n; ++i) {
            int32_t px = 0, py = 0;
            KitUnitsToPixels(-longitude[i], latitude[i], px, py);
            x[i] = float(px);
            y[i] = float(py);
        }
        return;
    }
    auto& o = graphicsState().memory;
    if (takeOrigin || (o.plotOriginColumn == 0 && o.plotOriginRow == 0)) {
        o.plotOriginColumn = po.IXWST;
        o.plotOriginRow = po.IYSTH;
    }
    const int nc = po.IXEST - po.IXWST + 1, nr = po.IYNTH - po.IYSTH + 1;
    for (int i = 0; i < n; ++i) {
        float xi = 0.0f, yj = 0.0f;
        W3FB04(latitude[i], longitude[i], mp.workXmeshl, mp.ORIENT, mp.LAT1, mp.LON1, mp.workTrulat, code, xi,
               yj);
        // Grid coordinates of the whole file grid, then of the retrieved
        // grid (every step-th point), in which the plotted window counts.
        const float step = float(std::max<int32_t>(mapsState().gridGeometry.step, 1));
        xi = (xi + mp.workPoleI - 1.0f) / step + 1.0f - float(o.plotOriginColumn);
        yj = (yj + mp.workPoleJ - 1.0f) / step + 1.0f - float(o.plotOriginRow);
        mapsState().ConversionTraceSwitch = 0;
        CTRANS(&xi, &yj, 1, nc, nr);
        int32_t px = 0, py = 0;
        KitUnitsToPixels(xi, yj, px, py);
        x[i] = float(px);
        y[i] = float(py);
    }
}

std::string ProjectionEarthGeometry::projectionName() { return mapsState().mapProjection.ProjectionCode.str(); }

}  // namespace kest
