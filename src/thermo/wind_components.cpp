// Wind components and bearing.
#include <cmath>

#include "thermo/profile_utilities.h"

namespace kest {

// Component toward the east of a vector of speed spd toward the bearing dir
// (degrees): spd sin(dir). dir above 360 is reduced by 360 and written back.
float UCOMP(float& dir, float spd) {
    if (dir > 360.0f) dir -= 360.0f;
    return spd * std::sin(0.017453292f * dir);
}

// Component toward the north: spd cos(dir); the same reduction of dir.
float VCOMP(float& dir, float spd) {
    if (dir > 360.0f) dir -= 360.0f;
    return spd * std::cos(0.017453292f * dir);
}

// Bearing of (u, v) clockwise from north (degrees): for u = 0, 0 when v = 0,
// 360 when v > 0, 180 when v < 0; otherwise (270 for u < 0, 90 for u > 0)
// - atan(v/u) in degrees.
float ANGLE(float u, float v) {
    if (u == 0.0f) {
        if (v == 0.0f) return 0.0f;
        return v > 0.0f ? 360.0f : 180.0f;
    }
    const float base = u < 0.0f ? 270.0f : 90.0f;
    return base - 57.29578f * std::atan(v / u);
}

}  // namespace kest
