// The coordinate layer: earth (latitude, longitude in degrees) to grid
// (fractional, 1-based column and row) and back for the four projections of
// the grid files, on a sphere of radius 6371.2 km.
//
// Longitudes are west-positive throughout (100 W is +100, 10 E is -10),
// except for the earth-to-grid direction of GDSWIZ05, which takes
// east-positive longitudes. The dispatchers W3FB04 / W3FB05 work relative to
// the pole position stored in MapProjection for every projection: callers add
// the pole position after W3FB04 and subtract it before W3FB05 (the pole for
// polar stereographic grids, (1, 1) for latitude/longitude and Mercator
// grids, (0, 0) for Lambert conformal grids).
#pragma once
#include <array>
#include <cstdint>

#include "core/word.h"

namespace kest {

// Earth to grid by ProjectionCode ("NPST" or blanks, "LTLN", "NLCC",
// "MERC"); an unknown code leaves xi, yj as they were.
void W3FB04(float alat, float along, float xmeshl, float orient, float lat1, float lon1, float trulat,
            Word projectionCode, float& xi, float& yj);
// Grid to earth, same argument roles.
void W3FB05(float xi, float yj, float xmeshl, float orient, float lat1, float lon1, float trulat,
            Word projectionCode, float& alat, float& along);

// Polar stereographic, true at trulat; relative to the pole. xmeshl < 0
// means a southern-hemisphere grid.
void W3FBA4(float alat, float along, float xmeshl, float orient, float trulat, float& xi, float& yj);
void W3FBA5(float xi, float yj, float xmeshl, float orient, float trulat, float& alat, float& along);

// The plan area's rows are measured along the orientation meridian, where
// the rows of a northern grid grow northward. A southern polar stereographic
// grid's orientation meridian runs from its pole to the bottom of the grid:
// there the rows fall northward. The sign that turns such rows the northern
// way, so that the window around the area lies as on a northern grid.
inline float northwardRowSign(Word projectionCode, float xmeshl) {
    const bool polar = projectionCode == Word("NPST") || projectionCode == Word("    ");
    return polar && xmeshl < 0.0f ? -1.0f : 1.0f;
}

// Latitude/longitude grid: D = 0.009 * xmeshl degrees per grid length; row 0
// at latitude trulat; relative to grid point (1, 1). Reads WafsLatLonFlag.
void W3FBB4(float alat, float along, float xmeshl, float orient, float trulat, float& xi, float& yj);
void W3FBB5(float xi, float yj, float xmeshl, float orient, float trulat, float& alat, float& along);

// Lambert conformal, tangent cone at trulat; absolute grid coordinates with
// point (1, 1) at (lat1, lon1). W3FBC5 gives 999.0, 999.0 and a non-zero
// status for a point beyond the cone's opening.
void W3FBC4(float alat, float along, float lat1, float lon1, float xmeshl, float orient, float trulat,
            float& xi, float& yj);
void W3FBC5(float xi, float yj, float lat1, float lon1, float xmeshl, float orient, float trulat, float& alat,
            float& along, int& status);

// The Lambert conformal kernels over arrays of n points (the same results as
// point by point; faster for long point lists).
void W3FBC4N(int n, const float* alat, const float* along, float lat1, float lon1, float xmeshl, float orient,
             float trulat, float* xi, float* yj);
void W3FBC5N(int n, const float* xi, const float* yj, float lat1, float lon1, float xmeshl, float orient,
             float trulat, float* alat, float* along);

// The dispatchers over arrays of n points.
void W3FB04N(int n, const float* alat, const float* along, float xmeshl, float orient, float lat1, float lon1,
             float trulat, Word projectionCode, float* xi, float* yj);
void W3FB05N(int n, const float* xi, const float* yj, float xmeshl, float orient, float lat1, float lon1,
             float trulat, Word projectionCode, float* alat, float* along);

// Mercator from a grid description (word 1 must be 1): word 2 IM, 4 and 5 the
// first point, 8 the longitude of the last point, 9 the true latitude (all in
// millidegrees, east-positive), 11 the scanning mode, 13 DY in metres.
// option 0 or 1: grid to earth; -1: earth to grid; longitudes west-positive
// in both directions; absolute grid coordinates.
void GDSWIZ01(const std::array<int32_t, 100>& gds, int option, float& xpts, float& ypts, float& rlat,
              float& rlon);

// Writes the hemisphere of each point into bit 0 of each value below 1E25
// (set in the southern hemisphere). kind 'P': plan view, flag from the
// latitude grid at the same point; 'X': cross section, columns and rows from
// 2 on, flag of column i from latitude (i, 2); 'T': time section, one flag
// from the first latitude.
void HEMIFL(float* values, const float* lats, int nx, int ny, char kind);

// Gaussian abscissas (sines of the Gaussian latitudes, north to south) and
// their quadrature weights for jmax latitudes.
void GAUSSLAT(int jmax, double* abscissas, double* weights);

// Cubic-convolution interpolation of an nx x ny grid at the fractional point
// (xi, yj); 9.9E31 when it cannot be formed.
void BILINLTLN(const float* grid, int nx, int ny, float xi, float yj, float& value);

// Catmull-Rom bicubic value of an nx x ny grid at the fractional grid
// position (x, y) (1 is the first column or row), from the 4 x 4 points
// around it. A missing value (above 1e20) at the edge of that neighbourhood
// is extrapolated linearly from the two nearer values, so that a field
// linear in x and y comes back exact up to the grid's edge; 9.9E31 when too
// few values are present. Allocates nothing.
void BILIN(const float* grid, int nx, int ny, float x, float y, float& value);

}  // namespace kest
