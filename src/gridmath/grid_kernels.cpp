/*
 * Implements the element-wise kernels. Most of them clip their sub-rectangle through forRect, test
 * the inputs at one point against a missing threshold and write only that point, which is what
 * makes in-place calls work. ACONST, GCOPY and GDSTAT ignore sub-rectangles and cover all NX*NY
 * points. Each kernel first opens a TraceScope named after itself in lower case. Only the shared
 * conversion constants carry across calls.
 */
#include "gridmath/grid_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/log.h"
#include "gridmath/internal.h"

namespace kest {
namespace {

// Logs "<name> start" on construction and "<name> end" on destruction when
// tracing is on.

size_t pointCount(int32_t nx, int32_t ny) { return (nx > 0 && ny > 0) ? size_t(nx) * size_t(ny) : 0; }

// Degrees to radians and radians to degrees as the function word kernel has
// always used them (slightly off pi/180 and 180/pi; kept so that results
// match the fields users know).
constexpr float kDegToRad = 0.01745353f;
constexpr float kRadToDeg = 57.295f;

}  // namespace

void ACONST(float* grid, int32_t nx, int32_t ny, float value) {
    core::TraceScope t("aconst");
    const size_t n = pointCount(nx, ny);
    if (n == 0) return;
    std::fill(grid, grid + n, value);
    // Point (1,1) is index 0. A value of 0 stays 0 after the multiplication, so an all-zero field
    // gets no nudge.
    grid[0] *= 1.001f;
}

void GADDC(const float* in, float* out, float constant, int32_t nx, int32_t ny, int16_t i1, int16_t i2,
           int16_t j1, int16_t j2) {
    core::TraceScope t("gaddc");
    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t k) {
        const float x = in[k];
        // Any input above 1e25 becomes 1e30, so an earlier 1e30 result or a 9.9E31 stays missing
        // after shifting.
        out[k] = x > kKernelMissingInput ? kKernelMissing : x + constant;
    });
}

void GMULTC(const float* in, float* out, float constant, int32_t nx, int32_t ny, int16_t i1, int16_t i2,
            int16_t j1, int16_t j2) {
    core::TraceScope t("gmultc");
    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t k) {
        const float x = in[k];
        // The missing test comes before the product, so a missing input times 0 still gives 1e30,
        // not 0.
        out[k] = x > kKernelMissingInput ? kKernelMissing : x * constant;
    });
}

void GSUMDF(const float* a, const float* b, float* out, int16_t sign, int32_t nx, int32_t ny, int16_t i1,
            int16_t i2, int16_t j1, int16_t j2) {
    core::TraceScope t("gsumdf");
    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t k) {
        const float x = a[k], y = b[k];
        if (x > kKernelMissingInput || y > kKernelMissingInput)
            out[k] = kKernelMissing;
        else
            out[k] = sign >= 0 ? x + y : x - y;
    });
}

void GMLTDV(const float* a, const float* b, float* out, int16_t sign, int32_t nx, int32_t ny, int16_t i1,
            int16_t i2, int16_t j1, int16_t j2) {
    core::TraceScope t("gmltdv");
    constexpr float kTiny = 1.0e-25f;
    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t k) {
        const float x = a[k];
        float y = b[k];
        if (x > kKernelMissingInput || y > kKernelMissingInput) {
            out[k] = kKernelMissing;
        } else if (sign >= 0) {
            out[k] = x * y;
        } else {
            // y is a local copy, so b is not changed. For example, b = 0 becomes +1e-25, so a = 2
            // gives 2e25. b = -1e-30 becomes -1e-25.
            if (std::fabs(y) <= kTiny) y = y < 0.0f ? -kTiny : kTiny;
            out[k] = x / y;
        }
    });
}

void GMGNTD(const float* u, const float* v, float* out, int32_t nx, int32_t ny, int16_t i1, int16_t i2,
            int16_t j1, int16_t j2) {
    core::TraceScope t("gmgntd");
    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t k) {
        const float x = u[k], y = v[k];
        if (x > kKernelMissingInput || y > kKernelMissingInput) {
            out[k] = kKernelMissing;
        } else {
            // Squares in double: components up to 1e25 would overflow a float.
            const double s = double(x) * x + double(y) * y + 1.0e-36;
            // The added 1e-36 keeps the square root's argument above zero when both components are
            // 0, which gives about 1e-18 rather than 0.
            out[k] = float(std::sqrt(s));
        }
    });
}

void GMATH(const float* in, float* out, Word function, int32_t nx, int32_t ny, int16_t i1, int16_t i2,
           int16_t j1, int16_t j2) {
    core::TraceScope t("gmath");
    enum Fn {
        kNone,
        kSine,
        kCosn,
        kTngt,
        kAtan,
        kAlog,
        kLg10,
        kAbsv,
        kAsin,
        kAcos,
        kExpp,
        kEx10,
        kInvs,
        kSqrt
    };
    // The word is matched once, outside the point loop. An unmatched word leaves kNone, whose case
    // writes 1e30 at every point whose input is present.
    Fn fn = kNone;
    if (function == Word("SINE"))
        fn = kSine;
    else if (function == Word("COSN"))
        fn = kCosn;
    else if (function == Word("TNGT"))
        fn = kTngt;
    else if (function == Word("ATAN"))
        fn = kAtan;
    else if (function == Word("ALOG"))
        fn = kAlog;
    else if (function == Word("LG10"))
        fn = kLg10;
    else if (function == Word("ABSV"))
        fn = kAbsv;
    else if (function == Word("ASIN"))
        fn = kAsin;
    else if (function == Word("ACOS"))
        fn = kAcos;
    else if (function == Word("EXPP"))
        fn = kExpp;
    else if (function == Word("EX10"))
        fn = kEx10;
    else if (function == Word("INVS"))
        fn = kInvs;
    else if (function == Word("SQRT"))
        fn = kSqrt;

    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t k) {
        const float x = in[k];
        // The threshold here is 1e29, not 1e25. A missing point keeps whatever out held before;
        // with out = in, the input value stays.
        if (x > 1.0e29f) return;  // missing input: the output point stays as it was
        const float ax = std::fabs(x);
        // r starts as the missing result, and each case overwrites it only inside its domain. An
        // input outside the domain therefore falls through to 1e30.
        float r = kKernelMissing;
        switch (fn) {
            case kSine:
                r = std::sin(x * kDegToRad);
                break;
            case kCosn:
                r = std::cos(x * kDegToRad);
                break;
            case kTngt:
                r = std::tan(x * kDegToRad);
                break;
            case kAtan:
                r = std::atan(x) * kRadToDeg;
                break;
            case kAlog:
                // Inputs at or below 1e-29, including zero and negatives, give 1e30.
                if (x > 1.0e-29f) r = std::log(x);
                break;
            case kLg10:
                if (x > 1.0e-29f) r = std::log10(x);
                break;
            case kAbsv:
                r = ax;
                break;
            case kAsin:
                if (ax <= 1.0f) r = std::asin(x) * kRadToDeg;
                break;
            case kAcos:
                if (ax <= 1.0f) r = std::acos(x) * kRadToDeg;
                break;
            case kExpp:
                // For example, x = 65 gives about 1.7e28, while x = 66 or -66 gives 1e30.
                if (ax < 66.0f) r = std::exp(x);
                break;
            case kEx10:
                if (ax < 29.0f) r = std::pow(10.0f, x);
                break;
            case kInvs:
                // For example, x = 4 gives 0.25. x = 0 or 1e-30 gives 1e25, and -1e-30 gives
                // -1e25. |x| of 1e25 or more gives 1e30.
                if (ax < 1.0e25f) {
                    r = x < 0.0f ? -1.0e25f : 1.0e25f;
                    if (ax > 1.0e-25f) r = 1.0f / x;
                }
                break;
            case kSqrt:
                // For example, -9 gives -3. |x| at or below 1e-25, zero included, gives 1e30.
                if (ax > 1.0e-25f) {
                    r = std::sqrt(ax);
                    if (x < 0.0f) r = -r;
                }
                break;
            case kNone:
                break;
        }
        out[k] = r;
    });
}

void MAXMIN(float* a, const float* b, int32_t nx, int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2,
            int16_t mode) {
    core::TraceScope t("maxmin");
    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t k) {
        const float x = a[k], y = b[k];
        // Here a value of exactly 1e30, as written by the arithmetic kernels, still takes part;
        // only values above 1e30 are skipped.
        if (x > 1.0e30f || y > 1.0e30f) return;
        a[k] = mode > 0 ? std::max(x, y) : std::min(x, y);
    });
}

void GRPLAC(float* grid, int32_t nx, int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2,
            float threshold, int16_t mode) {
    core::TraceScope t("grplac");
    // For example, with threshold 5: mode 1 sets every value >= 5 to 5, mode -1 sets values below
    // 5 to 5, and mode 10 sets values >= 5 to 1e30.
    const float replacement = std::abs(int(mode)) < 10 ? threshold : kKernelMissing;
    gridmath::forRect(nx, ny, i1, i2, j1, j2, [&](size_t k) {
        const float v = grid[k];
        // Values above 1e25 are skipped, so an existing 1e30 is never compared or replaced.
        if (v > kKernelMissingInput) return;
        if (mode > 0 ? v >= threshold : v < threshold) grid[k] = replacement;
    });
}

void ZEROPM(float* grid, int32_t nx, int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2,
            int16_t mode) {
    core::TraceScope t("zeropm");
    // For example, mode 1 turns 3.0 into 1e-25 and leaves 0 and -2 alone. Mode 0 also uses +1e-25
    // but, since it is not > 0, it replaces the values below it, so 0 and negatives become 1e-25.
    GRPLAC(grid, nx, ny, i1, i2, j1, j2, mode >= 0 ? 1.0e-25f : -1.0e-25f, mode);
}

void GCOPY(float* a, float* b, int32_t nx, int32_t ny, int32_t swap) {
    core::TraceScope t("gcopy");
    const size_t n = pointCount(nx, ny);
    // When a and b are the same grid the call returns at once, so copying or swapping a grid with
    // itself does nothing.
    if (a == b || n == 0) return;
    if (swap != 0)
        std::swap_ranges(a, a + n, b);
    else
        std::copy(a, a + n, b);
}

void GDSTAT(const float* grid, int32_t nx, int32_t ny, float limit, int32_t& missingCount, float& minimum,
            float& maximum, float& mean, float& stdDev, int32_t& status) {
    core::TraceScope t("gdstat");
    const size_t total = pointCount(nx, ny);
    size_t missing = 0;
    float lo = 1.0e30f, hi = -1.0e30f;
    // Sums in double: a million single-precision terms would lose digits.
    double sum = 0.0, sumSq = 0.0;
    for (size_t k = 0; k < total; ++k) {
        float v = grid[k];
        // Zero becomes 1e-30 before the bounds and sums are taken. An all-zero field therefore
        // reports minimum and maximum 1e-30 and ends at the flatness test as status 998.
        if (v == 0.0f) v = 1.0e-30f;
        // The test is strictly below, so a value equal to limit is counted as missing.
        if (v < limit) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
            sumSq += double(v) * v;
        } else {
            ++missing;
        }
    }
    missingCount = int32_t(missing);
    minimum = lo;
    maximum = hi;
    const size_t n = total - missing;
    // The missing count and the bounds are written before this return. With no valid value the
    // bounds stay at 1e30 and -1e30.
    if (n < 2) {
        status = 999;
        mean = 0.0f;
        stdDev = 0.0f;
        return;
    }
    const double m = sum / double(n);
    mean = float(m);
    double scale = std::max(std::fabs(double(lo)), std::fabs(double(hi)));
    // Lifting a near-zero scale keeps the relative range below from dividing by zero.
    if (scale < 1.0e-21) scale += 1.0e-21;
    // For example, values spanning 1000.0 to 1000.05 give 0.05 / 1000.05, about 5e-5, which is
    // below 1e-4, so status is 998 while the mean stays set.
    if (std::fabs((double(hi) - double(lo)) / scale) < 1.0e-4) {
        status = 998;
        stdDev = 0.0f;
        return;
    }
    // The population variance comes from the sums as mean of squares minus square of mean.
    // Cancellation can leave it tiny or negative, and the next line maps that case to 1e-15.
    const double variance = sumSq / double(n) - m * m;
    stdDev = variance <= 1.0e-30 ? 1.0e-15f : float(std::sqrt(variance));
    status = 0;
}

}  // namespace kest
