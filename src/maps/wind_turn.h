// Winds given in a grid's components turned to earth-relative components:
// the angle between the grid's y axis and local north at a longitude, and the
// turn of a wind by that angle.
#pragma once

#include "core/word.h"

namespace kest::maps {

// The angle (degrees) by which a grid-relative wind at the west-positive
// longitude westLongitude is turned to the earth: on a polar stereographic
// grid ("NPST" or blanks) orientation minus longitude, on a southern one
// (meshLength below 0, whose axes point the other way) longitude minus
// orientation plus 180; on a Lambert conformal grid ("NLCC") the cone factor
// sin(trueLatitude) times orientation minus longitude brought into
// -180..180, plus 180 on a southern one (trueLatitude below 0, whose axes
// point the other way too); on any other grid 0. orientation is
// west-positive too.
float gridToEarthTurn(Word projection, float orientation, float trueLatitude, float meshLength,
                      float westLongitude);

// The wind (u, v) turned by turnDegrees: ue = u cos a + v sin a,
// ve = v cos a - u sin a.
void turnWind(float u, float v, float turnDegrees, float& ue, float& ve);

}  // namespace kest::maps
