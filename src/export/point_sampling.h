// Point sampling of one forecast hour for the BUFKIT export: the retrieval
// window narrowed to the 8 x 8 grid points around the point, the surface
// fields and the pressure-level profile interpolated there, and the profile
// quantities (wet-bulb, virtual and equivalent potential temperature,
// earth-relative wind, scaled vertical motion) derived per level.
//
// Positions: latitude north-positive, longitude west-positive (degrees).
// Grid values above 1.0E30 are missing: a derived quantity of a missing value
// is -9999.0, and the missing grid value itself is written as asterisks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/word.h"
#include "export/profile_file.h"
#include "maps/state.h"

namespace kest::exports {

// Degrees by which a grid-relative wind turns into an earth-relative one at a
// longitude (west-positive): u' = u cos a + v sin a, v' = v cos a - u sin a.
// Lambert conformal grids turn by the cone factor sin(true latitude) times
// the longitude's distance east of the orientation longitude; polar
// stereographic grids by that distance (a southern one by 180 less it);
// other grids not at all (maps::gridToEarthTurn with the projection's
// orientation, true latitude and mesh length).
float gridToEarthTurn(const MapProjection& mp, float longitude);
// The cone factor of a Lambert conformal grid tangent at trueLatitude.
float coneFactor(float trueLatitude);
void earthRelativeWind(float u, float v, float turnDegrees, float& ue, float& ve);

// 100 es(Td) / es(T), at most 100, es from ln es = 26.66082 - 0.0091379024 t
// - 6106.396 / t (t in K); -9999.0 when a value is missing.
float relativeHumidity(float t, float td);

// The quantities of one level from its interpolated fields: pressure (hPa),
// height (m), temperature and dew point (deg C), omega, the grid-relative
// wind (m/s), the turn to earth-relative and the output interval in minutes.
BufkitProfileLevel levelQuantities(float p, float z, float t, float td, float omega, float u, float v,
                                   float turnDegrees, int32_t intervalMinutes);

// The 8 x 8 retrieval window around a point, and everything it changes put
// back when the window goes (or restore() is called).
class PointWindow {
  public:
    PointWindow();
    ~PointWindow();
    PointWindow(const PointWindow&) = delete;
    PointWindow& operator=(const PointWindow&) = delete;

    // Narrows the retrieval window to the point. False when the window has
    // no more than one column or row (the state is put back).
    bool narrow(float latitude, float longitude, const char* logPrefix);
    // The point in the retrieved window (column, row counted from 1); false
    // when it lies outside the window.
    bool position(float latitude, float longitude, float& column, float& row) const;
    int32_t nx() const { return nx_; }
    int32_t ny() const { return ny_; }
    void restore();

  private:
    struct Saved;
    Saved* saved_ = nullptr;
    int32_t nx_ = 0, ny_ = 0;
};

// The full-grid position of a point (column, row counted from 1).
void fullGridPosition(float latitude, float longitude, float& column, float& row);
// Whether a point lies on the whole grid of the open file, its first and
// last rows and columns included.
bool onWholeGrid(float latitude, float longitude);
// The place of a typed grid position, the file's own column and row (also
// while the grid is read turned); false when it lies off the whole grid.
bool gridPositionPlace(int column, int row, float& latitude, float& longitude);

// Bilinear value of an nx x ny grid at the fractional position (column and
// row counted from 1) from its four surrounding points; 9.9E31 outside the
// grid or when one of them is missing.
float bilinear(const float* grid, int32_t nx, int32_t ny, float column, float row);

// What one hour's sampling gives.
struct SampledHour {
    std::vector<BufkitProfileLevel> levels;
    BufkitSurfaceRecord surface;
};

// Status of sampleHour.
enum class SampleStatus { Done, EmptyWindow, OffWindow };

// Samples the open grid file at ForecastHour at the point: the surface fields
// and the profile at the given pressure level codes. nx, ny receive the
// window's dimensions.
SampleStatus sampleHour(float latitude, float longitude, const std::vector<Word>& levelCodes,
                        int32_t intervalMinutes, SampledHour& out, int32_t& nx, int32_t& ny);

}  // namespace kest::exports
