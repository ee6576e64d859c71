// Device layer: smooth curves through the points of a line before it is
// drawn, an interpolating cubic spline with chord-length parameters and a
// Catmull-Rom parametric curve. Coordinates are real pixels.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/device.h"
#include "graphics/state.h"

namespace kest {

namespace {

constexpr int kSplinePoints = 10000;  // longest smoothed line

// The tridiagonal system of the spline's tangents: diagonals a (below), b,
// c (above), one right-hand side per coordinate.
struct SplineSystem {
    // Each vector holds one entry per kept point; a[0] and the last row's c stay 0, so the matrix
    // is tridiagonal.
    std::vector<double> a, b, c, rx, ry;
};

// Builds the system for end condition 1 (the only one used): free ends.
// Also gives the chord lengths and the points to insert per segment.
void DMATRX(int n, const std::vector<double>& x, const std::vector<double>& y, double density, double spacing,
            SplineSystem& s, std::vector<double>& h, std::vector<int>& inserted, int& nOut) {
    h.assign(size_t(n), 0.0);
    inserted.assign(size_t(n), 0);
    nOut = n;
    // Chord lengths h and the inserted-point counts: a 60-pixel chord at density 1 and spacing 30
    // gets round(2) = 2 points. nOut ends as n plus every segment's count, which is exactly the
    // number DESPLN writes.
    for (int i = 0; i + 1 < n; ++i) {
        h[size_t(i)] = std::hypot(x[size_t(i + 1)] - x[size_t(i)], y[size_t(i + 1)] - y[size_t(i)]);
        inserted[size_t(i)] = int(std::lround(h[size_t(i)] * density / spacing));
        nOut += inserted[size_t(i)];
    }
    s.a.assign(size_t(n), 0.0);
    s.b.assign(size_t(n), 0.0);
    s.c.assign(size_t(n), 0.0);
    s.rx.assign(size_t(n), 0.0);
    s.ry.assign(size_t(n), 0.0);
    // First row, free start: t[0] + t[1]/2 equals 1.5 times the first chord's slope.
    s.b[0] = 1.0;
    s.c[0] = 0.5;
    s.rx[0] = 1.5 * (x[1] - x[0]) / h[0];
    s.ry[0] = 1.5 * (y[1] - y[0]) / h[0];
    // Interior rows make the curvature continuous at each inner point: h[i] t[i-1] + 2(h[i-1] +
    // h[i]) t[i] + h[i-1] t[i+1] equals the right side.
    for (int i = 1; i + 1 < n; ++i) {
        const double h0 = h[size_t(i - 1)], h1 = h[size_t(i)];
        s.a[size_t(i)] = h1;
        s.b[size_t(i)] = 2.0 * (h0 + h1);
        s.c[size_t(i)] = h0;
        const double f = 3.0 / (h0 * h1);
        s.rx[size_t(i)] =
            f * (h0 * h0 * (x[size_t(i + 1)] - x[size_t(i)]) + h1 * h1 * (x[size_t(i)] - x[size_t(i - 1)]));
        s.ry[size_t(i)] =
            f * (h0 * h0 * (y[size_t(i + 1)] - y[size_t(i)]) + h1 * h1 * (y[size_t(i)] - y[size_t(i - 1)]));
    }
    const size_t l = size_t(n - 1);
    // Last row: 2 t[n-2] + 4 t[n-1] equals 6 times the last chord's slope, which is the free end
    // condition doubled.
    s.a[l] = 2.0;
    s.b[l] = 4.0;
    s.rx[l] = 6.0 * (x[l] - x[l - 1]) / h[l - 1];
    s.ry[l] = 6.0 * (y[l] - y[l - 1]) / h[l - 1];
}

// Solves the system by elimination without pivoting (both right-hand sides
// together) into the tangents.
void DGAUSS(int n, SplineSystem& s, std::vector<double>& tx, std::vector<double>& ty) {
    // The forward sweep clears the lower diagonal row by row, folding each row into the next
    // through b and both right-hand sides.
    for (int i = 1; i < n; ++i) {
        const size_t k = size_t(i);
        if (s.a[k] == 0.0) continue;
        const double m = s.a[k] / s.b[k - 1];
        s.b[k] -= m * s.c[k - 1];
        s.rx[k] -= m * s.rx[k - 1];
        s.ry[k] -= m * s.ry[k - 1];
        s.a[k] = 0.0;
    }
    tx.assign(size_t(n), 0.0);
    ty.assign(size_t(n), 0.0);
    const size_t l = size_t(n - 1);
    // Back substitution from the last row gives the tangent at every point, as derivatives with
    // respect to chord length.
    tx[l] = s.rx[l] / s.b[l];
    ty[l] = s.ry[l] / s.b[l];
    for (int i = n - 2; i >= 0; --i) {
        const size_t k = size_t(i);
        tx[k] = (s.rx[k] - s.c[k] * tx[k + 1]) / s.b[k];
        ty[k] = (s.ry[k] - s.c[k] * ty[k + 1]) / s.b[k];
    }
}

// Evaluates the cubic of every segment at its inserted points.
void DESPLN(int n, const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& h,
            const std::vector<double>& tx, const std::vector<double>& ty, const std::vector<int>& inserted,
            float* xOut, float* yOut) {
    int o = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const size_t k = size_t(i);
        const double u = 1.0 / h[k];
        // Hermite coefficients in t on [0, h]: with these, the cubic reaches the next point with
        // that point's tangent at t = h.
        const double dx = u * (3.0 * u * (x[k + 1] - x[k]) - 2.0 * tx[k] - tx[k + 1]);
        const double dy = u * (3.0 * u * (y[k + 1] - y[k]) - 2.0 * ty[k] - ty[k + 1]);
        const double fx = u * u * (tx[k] + 2.0 * u * (x[k] - x[k + 1]) + tx[k + 1]);
        const double fy = u * u * (ty[k] + 2.0 * u * (y[k] - y[k + 1]) + ty[k + 1]);
        xOut[o] = float(x[k]);
        yOut[o++] = float(y[k]);
        // Points are inserted at equal steps strictly inside the chord: two points on a 60-pixel
        // chord fall at t = 20 and t = 40.
        for (int m = 1; m <= inserted[k]; ++m) {
            const double t = m * h[k] / (inserted[k] + 1);
            xOut[o] = float(x[k] + tx[k] * t + dx * t * t + fx * t * t * t);
            yOut[o++] = float(y[k] + ty[k] * t + dy * t * t + fy * t * t * t);
        }
    }
    // The last point lands at index nOut - 1, since each segment wrote its start point and its
    // inserted points.
    xOut[o] = float(x[size_t(n - 1)]);
    yOut[o] = float(y[size_t(n - 1)]);
}

}  // namespace

int DSPLIN(int32_t, int n, const float* x, const float* y, float density, int& nOut, float* xOut,
           float* yOut) {
    // Repeated points are dropped, each compared with the last point kept
    // (a chord of length 0 would have no direction).
    std::vector<double> px, py;
    for (int i = 0; i < n; ++i) {
        if (!px.empty() && double(x[i]) == px.back() && double(y[i]) == py.back()) continue;
        px.push_back(x[i]);
        py.push_back(y[i]);
    }
    const int m = int(px.size());
    // With fewer than two distinct points there is nothing to solve: the single point, if any, is
    // copied and the status is 0.
    if (m < 2) {
        nOut = m;
        if (m == 1) {
            xOut[0] = float(px[0]);
            yOut[0] = float(py[0]);
        }
        return 0;
    }
    // The spacing of the inserted points: the parametric curve's scale.
    const double spacing =
        graphicsState().kernel.CurveScale > 0.0f ? graphicsState().kernel.CurveScale : 30.0;
    SplineSystem s;
    std::vector<double> h, tx, ty;
    std::vector<int> inserted;
    DMATRX(m, px, py, density, spacing, s, h, inserted, nOut);
    if (nOut > kSplinePoints) return -29;
    DGAUSS(m, s, tx, ty);
    // DESPLN writes nOut points, so the caller's lists must hold that many.
    DESPLN(m, px, py, h, tx, ty, inserted, xOut, yOut);
    return 0;
}

int CV_PRMT(int n, const float* x, const float* y, float density, int maxPoints, float scale, int first,
            int last, int& nOut, float* xOut, float* yOut) {
    auto copyInput = [&]() {
        nOut = std::min(n, maxPoints);
        std::copy(x, x + nOut, xOut);
        std::copy(y, y + nOut, yOut);
    };
    if (n <= 0) {
        nOut = 0;
        return 0;
    }
    // An out-of-range first or last falls back to the line's ends, and an empty or reversed range
    // becomes the whole line: first 5 with last 2 becomes 1..n.
    if (first < 1 || first > n) first = 1;
    if (last < 1 || last > n) last = n;
    if (first >= last) {
        first = 1;
        last = n;
    }
    // Kept points at [1..m], with room for one extra point at each end.
    std::vector<double> px(size_t(n) + 2), py(size_t(n) + 2);
    int m = 0;
    int keptFirst = first, keptLast = last;
    for (int i = 1; i <= n; ++i) {
        // A repeated point is dropped. When it lies at or before first or last, that index moves
        // down one so it still names the same kept point: for A, A, B, C with first 3 (B),
        // keptFirst becomes 2.
        if (m > 0 && double(x[i - 1]) == px[size_t(m)] && double(y[i - 1]) == py[size_t(m)]) {
            if (i <= first) --keptFirst;
            if (i <= last) --keptLast;
            continue;
        }
        ++m;
        px[size_t(m)] = x[i - 1];
        py[size_t(m)] = y[i - 1];
    }
    keptFirst = std::clamp(keptFirst, 1, m);
    keptLast = std::clamp(keptLast, 1, m);
    // With under three kept points, or a collapsed range, the input is copied unsmoothed, up to
    // maxPoints and with any repeated points included.
    if (m < 3 || keptFirst >= keptLast) {
        copyInput();
        return 0;
    }
    // Points per pixel of chord. A scale of 0 or less gives 0, so each segment gets only its end
    // point and the line is reproduced as given.
    const double spread = scale > 0.0f ? double(density) / double(scale) : 0.0;
    std::vector<int> segments(size_t(m) + 1, 0);
    long total = m;
    // Every segment is counted, not only those in first..last, starting from m; the loop stops as
    // soon as the total passes maxPoints. A 45-pixel segment at density 1 and scale 30 gets
    // trunc(1.5) + 1 = 2 points; the cap at 1e8 keeps the count inside int.
    for (int j = 1; j < m; ++j) {
        const double len = std::hypot(px[size_t(j + 1)] - px[size_t(j)], py[size_t(j + 1)] - py[size_t(j)]);
        const double k = std::trunc(spread * len) + 1.0;
        segments[size_t(j)] = k > 1e8 ? 100000000 : int(k);
        total += segments[size_t(j)];
        if (total > maxPoints) break;
    }
    if (total > maxPoints) {
        copyInput();
        return -1;
    }
    const size_t l = size_t(m);
    // Closed line, where the first point equals the last: the phantom ends wrap to the
    // second-to-last and second points, so the curve runs on smoothly through the join.
    if (px[1] == px[l] && py[1] == py[l]) {
        px[0] = px[l - 1];
        py[0] = py[l - 1];
        px[l + 1] = px[2];
        py[l + 1] = py[2];
    } else {
        // Open line: the phantom ends are extrapolated from the three end points; for evenly
        // spaced collinear points 0, 1, 2 this gives -1, continuing the spacing.
        px[0] = (5.0 * px[1] - 4.0 * px[2] + px[3]) / 2.0;
        py[0] = (5.0 * py[1] - 4.0 * py[2] + py[3]) / 2.0;
        px[l + 1] = (5.0 * px[l] - 4.0 * px[l - 1] + px[l - 2]) / 2.0;
        py[l + 1] = (5.0 * py[l] - 4.0 * py[l - 1] + py[l - 2]) / 2.0;
    }
    int o = 0;
    xOut[o] = float(px[size_t(keptFirst)]);
    yOut[o++] = float(py[size_t(keptFirst)]);
    // Catmull-Rom segment from p1 (t = 0) to p2 (t = 1); p0 and p3 set the end tangents to (p2 -
    // p0)/2 and (p3 - p1)/2.
    auto curve = [](double p0, double p1, double p2, double p3, double t) {
        return p1 + ((p2 - p0) * t - (p3 - 4.0 * p2 + 5.0 * p1 - 2.0 * p0) * t * t +
                     (3.0 * (p1 - p2) + p3 - p0) * t * t * t) /
                        2.0;
    };
    // The output is the first kept point, then kj points per segment with the last at t = 1, so
    // nOut = 1 + the segments' counts over keptFirst..keptLast.
    for (int j = keptFirst; j < keptLast; ++j) {
        const size_t k = size_t(j);
        const int kj = segments[k];
        for (int s = 1; s <= kj; ++s) {
            const double t = double(s) / kj;
            xOut[o] = float(curve(px[k - 1], px[k], px[k + 1], px[k + 2], t));
            yOut[o++] = float(curve(py[k - 1], py[k], py[k + 1], py[k + 2], t));
        }
    }
    nOut = o;
    return 0;
}

}  // namespace kest
