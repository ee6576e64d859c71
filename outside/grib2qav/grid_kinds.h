// The grid kinds the converters place, one a file as a projection library
// keeps them: equal latitude/longitude increments (grid_latlon.cpp),
// Lambert conformal (grid_lambert.cpp), polar stereographic of either pole
// (grid_polar.cpp) and Mercator (grid_mercator.cpp). grid_scan.cpp puts
// the values and positions of any of them into the program's order and
// hands the kind its description words.
#pragma once
#include <eccodes.h>

#include <optional>
#include <string>
#include <vector>

#include "decoded.h"
#include "message_framing.h"

namespace kest::grib2qav {

// Whether the message's grid is of a kind the converters place; why not (a
// grid ecCodes cannot name by the template number of its own section).
bool gridKindKnown(codes_handle* h, const SectionCodes& codes, std::string& why);

// The grid of a message: its description words and the values and points
// in the program's order; why not when they cannot be placed.
bool placeGrid(codes_handle* h, Decoded& d, std::string& why);

// How a message scans its points (scanning mode flags).
struct Scan {
    long ni = 0, nj = 0;
    bool iNegative = false, jPositive = false;
};

// Latitude/longitude grids: why a grid contradicts itself (corner points
// not (N - 1) increments apart, or increments that differ), nothing when
// it agrees; the description words once the points are in order.
std::optional<std::string> latLonContradiction(codes_handle* h, const Scan& s);
void describeLatLon(codes_handle* h, Decoded& d);

void describeLambert(codes_handle* h, Decoded& d);

// Polar stereographic grids: the position of every point in the message's
// order (as if every row ran the way of the first), worked out from the
// grid's definition (first point, orientation, mesh length, pole), and the
// description words.
bool polarPositions(codes_handle* h, const Scan& s, std::vector<double>& lat, std::vector<double>& lon,
                    std::string& why);
void describePolar(codes_handle* h, Decoded& d);

void describeMercator(codes_handle* h, Decoded& d);

}  // namespace kest::grib2qav
