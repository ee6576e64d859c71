// Kit contouring of a plan view or section: the level computation shared by
// the five kit display modes, line contours in one colour (mode 1, "CTLN")
// or along a two-colour gradient (2, "CTLG"), pattern fills (3, "CTFP"),
// colour fills (4, "CTFC") and a continuous gradient fill (5, "CTFG"), with
// the colour key below the plot. The geometry comes from the contouring kit
// (contour_kit.h); the colours and levels from the settings and the user's
// colour schemes (colour_scheme.h).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace kest {

// The contour interval and levels of the nx x ny grid (values of 9.8E29 and
// above missing) into levels (ascending, count on return, 0 on entry);
// interval in/out (0 automatic). Sets the grid statistics, TracerInterval
// and PlotAreaFractions. A step that rounds to nothing or more levels than
// MaxContourLevels are refused with " CONTOUR: PLOT NOT DONE DUE TO SPEC
// ERROR"; the list never holds more than 1000 levels.
void CTOURCALC(const float* grid, int nx, int ny, std::vector<float>& levels, float& gridMinimum,
               float& gridMaximum, int32_t& count, float& interval);

// Mode 1: lines at the levels in the plot colour last chosen.
void CTOURLINE(float* grid, int nx, int ny, const std::vector<float>& levels, float gridMinimum,
               float gridMaximum, int32_t count);
// Mode 2: count lines evenly inside the scheme's range, each in the colour
// of its place between the start and end colours; a "Min"/"Max" key.
void CTOURLINEGRAD(float* grid, int nx, int ny, const std::vector<float>& levels, float gridMinimum,
                   float gridMaximum, int32_t count);
// Modes 3 and 4: hatched or colour-filled bands, the map over them, the
// colour bar and the key. In fill mode 3 the scheme's levels replace the
// first entries of levels.
void CTOURFILL(float* grid, int nx, int ny, std::vector<float>& levels, float gridMinimum, float gridMaximum,
               int32_t count);
// Mode 5: every pixel coloured by its value between the start and end
// colours, the map over it, the colour bar and a "Min"/"Max" key.
void CTOURFILLGRAD(float* grid, int nx, int ny, const std::vector<float>& levels, float gridMinimum,
                   float gridMaximum, int32_t count);
// The fill colours of n levels from the key colours of the contour colour
// settings (see the definition for the ramp's rules).
void CTOURFILLCOLORINTP(int n, std::array<int32_t, 100>& red, std::array<int32_t, 100>& green,
                        std::array<int32_t, 100>& blue);
// Every value not equal to missing into lower..upper.
void CTFLTMINMAX(float* grid, int nx, int ny, float lower, float upper, float missing, int32_t tag);
// Resets the kit's plot before kit contouring; the grid is not read.
void BOGUS(const float* grid, int nx, int ny);

}  // namespace kest
