// Single-precision elementary functions for the projection kernels, written
// without branches so that loops over many points vectorise. Relative errors
// stay near 2E-7 (a few units in the last place), far below what the maps
// need; the polynomials are the minimax ones of the Cephes library.
#pragma once
#include <cstdint>
#include <cstring>
#include <numbers>

#if defined(__GNUC__)
#define KEST_FM_INLINE inline __attribute__((always_inline))
#else
#define KEST_FM_INLINE inline
#endif

namespace kest::fastmath {

KEST_FM_INLINE float bitsToFloat(int32_t i) {
    float f;
    std::memcpy(&f, &i, sizeof f);
    return f;
}
KEST_FM_INLINE int32_t floatToBits(float f) {
    int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i;
}

// Nearest integer of |x| < 2^22, as a float.
KEST_FM_INLINE float roundNear(float x) {
    const float magic = 12582912.0f;  // 1.5 * 2^23
    return (x + magic) - magic;
}

// sin and cos of |x| <= 1E4 radians.
KEST_FM_INLINE void sinCos(float x, float& s, float& c) {
    const float k = roundNear(x * 0.636619772367581f);  // quadrant
    // x - k pi/2 in three parts (Cody and Waite).
    float r = x - k * 1.5703125f;
    r = r - k * 4.837512969970703125e-4f;
    r = r - k * 7.54978995489188216e-8f;
    const float r2 = r * r;
    const float ps = r + r * r2 * (-1.6666654611e-1f + r2 * (8.3321608736e-3f + r2 * -1.9515295891e-4f));
    const float pc =
        1.0f - 0.5f * r2 +
        r2 * r2 * (4.166664568298827e-2f + r2 * (-1.388731625493765e-3f + r2 * 2.443315711809948e-5f));
    const int32_t q = int32_t(k) & 3;
    const float sv = (q & 1) ? pc : ps;
    const float cv = (q & 1) ? ps : pc;
    s = (q & 2) ? -sv : sv;
    c = ((q + 1) & 2) ? -cv : cv;
}

// Natural logarithm of a normal x > 0.
KEST_FM_INLINE float log(float x) {
    const int32_t bits = floatToBits(x);
    float e = float(((bits >> 23) & 0xff) - 127);
    float m = bitsToFloat((bits & 0x007fffff) | 0x3f800000);  // 1 <= m < 2
    const bool high = m > 1.41421356237f;
    m = high ? m * 0.5f : m;
    e = high ? e + 1.0f : e;
    const float f = m - 1.0f;
    const float z = f * f;
    float y =
        ((((((((7.0376836292e-2f * f - 1.1514610310e-1f) * f + 1.1676998740e-1f) * f - 1.2420140846e-1f) * f +
             1.4249322787e-1f) *
                f -
            1.6668057665e-1f) *
               f +
           2.0000714765e-1f) *
              f -
          2.4999993993e-1f) *
             f +
         3.3333331174e-1f) *
        f * z;
    y += -2.12194440e-4f * e;
    y += -0.5f * z;
    return f + y + 0.693359375f * e;
}

// e^x for |x| < 80.
KEST_FM_INLINE float exp(float x) {
    const float k = roundNear(x * 1.44269504088896341f);
    float r = x - k * 0.693359375f;
    r = r - k * -2.12194440e-4f;
    const float z = r * r;
    const float y =
        (((((1.9875691500e-4f * r + 1.3981999507e-3f) * r + 8.3334519073e-3f) * r + 4.1665795894e-2f) * r +
          1.6666665459e-1f) *
             r +
         5.0000001201e-1f) *
            z +
        r + 1.0f;
    return y * bitsToFloat((int32_t(k) + 127) << 23);
}

// x^p for x > 0.
KEST_FM_INLINE float pow(float x, float p) { return fastmath::exp(p * fastmath::log(x)); }

// The arc tangent polynomial on |x| <= tan(pi/8).
KEST_FM_INLINE float atanKernel(float x) {
    const float z = x * x;
    return (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) *
               z * x +
           x;
}

// Arc tangent of num / den for num >= 0, den >= 0 (not both 0), in
// 0..pi/2, with one division: reduction by pi/4 or pi/2.
KEST_FM_INLINE float atanRatio(float num, float den) {
    const bool big = num > 2.414213562373095f * den;
    const bool mid = num > 0.4142135623730950f * den;
    const float n = big ? -den : (mid ? num - den : num);
    const float d = big ? num : (mid ? num + den : den);
    const float y0 = big ? 1.57079632679489662f : (mid ? 0.785398163397448310f : 0.0f);
    return y0 + atanKernel(n / d);
}

// Arc tangent.
KEST_FM_INLINE float atan(float x) {
    const float a = atanRatio(x < 0.0f ? -x : x, 1.0f);
    return x < 0.0f ? -a : a;
}

// atan2(y, x) in -pi..pi; 0 for (0, 0).
KEST_FM_INLINE float atan2(float y, float x) {
    const float ay = y < 0.0f ? -y : y;
    const float ax = x < 0.0f ? -x : x;
    const bool zero = (ax == 0.0f) & (ay == 0.0f);
    float a = atanRatio(ay, zero ? 1.0f : ax);
    a = x < 0.0f ? std::numbers::pi_v<float> - a : a;
    a = y < 0.0f ? -a : a;
    return zero ? 0.0f : a;
}

}  // namespace kest::fastmath
