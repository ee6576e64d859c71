// The single door for fields: a parameter code at the current level or layer
// and forecast hour or hour pair (FieldSelection: CurrentLevelCode,
// LayerLevels, LevelMode, HourMode, ForecastHour, HourPair) gives an unpacked
// grid, or a failure status and its message.
//
// Stored fields come through GETLVL; fields the file does not hold are
// derived by the builders plugged into the derived-field table
// (griddata/derived_fields.h). Layer means, differences and sums and hour
// means, differences, tendencies and totals are formed from two fetches each;
// a point missing (above 1.0E25) in either operand stays missing (9.9E31).
// "TEMP" and "DWPT" come back in degrees Celsius, "TMPK" in kelvin. Every
// request of the first evaluation pass is logged to "KESTLBL.GRD".
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"

namespace kest {

// Status on entry: kQuietRequest asks for no messages and no pause.
inline constexpr int32_t kQuietRequest = -999;

// Fetches the field of code into the first NX*NY values of grids; the values
// after it are work space, one NX*NY slot each: a layer uses the second
// slot, an hour pair the second and, with a layer, the third, and the field
// builders may use the slots after their own. status: 0 delivered; 301 the
// field cannot be had (the not-found message " ---- <code> <level> <hour>
// NOT FOUND - TRY AGAIN  ----  " is shown and logged); 1 the grid file
// cannot be read or the slots cannot hold the request (a message says so);
// a builder's own status. A failed request sets LevelMode and HourMode to 0.
void GRDGET(Word code, std::span<float> grids, int32_t nx, int32_t ny, int32_t& status);

}  // namespace kest
