// The system's own contour tracer, CTOUR: chooses the contour interval and
// levels of a grid, traces every level through the grid cells, smooths each
// line and draws it through the pen layer with its level label set into the
// line.
//
// The level choice and the cell walk are also reachable on their own
// (planTracerLevels, traceContourLevel) so that each can be checked alone.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "planview/state.h"

namespace kest {

// Draws the contours of the nx x ny grid (first index fastest; values of
// 9.8E29 and above are missing). ci is the requested interval, 0 for an
// automatic one; it is read and may be rewritten. Leaves the grid statistics
// and the interval used in ContourControlBlock, switches the single-level
// override off and sets LabelDigitsCode to 0.
void CTOUR(const float* grid, int nx, int ny, float& ci);

// One level to draw: its value, the label value shown in the line and the
// label's extra width in plot units.
struct TracerLevel {
    double level = 0.0;
    double label = 0.0;
    double extraWidth = 0.0;
};

// What the level choice hands to the tracing.
struct TracerPlan {
    bool draw = false;       // false: nothing is drawn (message given where due)
    double labelSize = 0.0;  // S in plot units; 0 = no labels
    int smoothing = 2;       // K: the moving-average window is 2K + 1 sub-steps
    double tolerance = 0.0;  // E: value differences up to E count as none
    int missingCount = 0;    // missing points of the grid
    std::vector<TracerLevel> levels;
};

namespace planview {
// The level choice of CTOUR (everything but its first log line): statistics,
// interval, first and last level, the level-count checks with their
// messages, and the levels with their labels in drawing order.
TracerPlan planTracerLevels(const float* grid, int nx, int ny, float& ci);
}  // namespace planview

// The interval and the first and last levels of a grid, as the tracer and
// the kit contouring both choose them.
struct LevelSpacing {
    double decade = 1.0;      // p: the power of ten of the interval
    double multiplier = 0.0;  // k: 1, 2, 4 or 5 for an automatic interval
    double interval = 0.0;    // k x p
    double firstKey = 0.0;    // j: the first level is j x p
    double first = 0.0;       // the smallest multiple of p x k above the minimum
    double top = 0.0;         // the interval times trunc(maximum / interval)
    double requested = 0.0;   // the caller's interval after the default for large ranges
};

namespace planview {
// From the grid's minimum and maximum and the requested interval ci (0 or
// negative: automatic; set to 0 when it gives too many levels): a default interval for ranges above 5000, the
// decade, the multiplier, the first level above the minimum and the top multiple. A positive interval that
// gives more than maxLevels levels is refused: the log and message line 0 say " CONTOUR: PLOT NOT DONE DUE TO
// SPEC ERROR" and the answer is false. Writes TracerInterval.
bool chooseLevelSpacing(double gmin, double gmax, float& ci, int maxLevels, LevelSpacing& spacing);

// Says " CONTOUR: PLOT NOT DONE DUE TO SPEC ERROR" in the log and on message
// line 0 (with a short pause in plan view), followed by why when given.
void contourSpecError(const std::string& why = {});

// Why a plot is refused for its number of levels, short enough for a message
// row: "57 LINES 20 APART, LIMIT 50" (without the interval when it was
// chosen automatically, interval 0).
std::string tooManyLevels(double lines, int maxLevels, double interval);

// The box of a contour label whose line gap is centred at (cx, cy), in plot
// units: the digits of value (and its sign, by signMode, as the digit
// plotter draws them) from W left of the centre and 0.5 S below it, with
// room for the pen's width.
LabelBox contourLabelBox(double cx, double cy, double value, double S, double W, int signMode);
}  // namespace planview

// How a traced line was started.
enum class LineOrigin { Border, Hole, Interior };

// One traced line in grid coordinates (1-based fractional column and row)
// before smoothing.
struct TracedLine {
    LineOrigin origin = LineOrigin::Border;
    std::vector<float> x, y;
};

// Traces one level through the grid and hands every line found to the sink,
// in the order found. missingCount is the grid's number of missing points.
using TracedLineSink = std::function<void(TracedLine&)>;
namespace planview {
void traceContourLevel(const float* grid, int nx, int ny, double level, double tolerance, int missingCount,
                       const TracedLineSink& sink);
}  // namespace planview

// Where the in-line labels of a line of n points go: the label sits at the
// midpoint of points first - 1 and first (1-based); a second label at the
// midpoint of points second - 1 and second, or second = 0 when the line has
// none. gridPoints is nx x ny of the grid.
struct LabelPlaces {
    int first = 0;
    int second = 0;
};
namespace planview {
LabelPlaces labelPlaces(int n, long long gridPoints);
}  // namespace planview

}  // namespace kest
