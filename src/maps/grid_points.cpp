// Small routines on the edge of the coordinate layer: the hemisphere bit of
// vector grids, Gaussian latitudes and cubic-convolution interpolation at a
// point.
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/grid.h"
#include "core/physical_constants.h"
#include "maps/projections.h"

namespace kest {
namespace {

// Bit 0 of the value's lowest byte becomes flag: the byte b, read as a signed
// 8-bit number, becomes trunc(b / 2) * 2 + flag.
void markHemisphere(float& v, bool south) {
    if (!(v < 1e25f)) return;
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    int b = int8_t(uint8_t(bits & 0xffu));
    int nb = (b / 2) * 2 + (south ? 1 : 0);
    bits = (bits & ~0xffu) | uint32_t(uint8_t(int8_t(nb)));
    std::memcpy(&v, &bits, sizeof bits);
}

// Legendre polynomial P_n(x) and P_{n-1}(x) by the three-term recurrence.
void legendre(int n, double x, double& pn, double& pn1) {
    double p0 = 1.0, p1 = x;
    if (n == 0) {
        pn = 1.0;
        pn1 = 0.0;
        return;
    }
    for (int k = 2; k <= n; ++k) {
        double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
        p0 = p1;
        p1 = p2;
    }
    pn = p1;
    pn1 = p0;
}

// Zeros of the Bessel function J0, McMahon's expansion (s = 1, 2, ...);
// accurate to about 1E-5 for the first and far better beyond, ample for a
// first guess.
double besselZero(int s) {
    double b = (s - 0.25) * std::numbers::pi;
    double b8 = 8.0 * b;
    double b8sq = b8 * b8;
    return b + 1.0 / b8 - (4.0 * 31.0) / (3.0 * b8 * b8sq) + (32.0 * 3779.0) / (15.0 * b8 * b8sq * b8sq);
}

constexpr float kMiss = 9.9e31f;
inline bool absent(float v) { return v > 1e20f; }

// Twice the Catmull-Rom cubic through four equally spaced values f[0..3]
// (at -1, 0, 1, 2) at fraction p between f[1] and f[2].
float catmullRomTwice(const float f[4], float p) {
    const float fm = f[0], f0 = f[1], f1 = f[2], f2 = f[3];
    return 2 * f0 + p * (f1 - fm) + p * p * (2 * fm - 5 * f0 + 4 * f1 - f2) +
           p * p * p * (3 * (f0 - f1) + f2 - fm);
}

// Twice the cubic-convolution value of f[0..3] (f-1, f0, f1, f2) at fraction
// p, after filling missing neighbours by linear extrapolation; kMiss when it
// cannot be formed.
float cubicRow(float f[4], float p) {
    if (f[1] > 1e29f && f[2] > 1e29f) return kMiss;
    if (absent(f[1]) && !absent(f[2]) && !absent(f[3])) f[1] = 2 * f[2] - f[3];
    if (absent(f[2]) && !absent(f[1]) && !absent(f[0])) f[2] = 2 * f[1] - f[0];
    if (absent(f[0]) && !absent(f[1]) && !absent(f[2])) f[0] = 2 * f[1] - f[2];
    if (absent(f[3]) && !absent(f[2]) && !absent(f[1])) f[3] = 2 * f[2] - f[1];
    for (int k = 0; k < 4; ++k)
        if (absent(f[k])) return kMiss;
    return catmullRomTwice(f, p);
}

// Twice the value of one row of BILIN's neighbourhood at fraction fx: p
// holds the row's values in columns I-1..I+2 (9.9E31 outside the grid) and
// centre is the value in column I when it lies inside the grid. A missing
// inner value is extrapolated from the two beyond it, a missing outer one
// from the two inner ones; kMiss when that cannot be done.
float bilinRow(float p[4], bool centreInside, float fx) {
    if (centreInside && p[1] == kMiss) return kMiss;
    if (p[0] > 1e20f) p[0] = kMiss;
    if (p[3] > 1e20f) p[3] = kMiss;
    if (p[1] > 1e29f && p[2] > 1e29f) return kMiss;
    if (p[1] >= 1e20f) {
        if (p[2] > 1e20f || p[3] > 1e20f) return kMiss;
        p[1] = 2 * p[2] - p[3];
    }
    if (p[2] >= 1e20f) {
        if (p[0] > 1e20f || p[1] > 1e20f) return kMiss;
        p[2] = 2 * p[1] - p[0];
    }
    if (p[0] > 1e20f) p[0] = 2 * p[1] - p[2];
    if (p[3] > 1e20f) p[3] = 2 * p[2] - p[1];
    return catmullRomTwice(p, fx);
}
}  // namespace

void HEMIFL(float* values, const float* lats, int nx, int ny, char kind) {
    if (nx <= 0 || ny <= 0) return;
    GridRef v{values, nx, ny};
    GridCRef lat{lats, nx, ny};
    if (kind == 'P') {
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) markHemisphere(v(i, j), lat(i, j) < 0.0f);
    } else if (kind == 'X') {
        if (ny < 2) return;
        for (int i = 2; i <= nx; ++i) {
            bool south = lat(i, 2) < 0.0f;
            for (int j = 2; j <= ny; ++j) markHemisphere(v(i, j), south);
        }
    } else if (kind == 'T') {
        bool south = lats[0] < 0.0f;
        for (int j = 2; j <= ny; ++j)
            for (int i = 2; i <= nx; ++i) markHemisphere(v(i, j), south);
    }
}

void GAUSSLAT(int jmax, double* abscissas, double* weights) {
    if (jmax <= 0) return;
    const double c = (1.0 - (2.0 / std::numbers::pi) * (2.0 / std::numbers::pi)) / 4.0;  // 0.14867882
    const double denom = std::sqrt((jmax + 0.5) * (jmax + 0.5) + c);
    const int half = jmax / 2;
    for (int j = 1; j <= half; ++j) {
        double x = std::cos(besselZero(j) / denom);
        double pn = 0.0, pn1 = 0.0;
        for (int it = 0; it < 100; ++it) {
            legendre(jmax, x, pn, pn1);
            double dp = jmax * (pn1 - x * pn) / (1.0 - x * x);
            double dx = pn / dp;
            x -= dx;
            // Iterated to double precision (a correction of 1E-6 still leaves
            // errors of 1E-7 in the weights next to the poles).
            if (std::fabs(dx) <= 1e-15) break;
        }
        legendre(jmax, x, pn, pn1);
        double w = 2.0 * (1.0 - x * x) / (jmax * pn1 * jmax * pn1);
        abscissas[j - 1] = x;
        weights[j - 1] = w;
        abscissas[jmax - j] = -x;
        weights[jmax - j] = w;
    }
    if (jmax % 2 == 1) {
        double pn = 0.0, pn1 = 0.0;
        legendre(jmax, 0.0, pn, pn1);
        abscissas[half] = 0.0;
        weights[half] = 2.0 / (jmax * pn1 * jmax * pn1);
    }
}

void BILINLTLN(const float* grid, int nx, int ny, float xi, float yj, float& value) {
    value = kMiss;
    if (nx <= 0 || ny <= 0) return;
    if (xi < 1.0f) xi += 1e-7f;
    if (yj < 1.0f) yj += 1e-7f;
    if (xi > float(nx)) xi -= 1e-7f;
    if (yj > float(ny)) yj -= 1e-7f;
    const int i = int(xi), j = int(yj);
    const float p = std::fmod(xi + 1000.0f, 1.0f);
    const float q = std::fmod(yj + 1000.0f, 1.0f);
    GridCRef g{grid, nx, ny};
    float rows[4];
    for (int r = 0; r < 4; ++r) {
        int jj = j - 1 + r;
        if (jj < 1 || jj > ny) {
            rows[r] = kMiss;
            continue;
        }
        float f[4];
        for (int k = 0; k < 4; ++k) {
            int ii = i - 1 + k;
            f[k] = (ii < 1 || ii > nx) ? kMiss : g(ii, jj);
        }
        rows[r] = cubicRow(f, p);
    }
    if (absent(rows[1]) && absent(rows[2])) return;
    float col = cubicRow(rows, q);
    if (absent(col)) return;
    value = col * 0.25f;
}

void BILIN(const float* grid, int nx, int ny, float x, float y, float& value) {
    value = kMiss;
    if (nx <= 0 || ny <= 0) return;
    // One nudge inwards, not a clamp.
    if (x < 1.0f) x += 1e-7f;
    if (y < 1.0f) y += 1e-7f;
    if (x > float(nx)) x -= 1e-7f;
    if (y > float(ny)) y -= 1e-7f;
    const int i = int(x), j = int(y);
    // The fractions as (x + 1000) modulo 1, without the rounding of x + 1000.
    const float fx = x - std::floor(x);
    const float fy = y - std::floor(y);
    GridCRef g{grid, nx, ny};
    const bool centreInside = i >= 1 && i <= nx;
    float r[4];
    for (int k = 0; k < 4; ++k) {
        const int row = j - 1 + k;
        if (row < 1 || row > ny) {
            r[k] = kMiss;
            continue;
        }
        float p[4];
        for (int c = 0; c < 4; ++c) {
            const int col = i - 1 + c;
            p[c] = (col < 1 || col > nx) ? kMiss : g(col, row);
        }
        r[k] = bilinRow(p, centreInside, fx);
    }
    if (r[1] > 1e20f && r[2] > 1e20f) return;
    if (r[1] >= 1e20f) {
        if (r[3] > 1e30f) return;
        r[1] = 2 * r[2] - r[3];
    }
    if (r[2] >= 1e20f) {
        if (r[0] > 1e20f) return;
        r[2] = 2 * r[1] - r[0];
    }
    if (r[0] > 1e20f) r[0] = 2 * r[1] - r[2];
    if (r[3] > 1e20f) r[3] = 2 * r[2] - r[1];
    value = 0.25f * catmullRomTwice(r, fy);
}

}  // namespace kest
