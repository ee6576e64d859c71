// How the dynamic diagnostics get their input: quiet requests of one field at
// one level and hour that report a field they cannot have with the field
// request's not-found line, the map-constant fields, the pressure levels of
// the open file bottom up, and the grid distances of the derivatives.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/word.h"

namespace kest::dynamics {

inline constexpr float kMissing = 9.9e31f;
// Status of a field that cannot be had.
inline constexpr int32_t kFieldNotFound = 301;

inline bool isMissing(float v) { return v > 1.0e30f; }

// The field of code at level and hour into out (NX*NY values); the field
// selection is left as it was. 0 found; otherwise the not-found line
// " ---- <code> <level> <hour> NOT FOUND - TRY AGAIN  ----  " goes to the log
// and message row 2, and the status is 301.
int32_t fetchField(Word code, Word level, int16_t hour, std::span<float> out, int32_t nx, int32_t ny);

// The equivalent potential temperature (form 1) or its saturated value (form
// 2) at level and hour, reported as fetchField reports.
int32_t fetchThetaE(Word level, int16_t hour, int form, std::span<float> out, int32_t nx, int32_t ny);

// The map-constant field ("DMAP", "FFFF") into out; 0 found, else the
// not-found line and 301.
int32_t fetchMapField(Word code, std::span<float> out);

// The distance in metres between rows that the y derivatives use: the
// constant row interval of latitude/longitude and Mercator grids, else 0
// (then the grid-distance field serves in both directions).
float rowInterval();

// The pressure levels of "CURRLEV.DSP" (rewritten first for the open file and
// the current hour), bottom up, with their pressures in hPa. false when the file cannot be opened (the log
// line " ****ERROR OPENING CURRLEV.DSP" is written).
bool pressureLevels(std::vector<Word>& levels, std::vector<float>& pressures);

// The level codes of "CURRLEV.DSP", rewritten first for the open file and
// the current hour, so that a list left by another file or hour is never
// read. false when the file cannot be read.
bool fileLevels(std::vector<Word>& levels);

// The place (0-based) of level in levels, or -1.
int indexOf(const std::vector<Word>& levels, Word level);

// Whole number of a level code written as four characters of digits and
// leading blanks (" 850", "1000"); false for any other code.
bool pressureOfCode(Word code, int32_t& pressure);

}  // namespace kest::dynamics

namespace kest::dynamics {

// Whole-grid x and y derivatives (DDX, DDY with the grid-distance field d):
// centred inside, one-sided at the edges, 9.9E31 where they cannot be formed.
std::vector<float> ddx(const std::vector<float>& field, const std::vector<float>& d, int32_t nx, int32_t ny);
std::vector<float> ddy(const std::vector<float>& field, const std::vector<float>& d, int32_t nx, int32_t ny);

// -(u dR/dx + v dR/dy) at the interior points by centred differences over
// the grid distance d in x and the row interval (else d) in y; the edge rows
// and columns keep R. 9.9E31 where R, u or v is missing.
void advectInterior(std::vector<float>& r, const std::vector<float>& u, const std::vector<float>& v,
                    const std::vector<float>& d, int32_t nx, int32_t ny);

}  // namespace kest::dynamics
