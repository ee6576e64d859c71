// Reading stored fields of the open grid file. Four routines form a chain:
//
//   GETITG  hour, level and parameter to the field's slot number through the
//           inventory lookups, remembering the hour and level last resolved;
//   GETIT1  reads the packed records of that slot and unpacks the points of
//           the retrieval window (with its thinning step) into a grid; the
//           only reader of grid records;
//   GETIT   GETIT1, or the hybrid-level interpolation for pressure levels of
//           a file with hybrid levels, on a grid of the retrieval window's
//           dimensions;
//   GETLVL  GETIT with the fall-backs of the pressure and precipitation
//           fields and the clean-ups of precipitation and moisture values;
//           the entry the field requests and the field builders use.
//
// CHEKIT asks only whether a field is stored.
//
// Statuses: 0 read (or stored); 301 the file holds no such field; 1 the grid
// file cannot be connected or read, or the grid given cannot hold the window
// (a message on the message area and a line in the log say which).
#pragma once
#include <cstdint>
#include <span>

#include "core/word.h"
#include "maps/map_constants.h"

namespace kest {

inline constexpr int32_t kPresenceCheck = -973;  // status on entry of GETIT1: presence check only
inline constexpr float kCelsiusOffset = 273.16f;

// Slot number of the field (0 when not found). Status 0 found; otherwise the
// failing lookup's status.
void GETITG(int16_t hour, Word level, Word parameter, int32_t& slot, int32_t& status);

// Reads the field into grid: output row r (0-based) begins at element
// r * leading. A status of kPresenceCheck on entry (or PresenceCheckSwitch 1)
// only asks whether the field is stored; the grid is then not touched.
void GETIT1(Word parameter, std::span<float> grid, int32_t leading, int32_t rows, Word level, int16_t hour,
            int32_t& status);

// Reads the field into a grid of the retrieval window's columns and rows.
void GETIT(Word parameter, std::span<float> grid, Word level, int16_t hour, int32_t& status);

// The map-constant fields' reader: GETIT at level " SFC", hour 0.
class GridFileSurfaceFields : public StoredSurfaceFields {
  public:
    void read(Word code, std::span<float> grid, int32_t& status) override;
};

// The field with its fall-backs and clean-ups; nx, ny must be the retrieval
// window's dimensions. Sets CurrentLevelCode to the level.
void GETLVL(Word parameter, std::span<float> grid, int32_t nx, int32_t ny, Word level, int16_t hour,
            int32_t& status);

// 0 when the open file stores the field at that level and hour, 301 when it
// does not. The grid file itself is not read.
int CHEKIT(Word parameter, Word level, int16_t hour);

namespace griddata {
// Columns and rows of a grid retrieved on the current retrieval window.
int32_t retrievedColumns();
int32_t retrievedRows();
}  // namespace griddata

}  // namespace kest
