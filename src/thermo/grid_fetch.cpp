// Quiet requests of the input fields of the grid builders.
#include "thermo/grid_fetch.h"

#include "griddata/field_reader.h"
#include "griddata/field_request.h"

namespace kest::thermo {

// The guard puts the whole field selection back on return, so the level, hour and zeroed modes set
// here hold for this one request only. The status goes in as kQuietRequest and comes back as
// GRDGET leaves it.
int fetchField(Word code, Word level, int16_t hour, std::span<float> out, int32_t nx, int32_t ny) {
    SelectionGuard keep;
    FieldSelection& fs = griddataState().fieldSelection;
    fs.CurrentLevelCode = level;
    fs.ForecastHour = hour;
    fs.LevelMode = 0;
    fs.HourMode = 0;
    int32_t status = kQuietRequest;
    GRDGET(code, out, nx, ny, status);
    return status;
}

// The guard puts back any change GETLVL makes to the selection.
int storedField(Word code, Word level, int16_t hour, std::span<float> out, int32_t nx, int32_t ny) {
    SelectionGuard keep;
    int32_t status = 0;
    GETLVL(code, out, nx, ny, level, hour, status);
    return status;
}

// The fallbacks apply only to " SFC". When all three reads fail, the " 10M" status is the one
// returned.
int storedWithSurfaceFallback(Word code, Word level, int16_t hour, std::span<float> out, int32_t nx,
                              int32_t ny) {
    int st = storedField(code, level, hour, out, nx, ny);
    if (st == 0 || level != Word(" SFC")) return st;
    st = storedField(code, Word("  2M"), hour, out, nx, ny);
    if (st == 0) return st;
    return storedField(code, Word(" 10M"), hour, out, nx, ny);
}

}  // namespace kest::thermo
