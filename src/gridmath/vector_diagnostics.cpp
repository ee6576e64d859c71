/*
 * Computes trough and ridge axis vectors, deformation axis vectors, total deformation and absolute
 * vorticity at the inner points of row-major grids, indexed 1-based through cellAt. An inner point
 * becomes kVectorMissing when any stencil value or interval is missing (NaN included) or, in
 * deformation and G2G1, when an interval is not positive. TROFRIDGEVECTOR pre-fills its whole
 * outputs; the others fill only the border and then write each inner point.
 */
#include "gridmath/vector_diagnostics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "core/log.h"
#include "core/textio.h"

namespace kest {
namespace {

// An input above this counts as missing.
constexpr float kVectorUsable = 1.0e29f;
// Scale of the trough and ridge vectors.
constexpr float kAxisScale = 1.0e10f;

// Offset of point (i, j), j being the row: (2, 3) with nx 10 gives 2*10 + 1 = 21.
size_t cellAt(int32_t nx, int32_t i, int32_t j) { return size_t(j - 1) * size_t(nx) + size_t(i - 1); }

// A negated comparison, so NaN counts as missing too.
bool missing(float v) { return !(v <= kVectorUsable); }

// Writes value into the border rows and columns of grid.
void fillBorder(float* grid, int32_t nx, int32_t ny, float value) {
    for (int32_t i = 1; i <= nx; ++i) {
        grid[cellAt(nx, i, 1)] = value;
        grid[cellAt(nx, i, ny)] = value;
    }
    for (int32_t j = 1; j <= ny; ++j) {
        grid[cellAt(nx, 1, j)] = value;
        grid[cellAt(nx, nx, j)] = value;
    }
}

// Stretching and shearing deformation at inner point (i, j), differences
// over the doubled intervals: D1 = du/dx - dv/dy, D2 = dv/dx + du/dy. False
// where a neighbour or an interval is missing.
bool deformation(const float* u, const float* v, const float* x2, const float* y2, int32_t nx, int32_t i,
                 int32_t j, float& d1, float& d2) {
    const size_t c = cellAt(nx, i, j);
    // n and s are rows j+1 and j-1; callers keep i and j inner, so all four neighbours exist.
    const size_t e = c + 1, w = c - 1, n = c + size_t(nx), s = c - size_t(nx);
    const float ue = u[e], uw = u[w], un = u[n], us = u[s];
    const float ve = v[e], vw = v[w], vn = v[n], vs = v[s];
    const float dx = x2[c], dy = y2[c];
    if (missing(ue) || missing(uw) || missing(un) || missing(us) || missing(ve) || missing(vw) ||
        missing(vn) || missing(vs) || missing(dx) || missing(dy) || !(dx > 0.0f) || !(dy > 0.0f))
        return false;
    // (vs - vn) makes the second term -dv/dy; over doubled intervals no factor 0.5 is needed.
    d1 = (ue - uw) / dx + (vs - vn) / dy;
    d2 = (ve - vw) / dx + (un - us) / dy;
    return true;
}

}  // namespace

void TROFRIDGEVECTOR(float* outX, float* outY, const float* x2, const float* y2, int32_t nx, int32_t ny,
                     const float* field) {
    core::TraceScope t("trofridgevector");
    if (nx <= 0 || ny <= 0) return;
    const size_t total = size_t(nx) * size_t(ny);
    std::fill(outX, outX + total, kVectorMissing);
    std::fill(outY, outY + total, kVectorMissing);
    for (int32_t j = 2; j <= ny - 1; ++j) {
        for (int32_t i = 2; i <= nx - 1; ++i) {
            const size_t c = cellAt(nx, i, j);
            const float C = field[c], E = field[c + 1], W = field[c - 1];
            const float N = field[c + size_t(nx)], S = field[c - size_t(nx)];
            const float NE = field[c + size_t(nx) + 1], NW = field[c + size_t(nx) - 1];
            const float SE = field[c - size_t(nx) + 1], SW = field[c - size_t(nx) - 1];
            const float dx = x2[c], dy = y2[c];
            if (missing(C) || missing(E) || missing(W) || missing(N) || missing(S) || missing(NE) ||
                missing(NW) || missing(SE) || missing(SW) || missing(dx) || missing(dy))
                continue;
            // Sums in double: the differences of large heights cancel.
            const double s9 = double(NW) + N + NE + W + E + SW + S + SE - 2.0 * C;
            // U, V and X1, X2 weigh the east-west, north-south and two diagonal pairs against the
            // nine-point sums.
            const double U = s9 - 3.0 * (double(E) + W);
            const double V = s9 - 3.0 * (double(N) + S);
            const double A = s9 + (double(N) + S + E + W) - 4.0 * C;
            const double X1 = A - 3.0 * (double(SW) + NE);
            const double X2 = A - 3.0 * (double(NW) + SE);
            const double P = U * U - V * V;
            const double Q = 0.707 * (X1 * X1 - X2 * X2);
            double sign = 1.0;
            // The larger of |P| and |Q| picks the sign: the vector is reversed when the winning
            // term is positive, as with P > 0 and U > 0.
            if (std::fabs(P) > std::fabs(Q)) {
                if ((P > 0 && U > 0) || (P < 0 && V > 0)) sign = -1.0;
            } else if ((Q > 0 && X1 > 0) || (Q < 0 && X2 > 0)) {
                sign = -1.0;
            }
            const double R = 1.0 / (double(dx) * double(dy));
            // Signed square roots keep the signs of P and Q, scaled by R = 1/(dx*dy).
            const double p = P >= 0 ? R * std::sqrt(P) : -R * std::sqrt(-P);
            const double q = Q >= 0 ? R * std::sqrt(Q) : -R * std::sqrt(-Q);
            const double m2 = p * p + q * q, m = std::sqrt(m2);
            // (h, m*q/(2h)) is sqrt(m) times the complex root of p + iq, giving length m at half
            // the angle. For p=3, q=4: m=5, h=4.472, y=2.236, angle 26.57 degrees, half of 53.13.
            const double h = std::sqrt(std::max(0.0, (m2 + m * p) / 2.0));
            outX[c] = float(sign * h * kAxisScale);
            // h is 0 when q = 0 and p <= 0; the vector is then (0, m), half of 180 degrees.
            outY[c] = float(h != 0.0 ? sign * m * q / (2.0 * h) * kAxisScale : sign * m * kAxisScale);
        }
    }
}

void G2G10(const float* u, const float* v, float* outY, const float* x2, const float* y2, int32_t nx,
           int32_t ny, float* outX) {
    core::TraceScope t("g2g10");
    if (nx <= 0 || ny <= 0) return;
    fillBorder(outX, nx, ny, kVectorMissing);
    fillBorder(outY, nx, ny, kVectorMissing);
    for (int32_t j = 2; j <= ny - 1; ++j) {
        for (int32_t i = 2; i <= nx - 1; ++i) {
            const size_t c = cellAt(nx, i, j);
            float d1 = 0, d2 = 0;
            if (!deformation(u, v, x2, y2, nx, i, j, d1, d2)) {
                outX[c] = kVectorMissing;
                outY[c] = kVectorMissing;
                continue;
            }
            // The same half-angle construction on (d1, d2): d1=0, d2=2 gives l=2, h=1.414,
            // y=1.414, a 45-degree axis of length 2.
            const double l = std::hypot(double(d1), double(d2));
            const double h = std::sqrt(std::max(0.0, (l * l + l * d1) / 2.0));
            outX[c] = float(h);
            outY[c] = float(h != 0.0 ? l * d2 / (2.0 * h) : l);
        }
    }
}

void G2G9(const float* u, const float* v, float* flag, const float* x2, const float* y2, int32_t nx,
          int32_t ny, float* out) {
    core::TraceScope t("g2g9");
    if (nx <= 0 || ny <= 0) return;
    fillBorder(out, nx, ny, kVectorMissing);
    // flag is written only on the border and at missing inner points; elsewhere it keeps what it
    // held.
    fillBorder(flag, nx, ny, kVectorMissing);
    for (int32_t j = 2; j <= ny - 1; ++j) {
        for (int32_t i = 2; i <= nx - 1; ++i) {
            const size_t c = cellAt(nx, i, j);
            float d1 = 0, d2 = 0;
            if (!deformation(u, v, x2, y2, nx, i, j, d1, d2)) {
                out[c] = kVectorMissing;
                flag[c] = kVectorMissing;
                continue;
            }
            // Scaled by 1e5 here and by 1e-5 over the whole grid below, so missing points, border
            // included, end at 1e32.
            out[c] = float(std::hypot(double(d1), double(d2)) * 100000.0);
        }
    }
    const size_t total = size_t(nx) * size_t(ny);
    for (size_t k = 0; k < total; ++k) out[k] *= 0.00001f;
}

void G2G1(const float* u, const float* v, const float* added, const float* xInterval, const float* yInterval,
          int32_t nx, int32_t ny, float* out) {
    core::TraceScope t("g2g1");
    if (nx <= 0 || ny <= 0) return;
    fillBorder(out, nx, ny, kVectorMissing);
    for (int32_t j = 2; j <= ny - 1; ++j) {
        for (int32_t i = 2; i <= nx - 1; ++i) {
            const size_t c = cellAt(nx, i, j);
            const float un = u[c + size_t(nx)], us = u[c - size_t(nx)], ve = v[c + 1], vw = v[c - 1];
            const float dx = xInterval[c], dy = yInterval[c], a = added[c];
            if (missing(un) || missing(us) || missing(ve) || missing(vw) || missing(a) || missing(dx) ||
                missing(dy) || !(dx > 0.0f) || !(dy > 0.0f)) {
                out[c] = kVectorMissing;
                continue;
            }
            // Each centred difference spans two single intervals, hence the 0.5; (us - un) gives
            // -du/dy, so this is dv/dx - du/dy plus the added field.
            out[c] = 0.5f * ((ve - vw) / dx + (us - un) / dy) + a;
        }
    }
}

}  // namespace kest
