// The contouring kit of the plan view: line contours at a list of levels,
// colour bands between levels, a continuous colour gradient and hatched
// bands, for a regular grid placed on the drawing window. The geometry is
// worked out here without any windowing library and painted through the
// drawing surface, so that each step can be checked on its own.
//
// Rules shared by every mode:
//  - a value of 9.8E29 or more is missing; a cell with a missing corner is
//    neither filled nor crossed by a line, so the map shows through it;
//  - a value equal to a level counts as at or above it;
//  - band edges cross the cell sides at the linearly interpolated point;
//    a saddle cell (corners alternately above and below) joins its two
//    upper corners when the mean of the four corners is at or above the
//    level, its two lower corners otherwise (the tracer's rule);
//  - band i runs from level i up to level i + 1 in colour i, the last band
//    up to the maximum, and values below level 1 take colour 1.
#pragma once
#include <functional>
#include <limits>
#include <vector>

#include "platform/draw_surface.h"

namespace kest::planview {

constexpr float kKitMissing = 9.8E29f;

// nx x ny values, first index fastest, read through 1-based (i, j).
struct KitGrid {
    const float* values = nullptr;
    int nx = 0, ny = 0;
    float at(int i, int j) const { return values[size_t(j - 1) * size_t(nx) + size_t(i - 1)]; }
    // The cell whose lower-left corner is (i, j) has no missing corner.
    bool cellValid(int i, int j) const {
        return at(i, j) < kKitMissing && at(i + 1, j) < kKitMissing && at(i, j + 1) < kKitMissing &&
               at(i + 1, j + 1) < kKitMissing;
    }
};

// Where the grid lies in plot units: point (i, j) at (x0 + (i - 1) dx,
// y0 + (j - 1) dy).
struct GridPlacement {
    double x0 = 0.0, y0 = 0.0, dx = 1.0, dy = 1.0;
    double x(double gi) const { return x0 + (gi - 1.0) * dx; }
    double y(double gj) const { return y0 + (gj - 1.0) * dy; }
};

// A polygon or line in grid coordinates (1-based fractional column and row).
struct GridPath {
    std::vector<double> x, y;
};

// The part of the cell with lower-left corner (i, j) where the value is at
// or above the level: appends 0, 1 or 2 polygons (counterclockwise). The
// cell must be valid.
void cellRegionAtOrAbove(const KitGrid& g, int i, int j, double level, std::vector<GridPath>& out);

// The lines of one level, from the contour tracer's own cell walk, cut where
// they would pass a cell with a missing corner.
using LineSink = std::function<void(const GridPath& line)>;
void levelLines(const KitGrid& g, double level, const LineSink& sink);

// The value at grid coordinates (gi, gj) by bilinear interpolation in its
// cell; false outside the grid or in a cell with a missing corner.
bool bilinearValue(const KitGrid& g, double gi, double gj, double& value);

// Painting. Fills are painted without antialiasing so that neighbouring
// bands meet without a seam; the surface is left antialiased. A band is
// painted once: runs of cells wholly inside it as rectangles, its parts of
// the cells that levels cross as the polygons of cellRegionAtOrAbove. Where
// the grid's cells are smaller than two pixels, each pixel takes the band of
// its bilinearly interpolated value instead. Values below the floor are
// left unpainted (the default floor paints every value).
void paintBands(DrawSurface& s, const KitGrid& g, const GridPlacement& p, const std::vector<double>& levels,
                const std::vector<Colour>& colours, double floor = -std::numeric_limits<double>::infinity());
void paintLevelLines(DrawSurface& s, const KitGrid& g, const GridPlacement& p, double level, Colour colour,
                     LineStyle style);
// Every pixel whose centre lies in a valid cell takes the colour of its
// bilinearly interpolated value: start at lower, end at upper, blended
// linearly between (values outside take the colour of the nearer end).
void paintGradient(DrawSurface& s, const KitGrid& g, const GridPlacement& p, double lower, double upper,
                   Colour start, Colour end);

// Hatching of a band: style 0 outline only, 1 hatch, 2 cross-hatch, 3 hatch
// and outline, 4 solid; angle 1-4 = 45, 135, 0, 90 degrees; density 1-5 =
// lines 16, 12, 9, 6, 4 pixels apart.
struct HatchStyle {
    int style = 1, density = 1, angle = 1;
};
int hatchSpacingPixels(int density);
// Whether the pixel (px, py) lies on a hatch line of the style.
bool onHatchLine(const HatchStyle& h, int px, int py);
void paintHatching(DrawSurface& s, const KitGrid& g, const GridPlacement& p,
                   const std::vector<double>& levels, const std::vector<HatchStyle>& styles, Colour colour);

// Linear blend of two colours at fraction t (0..1), each channel rounded.
Colour blend(Colour a, Colour b, double t);

}  // namespace kest::planview
