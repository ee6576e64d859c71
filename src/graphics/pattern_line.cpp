// Driver layer: one visible run of a special line drawn with the pattern of
// its type from the special-line pattern table (fronts, troughs and the other
// patterned lines). A whole number of pattern repeats is fitted to the run
// by stretching the line pieces and gaps; the walk then places the elements:
// line pieces, gaps, circles, half-discs, triangles, arcs, boxes, crosses,
// bars and an arrowhead at the end.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "graphics/driver.h"
#include "graphics/hardware.h"
#include "graphics/state.h"

namespace kest {

namespace {

// Turns the radian results of atan2 into the degree angles that IARC and IARRW are given.
constexpr double kRadian = 57.29578;  // degrees per radian
// A table length at or above this is an absolute device length, used unscaled; a first element
// this long makes the run one single, unstretched repeat.
constexpr int32_t kAbsoluteLength = 1000000;

// Pattern-table rows whose elements take the front colours.
constexpr int kStationaryRow = 25, kWarmRow = 28, kColdRow = 31, kOccludedRow = 34;

// One pattern element with its length in device units after scaling; kind is |code % 100| and q is
// code / 100, so a code of -305 gives kind 5 and q -3.
struct Element {
    double length = 0.0;
    int kind = 0;  // r: what the element draws
    int q = 0;     // count or height; its sign chooses the side of arcs
    int32_t attribute = 0;
};

// Truncates toward zero, unlike roundHalfAway; it is used where a run restarts after a drawn
// symbol.
int32_t truncToInt(double v) { return int32_t(std::trunc(v)); }

}  // namespace

// Points are device pixels; fewer than two draw nothing, and points beyond kLinePointCapacity are
// ignored.
int IPATLN(int n, const int32_t* x, const int32_t* y) {
    if (n < 2) return 0;
    auto& k = graphicsState().kernel;
    n = std::min(n, kLinePointCapacity);

    // rowNumber is 1-based and the first row whose type matches wins; 0 means no row matches and
    // nothing is drawn.
    int rowNumber = 0;
    for (int i = 0; i < kSpecialLinePatterns; ++i)
        if (k.SpecialLinePatternTable[size_t(i)].type == k.SpecialLineType) {
            rowNumber = i + 1;
            break;
        }
    if (rowNumber == 0) return 0;
    const SpecialLinePattern& row = k.SpecialLinePatternTable[size_t(rowNumber - 1)];
    // A row whose first length is zero draws nothing.
    if (row.lengths[0] == 0) return 0;

    // Direction: a negative direction reverses the points of the lower types.
    std::vector<double> px(static_cast<size_t>(n)), py(static_cast<size_t>(n));
    int directionSign = k.SpecialLineDirection;
    // Only types below 900 are reversed; once reversed the points count as positive direction
    // (directionSign becomes 1), so types 900 and above keep the negative sign and put their
    // symbols on the other side instead.
    const bool reverse = k.SpecialLineType < 900 && k.SpecialLineDirection < 0;
    for (int i = 0; i < n; ++i) {
        const int from = reverse ? n - 1 - i : i;
        px[size_t(i)] = x[from];
        py[size_t(i)] = y[from];
    }
    if (reverse) directionSign = 1;
    // A direction of 0 counts as positive; side flips the bulge of the arcs below.
    const int side = directionSign >= 0 ? 1 : -1;
    // The axis signs of the clip window make the angles below follow the window's orientation when
    // an axis is flipped.
    const int sx = k.clip.sx, sy = k.clip.sy;

    // Elements, with their lengths in device units.
    const double unit = double(k.PatternScale) * double(k.SpecialLineSize);
    int count = 0;
    // count is one past the last nonzero length; zero lengths before it stay in the pattern as
    // zero-length elements.
    for (int i = 0; i < kPatternElements; ++i)
        if (row.lengths[size_t(i)] != 0) count = i + 1;
    std::vector<Element> el(static_cast<size_t>(count));
    int stretchable = 0;
    for (int i = 0; i < count; ++i) {
        Element& e = el[size_t(i)];
        const int32_t v = row.lengths[size_t(i)];
        e.length = v >= kAbsoluteLength ? double(v) : double(v) * unit;
        const int32_t code = row.codes[size_t(i)];
        e.kind = std::abs(code % 100);
        e.q = code / 100;
        e.attribute = row.attributes[size_t(i)];
        // Only line pieces (kind 1) and gaps (kind 0) with a nonzero table length take extra
        // length when the pattern is fitted.
        if ((e.kind == 0 || e.kind == 1) && v != 0) ++stretchable;
    }
    auto isStretchable = [&](const Element& e) { return (e.kind == 0 || e.kind == 1) && e.length != 0.0; };

    // total is the length of the whole polyline in device units.
    double total = 0.0;
    for (int i = 0; i + 1 < n; ++i)
        total += std::hypot(px[size_t(i + 1)] - px[size_t(i)], py[size_t(i + 1)] - py[size_t(i)]);
    const int lastKind = el[size_t(count - 1)].kind;
    // Kind 8 ends in an arrowhead, so 12 units are kept back for it: 24 pixels with a unit of 2.
    if (lastKind == 8) total -= 12.0 * unit;

    // Repeats of the pattern that fit, shrinking the stretchable elements a
    // few times when not even one does.
    long repeats = 0;
    double patternLength = 0.0;
    // With an absolute first length any line of positive length is one repeat, and nothing is
    // shrunk or stretched.
    const bool absoluteFirst = row.lengths[0] >= kAbsoluteLength;
    if (absoluteFirst) {
        repeats = total > 0.0 ? 1 : 0;
    } else {
        // The division is cumulative: pass p divides by p again, so after pass 3 the stretchable
        // lengths are a sixth of their start (pass 1 leaves them unchanged); with PatternScale 2
        // there are up to 11 passes.
        for (int p = 1; double(p - 1) <= 5.0 * double(k.PatternScale); ++p) {
            patternLength = 0.0;
            for (Element& e : el) {
                if (isStretchable(e)) e.length /= double(p);
                patternLength += e.length;
            }
            // The whole number of patterns that fit: a total of 105 with a pattern of 20 gives 5.
            repeats = patternLength > 0.0 ? long(std::trunc(total / patternLength)) : 0;
            if (repeats != 0) break;
        }
    }

    // The colours of the front rows; other rows draw in the application
    // layer's major colour (minor colour for elements whose attribute is 1).
    const auto& fronts = graphicsState().frontPatternState.colours;
    // The front colours sit at indices 2, 3 and 4 of the front pattern state.
    const int32_t cold = fronts[2], warm = fronts[3], occluded = fronts[4];
    // Front rows take their front colour for every element; the stationary row alternates warm and
    // cold by attribute.
    auto elementColour = [&](const Element& e) -> int32_t {
        switch (rowNumber) {
            case kColdRow:
                return cold;
            case kWarmRow:
                return warm;
            case kOccludedRow:
                return occluded;
            case kStationaryRow:
                return e.attribute == 1 ? warm : cold;
            default:
                return e.attribute == 1 ? graphicsState().attributes.MinorColour
                                        : graphicsState().attributes.MajorColour;
        }
    };
    // A reference into the shared memory, so the colour last used survives this call and is where
    // the first run's colour comes from.
    int32_t& lastColour = graphicsState().memory.patternColour;
    auto useColour = [&](int32_t c) {
        IGrColourN(c);
        lastColour = c;
    };

    // Too short for one pattern: a plain line through the points in their given order, in the
    // first element's colour.
    if (repeats <= 0) {
        // Shorter than one pattern: a plain line.
        useColour(elementColour(el[0]));
        std::vector<int32_t> ix(x, x + n), iy(y, y + n);
        ILINE(n, ix.data(), iy.data());
        return 0;
    }
    if (!absoluteFirst) {
        if (stretchable > 0) {
            const double extra =
                (total - double(repeats) * patternLength) / (double(stretchable) * double(repeats));
            for (Element& e : el)
                if (isStretchable(e)) e.length += extra;
        } else if (patternLength > 0.0) {
            // Without stretchable elements every element is scaled by the same factor, so that the
            // repeats fill the line exactly.
            const double f = (total / double(repeats)) / patternLength;
            for (Element& e : el) e.length *= f;
        }
    }

    // The walk.
    std::vector<int32_t> runX{x[reverse ? n - 1 : 0]}, runY{y[reverse ? n - 1 : 0]};
    // The line run being gathered and the colour it will be drawn in, starting from the colour
    // last used.
    int32_t runColour = lastColour;
    auto drawRun = [&]() {
        // A run needs at least two points to be drawn.
        if (runX.size() > 1) ILINE(int(runX.size()), runX.data(), runY.data());
    };
    auto restartRun = [&](int32_t ax, int32_t ay) {
        runX.assign(1, ax);
        runY.assign(1, ay);
    };
    // Before a line piece: a run of another colour is drawn in its colour
    // and the line goes on from its last point in the new one.
    auto matchRunColour = [&](int32_t colour) {
        if (colour == runColour) return;
        // The run so far is drawn in its own colour and a new run starts at its last point, so the
        // line stays unbroken across the colour change.
        IGrColourN(runColour);
        drawRun();
        restartRun(runX.back(), runY.back());
        runColour = colour;
        IGrColourN(colour);
    };
    auto line2 = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        const int32_t lx[2] = {x1, x2}, ly[2] = {y1, y2};
        ILINE(2, lx, ly);
    };

    // ax, ay is the walk's position, remaining the length left of element j; startX, startY keep
    // where a non-line element began when it spans vertices.
    double ax = px[0], ay = py[0];
    double remaining = el[0].length;
    int j = 0;
    bool startSet = false;
    double startX = 0.0, startY = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const double bx = px[size_t(i + 1)], by = py[size_t(i + 1)];
        double d = std::hypot(bx - ax, by - ay);
        while (d > 0.0) {
            const Element& e = el[size_t(j)];
            const int32_t colour = elementColour(e);
            useColour(colour);
            // The 0.005 tolerance keeps floating-point error from ending an element a hair before
            // a vertex.
            if (remaining - d >= 0.005) {
                // The element goes on past the vertex.
                if (e.kind == 1) {
                    matchRunColour(colour);
                    // A line piece that passes a vertex takes that vertex, truncated, into the
                    // run.
                    runX.push_back(int32_t(bx));
                    runY.push_back(int32_t(by));
                    startSet = false;
                } else if (!startSet) {
                    startX = ax;
                    startY = ay;
                    startSet = true;
                }
                remaining -= d;
                ax = bx;
                ay = by;
                d = 0.0;
                continue;
            }
            // The element ends on this segment, at C.
            const double cx = ax + (bx - ax) * remaining / d, cy = ay + (by - ay) * remaining / d;
            const double c = std::hypot(cx - ax, cy - ay);
            // The element's start: the saved point when it began on an earlier segment, otherwise
            // the current position.
            const double s0x = startSet ? startX : ax, s0y = startSet ? startY : ay;
            switch (e.kind) {
                case 1:
                    // The line piece ends at C; its run is drawn there.
                    matchRunColour(colour);
                    runX.push_back(graphics::roundHalfAway(cx));
                    runY.push_back(graphics::roundHalfAway(cy));
                    drawRun();
                    break;
                case 2:
                case 3:
                case 4:
                case 5:
                case 6:
                case 13:
                case 14:
                case 15: {
                    const double chord = std::hypot(cx - s0x, cy - s0y);
                    double radius, mx, my, a0, a1;
                    // Kinds 2 and 3 are full circles of diameter equal to the element length,
                    // centred one radius along the chord from the element's start (at the start
                    // itself when the chord is empty).
                    if (e.kind == 2 || e.kind == 3) {
                        radius = e.length / 2.0;
                        const double f = chord > 0.0 ? radius / chord : 0.0;
                        mx = s0x + (cx - s0x) * f;
                        my = s0y + (cy - s0y) * f;
                        a0 = 0.0;
                        a1 = 360.0;
                    } else {
                        // The other arc kinds take the chord as diameter and are centred at its
                        // midpoint.
                        radius = chord / 2.0;
                        mx = (s0x + cx) / 2.0;
                        my = (s0y + cy) / 2.0;
                        const double theta = std::atan2(sy * (cy - my), sx * (cx - mx)) * kRadian;
                        // The sign of q times side chooses the side the arc lies on.
                        const int t = (e.q >= 0 ? 1 : -1) * side;
                        if (e.kind == 15) {
                            // Kind 15 spans 240 degrees: with theta 0 it runs from -120 to 120
                            // when t is positive and from -300 to -60 otherwise.
                            a0 = t > 0 ? theta - 120.0 : theta - 300.0;
                            a1 = t > 0 ? theta + 120.0 : theta - 60.0;
                        } else {
                            // Kind 13 sweeps 90 degrees, kind 14 sweeps 270 starting 45 degrees
                            // back, kinds 4 to 6 sweep 180: kind 4 with theta 0 and t 1 runs from
                            // 0 to 180.
                            const double h = e.kind == 13 ? 90.0 : e.kind == 14 ? 270.0 : 180.0;
                            a0 = e.kind == 14 ? theta - 45.0 * t : theta;
                            a1 = a0 + t * h;
                        }
                    }
                    float ends[4];
                    // |q| goes to IARC; the first flag is set for kinds 3 and 5, the second for
                    // kind 6.
                    IARC(graphics::roundHalfAway(mx), graphics::roundHalfAway(my), float(radius),
                         float(radius), std::abs(e.q), float(a0), float(a1), ends, e.kind == 3 || e.kind == 5,
                         e.kind == 6);
                    // Kinds 5 and 15 also draw the chord from the element's start to C.
                    if (e.kind == 5 || e.kind == 15)
                        line2(graphics::roundHalfAway(s0x), graphics::roundHalfAway(s0y),
                              graphics::roundHalfAway(cx), graphics::roundHalfAway(cy));
                    // After kinds 13 and 14 the run is left as it was; after the other arcs the
                    // next line piece starts at C.
                    if (e.kind != 13 && e.kind != 14) restartRun(truncToInt(cx), truncToInt(cy));
                    break;
                }
                case 9:
                case 10:
                case 11:
                case 12:
                case 16:
                case 17: {
                    // The corners stand |q| units off the chord on both sides: q of 3 with a unit
                    // of 2 puts them 6 pixels away.
                    const double height = std::abs(e.q) * unit;
                    // phi carries the axis signs, and corner multiplies them back in, so the
                    // offsets come out in device pixels.
                    const double phi = std::atan2(sy * (cy - s0y), sx * (cx - s0x));
                    const double up = phi + std::numbers::pi / 2.0, down = phi - std::numbers::pi / 2.0;
                    auto corner = [&](double bx0, double by0, double a, int32_t& ox, int32_t& oy) {
                        ox = graphics::roundHalfAway(bx0 + height * sx * std::cos(a));
                        oy = graphics::roundHalfAway(by0 + height * sy * std::sin(a));
                    };
                    int32_t b1x, b1y, b2x, b2y, b3x, b3y, b4x, b4y;
                    corner(s0x, s0y, up, b1x, b1y);
                    corner(s0x, s0y, down, b2x, b2y);
                    corner(cx, cy, down, b3x, b3y);
                    corner(cx, cy, up, b4x, b4y);
                    // The box outline is closed by repeating b1.
                    const int32_t boxX[5] = {b1x, b2x, b3x, b4x, b1x}, boxY[5] = {b1y, b2y, b3y, b4y, b1y};
                    switch (e.kind) {
                        case 9:
                            // Kind 9 draws the two diagonals of the box, a cross.
                            line2(b1x, b1y, b3x, b3y);
                            line2(b2x, b2y, b4x, b4y);
                            break;
                        case 10:
                            ILINE(5, boxX, boxY);
                            break;
                        case 11:
                            // Kind 11 is the box filled, then outlined.
                            IFILL(4, boxX, boxY);
                            ILINE(5, boxX, boxY);
                            break;
                        case 12: {
                            std::vector<int32_t> tx, ty;
                            // Kind 12 is a line from the element's start through the current
                            // position to C, then to the corner at C on the down side (b3) for
                            // positive direction or the up side (b4) otherwise.
                            if (startSet) {
                                tx.push_back(graphics::roundHalfAway(startX));
                                ty.push_back(graphics::roundHalfAway(startY));
                            }
                            tx.push_back(graphics::roundHalfAway(ax));
                            ty.push_back(graphics::roundHalfAway(ay));
                            tx.push_back(graphics::roundHalfAway(cx));
                            ty.push_back(graphics::roundHalfAway(cy));
                            tx.push_back(directionSign > 0 ? b3x : b4x);
                            ty.push_back(directionSign > 0 ? b3y : b4y);
                            ILINE(int(tx.size()), tx.data(), ty.data());
                            break;
                        }
                        case 16:
                            // Kind 16 draws the two long sides of the box; kind 17 adds the
                            // diagonal b2 to b4.
                            line2(b1x, b1y, b4x, b4y);
                            line2(b2x, b2y, b3x, b3y);
                            break;
                        default:
                            line2(b1x, b1y, b4x, b4y);
                            line2(b2x, b2y, b3x, b3y);
                            line2(b2x, b2y, b4x, b4y);
                            break;
                    }
                    // The next line piece starts at C.
                    restartRun(truncToInt(cx), truncToInt(cy));
                    break;
                }
                default:  // gaps
                    // Gaps, and any kind not handled above, draw nothing and only move the run's
                    // start to C.
                    restartRun(graphics::roundHalfAway(cx), graphics::roundHalfAway(cy));
                    break;
            }
            ax = cx;
            ay = cy;
            startSet = false;
            // After the last element the pattern starts again at the first.
            j = (j + 1) % count;
            // What is left of the segment after the element: nothing when the
            // element ended on the vertex (within the walk's tolerance, so
            // that rounding leaves no sliver of a next element there).
            d = (remaining == d || d - c < 0.005) ? 0.0 : d - c;
            // The next element starts with its full length.
            remaining = el[size_t(j)].length;
        }
    }
    // The last run is drawn in its own colour, then the colour goes back to lastColour so the
    // device matches the shared memory.
    if (runX.size() > 1) {
        IGrColourN(runColour);
        drawRun();
        IGrColourN(lastColour);
    }

    // An arrowhead at the end of the line.
    if (lastKind == 7 || lastKind == 8) {
        // A direction of 0 counts as positive here as for the side.
        const int tip = directionSign >= 0 ? n - 1 : 0;
        // The arrow points along the last segment, from the point before the tip to the tip; a
        // zero-length last segment gets no head.
        const int before = directionSign >= 0 ? n - 2 : 1;
        const double dx = px[size_t(tip)] - px[size_t(before)], dy = py[size_t(tip)] - py[size_t(before)];
        if (dx != 0.0 || dy != 0.0) {
            // The first style word is 1 for kind 7 and 2 for kind 8.
            const int32_t style[3] = {lastKind == 7 ? 1 : 2, 0, 0};
            const float direction = float(std::atan2(sy * dy, sx * dx) * kRadian);
            // Drawn with speed 0 and a head of SpecialLineSize × ArrowHeadUnit × 1.5, which is
            // 37.5 with the values HINIT sets.
            IARRW(int32_t(px[size_t(tip)]), int32_t(py[size_t(tip)]), 0.0f, direction, style, 1.0f,
                  k.SpecialLineSize * k.ArrowHeadUnit * 1.5f);
        }
    }
    return 0;
}

}  // namespace kest
