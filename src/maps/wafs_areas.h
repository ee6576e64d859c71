// The WAFS areas: the 72 lines of list 1025 of the "WAFS Area Selection
// Menu" (dialog 107), and the octants each area code joins.
//
// The WAFS grid divides the globe into eight octants of 90 degrees of
// longitude: north I, J, K, L and south M, N, O, P, spanning 30W to 60E,
// 60E to 150E, 150E to 120W and 120W to 30W. A list line is a heading (its
// first three characters blank) or an area line: the three-character code,
// " - ", a description, and "(Octants=" + the octant letters + ") ".
//
// This file depends on the standard library only: the WAFS converter
// (VOSTRANE32) links it too, so that the dialog and the converter read one
// table.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace kest::maps {

inline constexpr int kWafsAreaLineCount = 72;

const std::array<std::string_view, kWafsAreaLineCount>& wafsAreaList();

// The octant letters of an area code as its list line gives them, west to
// east, south octants before north ones ("NJ6": "NOPJKL"); empty for a code
// the list does not hold.
std::string wafsAreaOctants(std::string_view code);

}  // namespace kest::maps
