// The one place where the graphics kernel asks the open grid's map projection
// about geometry. Everything the kernel needs from the projection goes
// through the functions of this file.
#include <cmath>
#include <optional>

#include "core/globals.h"
#include "graphics/application.h"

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

}  // namespace kest
