// The one place where the graphics kernel asks the open grid's map projection
// about geometry. Everything the kernel needs from the projection goes
// through the functions of this file: how far a wind direction turns from
// earth to grid orientation, and where a latitude/longitude point lands in
// device pixels.
#include <cmath>
#include <optional>

#include "core/globals.h"
#include "graphics/application.h"
#include "graphics/hardware.h"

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

std::optional<float> earthToGridTurn(float longitude) {
    const auto& mp = globals().maps.mapProjection;
    const Word code = mp.ProjectionCode;
    if (code == Word("NPST")) return wrap180(longitude - mp.ORIENT);
    if (code == Word("NLCC")) {
        // Cone factor of the tangent cone of the grid's true latitude.
        const double cone = std::sin(double(mp.TRULAT) * M_PI / 180.0);
        return float(cone * wrap180(longitude - mp.ORIENT));
    }
    if (code == Word("MERC") || code == Word("LTLN")) return 0.0f;
    return std::nullopt;
}

// Latitude/longitude to device pixels.
//
// On the plan view the chain is: W3FB04 with the projection values of
// MapProjection gives grid coordinates relative to the pole; adding the
// pole's grid position (XI, YJ) and subtracting the plotted window's first
// column and row (PlotOriginOffset, taken from PlotSubsetWindow when
// takeOrigin is set) makes them relative to the plotted window; CTRANSO in
// mode 1, with the plotted window's column and row counts times its
// thinning step, turns them into plot units; KitUnitsToPixels gives whole
// pixels.
//
// Until the map projections are part of this build, the plot units stand for
// degrees of a plate carree map: x is the east-positive longitude, y the
// latitude. A surface whose units span -180..180 by -90..90 shows the world.
void earthToDevice(int n, const float* latitude, const float* longitude, float* x, float* y, bool takeOrigin) {
    (void)takeOrigin;  // the plate carree has no plotted window
    for (int i = 0; i < n; ++i) {
        int32_t px = 0, py = 0;
        KitUnitsToPixels(-longitude[i], latitude[i], px, py);
        x[i] = float(px);
        y[i] = float(py);
    }
}

}  // namespace kest
