// Driver layer: clipping, polylines, dashes, emulated widths, polygon fills,
// the kinked arrow line and special-line runs, in integer device pixels.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/driver.h"
#include "graphics/hardware.h"
#include "graphics/state.h"
#include "graphics/text_boxes.h"

namespace kest {

namespace {

// Where a point lies against the clip window. right is tested only when not
// left, above only when not below.
struct Outcode {
    bool left = false, right = false, below = false, above = false;
    bool any() const { return left || right || below || above; }
};

// A negative sx or sy flips the comparison for that axis, so with sx negative a point with x
// greater than xmin counts as left. Coordinates are widened to 64 bits first, so the differences
// cannot overflow.
Outcode outcode(int64_t x, int64_t y, const DeviceClipWindow& w) {
    Outcode o;
    o.left = (x - w.xmin) * w.sx < 0;
    if (!o.left) o.right = (x - w.xmax) * w.sx > 0;
    o.below = (y - w.ymin) * w.sy < 0;
    if (!o.below) o.above = (y - w.ymax) * w.sy > 0;
    return o;
}

const DeviceClipWindow& clipWindow() { return graphicsState().kernel.clip; }

// The comparisons are strict, so a point lying on a window edge counts as inside.
bool inside(int32_t x, int32_t y) { return !outcode(x, y, clipWindow()).any(); }

// A point run collected for drawing.
struct Run {
    std::vector<int32_t> x, y;
    void clear() {
        x.clear();
        y.clear();
    }
    void add(int32_t px, int32_t py) {
        x.push_back(px);
        y.push_back(py);
    }
    int size() const { return int(x.size()); }
};

// Draws one clipped piece: a two-point stroke through the hardware layer.
void drawStroke(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Clipping happens first, so an offset stroke from IDRAW's width emulation that falls outside
    // the window is dropped whole.
    int32_t a, b, c, d;
    bool visible = false;
    ICLIP(x1, y1, x2, y2, a, b, c, d, visible);
    if (!visible) return;
    float ux[2], uy[2];
    KitPixelsToUnits(a, b, ux[0], uy[0]);
    KitPixelsToUnits(c, d, ux[1], uy[1]);
    HLINE(1, ux, uy, 0);
    HLINE(2, ux, uy, 1);
}

// A zero-length stroke, so a single pixel still goes through clipping and is dropped when it lies
// outside.
void drawPixel(int32_t x, int32_t y) { drawStroke(x, y, x, y); }

// Walks a polyline against the clip window and hands each visible run to
// the sink: the run logic shared by plain and special lines.
template <typename Sink>
void clippedRuns(int n, const int32_t* x, const int32_t* y, Run& run, Sink sink) {
    // run holds the current visible stretch, and prevOutside says whether the previous point lay
    // outside. Example: points A (in), B (out), C (out), D (in) send A plus the exit point on A-B,
    // then any visible middle piece of B-C as a two-point run, then a run of the entry point on
    // C-D followed by D.
    run.clear();
    bool prevOutside = false;
    for (int i = 0; i < n; ++i) {
        if (inside(x[i], y[i])) {
            if (!prevOutside) {
                run.add(x[i], y[i]);
            } else {
                int32_t a, b, c, d;
                bool visible = false;
                // The previous point is outside and this one is inside, so the clipped segment
                // always has a visible part, and its first end is where it enters the window.
                ICLIP(x[i - 1], y[i - 1], x[i], y[i], a, b, c, d, visible);
                run.clear();
                run.add(a, b);
                run.add(x[i], y[i]);
                prevOutside = false;
            }
        } else if (i == 0) {
            // A first point outside the window has nothing to add yet.
            prevOutside = true;
        } else if (prevOutside) {
            int32_t a, b, c, d;
            bool visible = false;
            ICLIP(x[i - 1], y[i - 1], x[i], y[i], a, b, c, d, visible);
            if (visible) {
                const int32_t px[2] = {a, c}, py[2] = {b, d};
                sink(2, px, py);
            }
            run.clear();
        } else {
            int32_t a, b, c, d;
            bool visible = false;
            ICLIP(x[i - 1], y[i - 1], x[i], y[i], a, b, c, d, visible);
            // The clipped second end is where the segment leaves the window; it closes the run
            // before the run is sent.
            run.add(c, d);
            sink(run.size(), run.x.data(), run.y.data());
            run.clear();
            prevOutside = true;
        }
    }
    // A run is still open only when the polyline ends inside the window.
    if (run.size() > 0) sink(run.size(), run.x.data(), run.y.data());
}

bool samePoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return x1 == x2 && y1 == y2; }

// True when the point lies inside the polygon (even-odd rule).
bool pointInPolygon(double px, double py, int n, const int32_t* x, const int32_t* y) {
    // Casts a ray toward +x from the point and toggles on each edge it crosses. The half-open test
    // counts a vertex on the ray once and skips horizontal edges, so the division never sees yj
    // equal to yi.
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double xi = x[i], yi = y[i], xj = x[j], yj = y[j];
        if ((yi > py) != (yj > py)) {
            const double cross = xi + (py - yi) * (xj - xi) / (yj - yi);
            if (px < cross) in = !in;
        }
    }
    return in;
}

}  // namespace

// std::round takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
int32_t graphics::roundHalfAway(double v) { return int32_t(std::round(v)); }

int ICLIP(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& cx1, int32_t& cy1, int32_t& cx2,
          int32_t& cy2, bool& visible) {
    // The outputs start as the input ends. Each pass does one of three things: it rejects the
    // segment when both ends lie beyond the same edge, accepts it when both are inside, or moves
    // one outside end onto the edge it crosses.
    const DeviceClipWindow& w = clipWindow();
    cx1 = x1;
    cy1 = y1;
    cx2 = x2;
    cy2 = y2;
    visible = true;
    // Every pass puts one coordinate on a window edge; a few passes always
    // suffice, the bound only guards against a segment that never settles.
    for (int pass = 0; pass < 16; ++pass) {
        const Outcode o1 = outcode(cx1, cy1, w), o2 = outcode(cx2, cy2, w);
        if ((o1.left && o2.left) || (o1.right && o2.right) || (o1.below && o2.below) ||
            (o1.above && o2.above)) {
            visible = false;
            return 0;
        }
        if (!o1.any() && !o2.any()) return 0;
        // The first end is moved whenever it lies outside; the second end is moved only once the
        // first is inside.
        const bool moveFirst = o1.any();
        const Outcode o = moveFirst ? o1 : o2;
        float nx, ny;
        // Left and right are tried before below and above, so an end beyond a corner is first
        // brought onto a vertical edge.
        if (o.left || o.right) {
            const int64_t edge = o.left ? w.xmin : w.xmax;
            const int64_t dx = int64_t(cx2) - cx1;
            // Equal x puts both ends on the same side, left or right, which was rejected above;
            // this break only guards the division. The same holds for dy below.
            if (dx == 0) break;
            // The product of two coordinate differences can pass 64 bits, so __int128 keeps it
            // exact until the division. Example: xmin 0 and the segment (-10, 0)-(10, 20) give a
            // product of 10 * 20 = 200 and dx 20, so the first end moves to (0, 10).
            const __int128 product = __int128(edge - cx1) * __int128(int64_t(cy2) - cy1);
            nx = float(edge);
            ny = float(double(cy1) + double(product) / double(dx));
        } else {
            const int64_t edge = o.below ? w.ymin : w.ymax;
            const int64_t dy = int64_t(cy2) - cy1;
            if (dy == 0) break;
            const __int128 product = __int128(edge - cy1) * __int128(int64_t(cx2) - cx1);
            ny = float(edge);
            nx = float(double(cx1) + double(product) / double(dy));
        }
        if (moveFirst) {
            cx1 = graphics::roundHalfAway(nx);
            cy1 = graphics::roundHalfAway(ny);
        } else {
            cx2 = graphics::roundHalfAway(nx);
            cy2 = graphics::roundHalfAway(ny);
        }
    }
    // Running out of passes, or leaving through a zero-divisor break, counts as not visible.
    visible = false;
    return 0;
}

int ILINE(int n, const int32_t* x, const int32_t* y) {
    if (n <= 1) return 0;
    // Each point goes to graphics::widenTextBox before clipping, so points outside the window are
    // included too.
    for (int i = 0; i < n; ++i) graphics::widenTextBox(x[i], y[i]);
    Run run;
    // Leaves room for n points plus one clipped end, so the run does not reallocate.
    run.x.reserve(size_t(n) + 1);
    run.y.reserve(size_t(n) + 1);
    // Each visible run goes through IDASH, so the dash pattern is laid along the clipped
    // coordinates.
    clippedRuns(n, x, y, run, [](int m, const int32_t* px, const int32_t* py) { IDASH(m, px, py); });
    return 0;
}

int IDASH(int n, const int32_t* x, const int32_t* y) {
    if (n <= 1) return 0;
    const auto& k = graphicsState().kernel;
    // A pattern without any length (never decoded, or scaled to nothing)
    // would never advance: such a line is drawn solid.
    bool hasLength = k.DashScale > 0.0f && k.DashCount >= 1 && k.DashCount <= 8;
    if (hasLength) {
        hasLength = false;
        for (int i = 0; i < k.DashCount; ++i)
            if (k.DashLengths[size_t(i)] != 0.0f) hasLength = true;
    }
    // Line type 1 and line-type mode 2 are drawn solid, like a pattern without length.
    if (k.DevLineType == 1 || k.DevLineTypeMode == 2 || !hasLength) return IDRAW(n, x, y);

    // Element lengths are multiplied by DashScale; a negative length marks a dot.
    const double scale = k.DashScale;
    auto length = [&](int element) { return double(k.DashLengths[size_t(element - 1)]); };
    // The walk resumes from the stored pattern position: the length left in the current element,
    // its 1-based index (1 when out of range), and the pen and dot flags.
    double remaining = double(k.DashRemaining) * scale;
    int element = (k.DashIndex >= 1 && k.DashIndex <= k.DashCount) ? k.DashIndex : 1;
    bool pen = k.DashPenDown, dot = k.DashDot;

    Run run;
    // A run starts at the first point only when the stored pen is down or a dot is pending.
    if (dot || pen) run.add(x[0], y[0]);
    for (int i = 0; i + 1 < n; ++i) {
        double ax = x[i], ay = y[i];
        const double bx = x[i + 1], by = y[i + 1];
        double d = std::hypot(bx - ax, by - ay);
        while (d > 0.0) {
            // The element outlasts this segment, so its remaining length shrinks by d and the walk
            // moves on to the next segment, adding the end point while the pen is down.
            if (remaining > d) {
                if (pen) run.add(x[i + 1], y[i + 1]);
                remaining -= d;
                ax = bx;
                ay = by;
                d = 0.0;
                continue;
            }
            // The element ends on this segment.
            const double cx = ax + (bx - ax) * remaining / d, cy = ay + (by - ay) * remaining / d;
            const double c = std::hypot(cx - ax, cy - ay);
            const int32_t rcx = graphics::roundHalfAway(cx), rcy = graphics::roundHalfAway(cy);
            // A dot element starts with half its length walked with the pen up. The dot is drawn
            // here as a zero-length stroke, and then the other half is walked before the element
            // advances.
            if (dot) {
                const int32_t px[2] = {rcx, rcx}, py[2] = {rcy, rcy};
                IDRAW(2, px, py);
                // An element that ends exactly at the segment end leaves nothing of the segment;
                // otherwise d shrinks by the distance walked.
                d = remaining == d ? 0.0 : d - c;
                pen = dot = false;
                remaining = std::fabs(length(element)) * scale / 2.0;
                ax = cx;
                ay = cy;
                continue;
            }
            // With the pen down a dash ends here and is drawn; with the pen up a gap ends here and
            // the run restarts at its end point.
            if (pen) {
                run.add(rcx, rcy);
                IDRAW(run.size(), run.x.data(), run.y.data());
                run.clear();
            } else {
                run.clear();
                run.add(rcx, rcy);
            }
            // Elements alternate the pen. After the last element the pattern wraps to element 1
            // with the pen down.
            ++element;
            pen = !pen;
            if (element > k.DashCount) {
                element = 1;
                pen = true;
            }
            d = remaining == d ? 0.0 : d - c;
            remaining = scale * length(element);
            if (remaining < 0.0) {
                pen = false;
                dot = true;
                remaining = -remaining / 2.0;
            }
            // A dash that starts here starts at the element's end point.
            if (pen && run.size() == 0) run.add(rcx, rcy);
            ax = cx;
            ay = cy;
        }
    }
    // Draws a dash still open at the end of the polyline; a lone point is not drawn.
    if (run.size() > 1) IDRAW(run.size(), run.x.data(), run.y.data());
    return 0;
}

int IDRAW(int n, const int32_t* x, const int32_t* y) {
    if (n < 2) return 0;
    // Thin the points: no repeats (but a dot keeps two equal points), no
    // points strictly inside a horizontal or vertical stretch.
    std::vector<int32_t> tx{x[0]}, ty{y[0]};
    bool allEqual = true;
    for (int i = 1; i < n; ++i)
        if (!samePoint(x[i], y[i], x[0], y[0])) allEqual = false;
    if (allEqual) {
        tx.push_back(x[0]);
        ty.push_back(y[0]);
    } else {
        for (int i = 1; i + 1 < n; ++i) {
            const int32_t lx = tx.back(), ly = ty.back();
            if (samePoint(x[i], y[i], lx, ly)) continue;
            const int32_t nx = x[i + 1], ny = y[i + 1];
            // A middle point is dropped when it lies strictly between the last kept point and the
            // next input point on one row or one column. Example: (0,0), (5,0), (9,0) keeps only
            // (0,0) and (9,0).
            const bool horizontal =
                ly == y[i] && y[i] == ny && ((lx < x[i] && x[i] < nx) || (lx > x[i] && x[i] > nx));
            const bool vertical =
                lx == x[i] && x[i] == nx && ((ly < y[i] && y[i] < ny) || (ly > y[i] && y[i] > ny));
            if (horizontal || vertical) continue;
            tx.push_back(x[i]);
            ty.push_back(y[i]);
        }
        // The last point is kept unless it repeats the last kept point.
        if (!samePoint(x[n - 1], y[n - 1], tx.back(), ty.back())) {
            tx.push_back(x[n - 1]);
            ty.push_back(y[n - 1]);
        }
    }
    const int m = int(tx.size());

    std::vector<float> ux(static_cast<size_t>(m)), uy(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) KitPixelsToUnits(tx[size_t(i)], ty[size_t(i)], ux[size_t(i)], uy[size_t(i)]);
    HLINE(1, ux.data(), uy.data(), 0);
    HLINE(m, ux.data(), uy.data(), 1);

    const auto& k = graphicsState().kernel;
    const int w = k.DevLineWidth;
    // Widths are emulated only in width mode 1 and for widths above 1. The thinned line is drawn
    // once, and the extra pixels are then added around it.
    if (k.DevLineWidthMode != 1 || w <= 1) return 0;
    // The extra width splits into h pixels on one side and h2 on the other. w 4 gives 2 and 1, and
    // w 5 gives 2 and 2, so the centre line plus the copies covers w pixels.
    const int h = w / 2;
    const int h2 = (w % 2 == 1) ? h : h - 1;
    const double r = w * 0.5;
    // Half-width of a disc of radius w / 2 at a row offset, rounded. Example: w 5 at row 2 gives
    // sqrt(6.25 - 4) = 1.5, which rounds to 2.
    auto halfRow = [&](int row) {
        return graphics::roundHalfAway(std::sqrt(std::max(0.0, r * r - double(row) * row)));
    };
    for (int s = 0; s + 1 < m; ++s) {
        const int32_t x1 = tx[size_t(s)], y1 = ty[size_t(s)], x2 = tx[size_t(s + 1)], y2 = ty[size_t(s + 1)];
        if (samePoint(x1, y1, x2, y2)) {
            // A dot: a disc of w rows.
            for (int row = -h2; row <= h; ++row) {
                const int32_t e = halfRow(row);
                for (int32_t px = x1 - e; px <= x1 + e; ++px) drawPixel(px, y1 - row);
            }
            continue;
        }
        // Steep segments are thickened by copies shifted in x and shallow ones by copies shifted
        // in y, so each copy moves across the line rather than along it.
        if (std::abs(x2 - x1) <= std::abs(y2 - y1)) {
            for (int j = 1; j <= h; ++j) drawStroke(x1 + j, y1, x2 + j, y2);
            for (int j = 1; j <= h2; ++j) drawStroke(x1 - j, y1, x2 - j, y2);
        } else {
            for (int j = 1; j <= h; ++j) drawStroke(x1, y1 - j, x2, y2 - j);
            for (int j = 1; j <= h2; ++j) drawStroke(x1, y1 + j, x2, y2 + j);
        }
        // Lines wider than 2 get disc rows about both end points, which round the ends and fill
        // the notches the shifted copies leave at joins.
        if (w > 2) {
            const int32_t ends[2][2] = {{x1, y1}, {x2, y2}};
            for (const auto& p : ends)
                for (int row = 1 - h2; row <= h - 1; ++row) {
                    const int32_t e = halfRow(row);
                    for (int32_t px = p[0] - e + 2; px <= p[0] + e - 1; ++px) drawPixel(px, p[1] - row);
                }
        }
    }
    return 0;
}

int IFILL(int n, const int32_t* x, const int32_t* y) {
    if (n <= 2) return 0;
    // As in ILINE, every vertex widens the text box before clipping.
    for (int i = 0; i < n; ++i) graphics::widenTextBox(x[i], y[i]);
    const DeviceClipWindow& w = clipWindow();
    std::vector<int32_t> ox, oy;
    ox.reserve(2 * size_t(n + 1));
    oy.reserve(2 * size_t(n + 1));
    auto add = [&](int32_t px, int32_t py) {
        ox.push_back(px);
        oy.push_back(py);
    };
    bool prevOutside = false, visibleProduced = false;
    // When the first or last vertex lies outside, the walk revisits vertex 0 once more, so the
    // closing edge back to the first vertex is clipped as well.
    const bool closeAgain = !inside(x[0], y[0]) || !inside(x[n - 1], y[n - 1]);
    const int steps = closeAgain ? n + 1 : n;
    for (int step = 0; step < steps; ++step) {
        // p is the previous vertex, wrapping so that step 0 and step n both use the last vertex.
        const int i = step % n, p = (i + n - 1) % n;
        const bool cIn = inside(x[i], y[i]);
        int32_t a, b, c, d;
        bool visible = false;
        if (cIn && !prevOutside) {
            add(x[i], y[i]);
            visibleProduced = true;
        } else if (cIn) {
            ICLIP(x[p], y[p], x[i], y[i], a, b, c, d, visible);
            add(a, b);
            add(x[i], y[i]);
            prevOutside = false;
            visibleProduced = true;
        } else if (step == 0) {
            prevOutside = true;
        } else if (!prevOutside) {
            // Leaving the window keeps the exit point.
            ICLIP(x[p], y[p], x[i], y[i], a, b, c, d, visible);
            add(c, d);
            prevOutside = true;
        } else {
            // Both ends lie outside. A visible middle piece adds both clipped ends; otherwise a
            // window corner may be added.
            ICLIP(x[p], y[p], x[i], y[i], a, b, c, d, visible);
            if (visible) {
                add(a, b);
                add(c, d);
                visibleProduced = true;
                continue;
            }
            // The edge passes outside the window: keep the corner it goes round.
            const Outcode oc = outcode(x[i], y[i], w), op = outcode(x[p], y[p], w);
            // Corner cases come first: the current vertex beyond a corner and the previous one
            // beyond exactly one of that corner's edges. After those, previous and current
            // vertices beyond adjacent edges pick the corner between them; for example, previous
            // below and current left give (xmin, ymin).
            if (oc.left && oc.below && (op.left != op.below))
                add(w.xmin, w.ymin);
            else if (oc.left && oc.above && (op.left != op.above))
                add(w.xmin, w.ymax);
            else if (oc.right && oc.below && (op.right != op.below))
                add(w.xmax, w.ymin);
            else if (oc.right && oc.above && (op.right != op.above))
                add(w.xmax, w.ymax);
            else if (op.below && oc.left)
                add(w.xmin, w.ymin);
            else if (op.above && oc.left)
                add(w.xmin, w.ymax);
            else if (op.below && oc.right)
                add(w.xmax, w.ymin);
            else if (op.above && oc.right)
                add(w.xmax, w.ymax);
            else if (op.left && oc.below)
                add(w.xmin, w.ymin);
            else if (op.right && oc.below)
                add(w.xmax, w.ymin);
            else if (op.left && oc.above)
                add(w.xmin, w.ymax);
            else if (op.right && oc.above)
                add(w.xmax, w.ymax);
        }
    }
    // Corners alone do not set visibleProduced, so an outline made only of corners falls through
    // to the centre test.
    if (visibleProduced && !ox.empty()) {
        HFILL(int(ox.size()), ox.data(), oy.data());
        return 0;
    }
    // No edge reaches into the window: the window lies wholly inside the
    // polygon or wholly outside it. Inside, the whole window is filled.
    if (pointInPolygon(0.5 * (double(w.xmin) + w.xmax), 0.5 * (double(w.ymin) + w.ymax), n, x, y)) {
        const int32_t wx[4] = {w.xmin, w.xmax, w.xmax, w.xmin}, wy[4] = {w.ymin, w.ymin, w.ymax, w.ymax};
        HFILL(4, wx, wy);
    }
    return 0;
}

int IKINK(int n, const int32_t* x, const int32_t* y) {
    if (n < 2) return 0;
    auto& k = graphicsState().kernel;
    const int32_t x1 = x[0], y1 = y[0], xn = x[n - 1], yn = y[n - 1];
    // Coincident ends give no direction, so nothing is drawn.
    if (x1 == xn && y1 == yn) return 0;
    const double len = std::hypot(double(xn - x1), double(yn - y1));
    double theta = std::atan2(double(yn - y1), double(xn - x1));
    // s is the head and kink size in pixels.
    const double s = double(k.SpecialLineSize) * double(k.ArrowHeadUnit);

    int32_t sx[4], sy[4];
    int shaft = 0;
    sx[shaft] = x1;
    sy[shaft++] = y1;
    // A shaft of 25 pixels or more gets a zigzag: two points either side of a point a fraction f
    // along it. f comes from SpecialLineStroke as a percentage, and 0.5 is used outside 25 to 75.
    // Example: stroke 60 on a 100-pixel line along +x puts the kink 60 pixels on, offset by s *
    // cos 45 degrees, down-right and then up-left.
    if (len >= 25.0) {
        double f = k.SpecialLineStroke * 0.01;
        if (f < 0.25 || f > 0.75) f = 0.5;
        const int32_t kx = x1 + graphics::roundHalfAway(f * len * std::cos(theta));
        const int32_t ky = y1 + graphics::roundHalfAway(f * len * std::sin(theta));
        const double q = theta - std::numbers::pi / 4.0;
        const int32_t dx = graphics::roundHalfAway(s * std::cos(q)),
                      dy = graphics::roundHalfAway(s * std::sin(q));
        sx[shaft] = kx + dx;
        sy[shaft++] = ky + dy;
        sx[shaft] = kx - dx;
        sy[shaft++] = ky - dy;
        // The last stretch and the head aim from the second kink point to the end, not along the
        // first direction.
        theta = std::atan2(double(yn - (ky - dy)), double(xn - (kx - dx)));
    }
    int32_t ex = xn, ey = yn;
    if (k.SpecialLineType != 24) {
        // Except for type 24, the shaft stops 0.707 s short along the head direction, which is
        // where the head's base crosses the shaft. The result is clamped at pixel 0.
        ex = std::max(0, xn - graphics::roundHalfAway(0.70710677 * s * std::cos(theta)));
        ey = std::max(0, yn - graphics::roundHalfAway(0.70710677 * s * std::sin(theta)));
    }
    sx[shaft] = ex;
    sy[shaft++] = ey;

    // 135 degrees in radians: each side of the head runs s pixels back from the tip at plus and
    // minus 135 degrees from the direction.
    const double back = 2.3561945;
    const int32_t hx[3] = {xn + graphics::roundHalfAway(s * std::cos(theta - back)), xn,
                           xn + graphics::roundHalfAway(s * std::cos(theta + back))};
    const int32_t hy[3] = {yn + graphics::roundHalfAway(s * std::sin(theta - back)), yn,
                           yn + graphics::roundHalfAway(s * std::sin(theta + back))};

    // The shaft has two points, or four with the kink; type 25 fills the head, and other types
    // draw it as a line.
    ILINE(shaft, sx, sy);
    if (k.SpecialLineType == 25) {
        // The filled head uses plain solid fill attributes for the moment.
        const float saveSize = k.FillSize;
        const int32_t saveType = k.FillType;
        k.FillSize = 1.0f;
        k.FillType = 1;
        IFILL(3, hx, hy);
        k.FillSize = saveSize;
        k.FillType = saveType;
    } else {
        ILINE(3, hx, hy);
    }
    return 0;
}

int ISPLN(int n, const int32_t* x, const int32_t* y) {
    if (n <= 1) return 0;
    // Runs are held in lists of the line buffers' size; points beyond it are
    // not taken.
    n = std::min(n, kLinePointCapacity);
    Run run;
    run.x.reserve(size_t(kLinePointCapacity));
    run.y.reserve(size_t(kLinePointCapacity));
    // Unlike ILINE, the runs go to IPATLN, and the points do not widen the text box.
    clippedRuns(n, x, y, run, [](int m, const int32_t* px, const int32_t* py) { IPATLN(m, px, py); });
    return 0;
}

}  // namespace kest
