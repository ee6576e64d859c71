// The turn of grid-relative winds to the earth.
#include "maps/wind_turn.h"

#include <cmath>

namespace kest::maps {
namespace {
// Degrees to radians: pi/180 cut to nine decimals.
constexpr double kDegToRad = 0.017453292;
}  // namespace

float gridToEarthTurn(Word projection, float orientation, float trueLatitude, float meshLength,
                      float westLongitude) {
    // Both angles are west-positive, so d is simply orientation minus longitude: orientation 105
    // at longitude 90 gives 15.
    const double d = double(orientation) - double(westLongitude);
    // Blanks count as polar stereographic; with a negative mesh length the same 15 becomes 165.
    if (projection == Word("NPST") || projection == Word("    "))
        return float(meshLength < 0.0f ? 180.0 - d : d);
    if (projection == Word("NLCC")) {
        // Brings d into -180..180 by whole turns: for d = 350, 350/360 rounds to 1, leaving -10.
        const double wrapped = d - 360.0 * std::round(d / 360.0);
        const double turn = std::sin(double(trueLatitude) * kDegToRad) * wrapped;
        return float(trueLatitude < 0.0f ? turn + 180.0 : turn);
    }
    return 0.0f;
}

void turnWind(float u, float v, float turnDegrees, float& ue, float& ve) {
    const double a = double(turnDegrees) * kDegToRad;
    ue = float(u * std::cos(a) + v * std::sin(a));
    ve = float(v * std::cos(a) - u * std::sin(a));
}

}  // namespace kest::maps
