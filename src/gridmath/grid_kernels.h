// Element-wise grid kernels: constant fields, sums and differences, products
// and quotients, vector magnitude, mathematical functions, point-wise maximum
// and minimum, replacement beyond a threshold, copying and swapping, and
// whole-grid statistics.
//
// Conventions shared by every kernel of the grid arithmetic library:
// - A grid is NX*NY 32-bit reals, first index fastest, indices from 1. The
//   kernels receive grids as pointers to the first point (a grid may be a
//   slot inside the grid stack); they never allocate their inputs or outputs.
// - Most kernels work on a sub-rectangle of columns I1..I2 and rows J1..J2
//   and touch only points inside it; callers pass 1, NX, 1, NY for the whole
//   grid. I2 < I1 or J2 < J1 is empty. Bounds outside 1..NX or 1..NY are
//   clipped to the grid, so no kernel writes or reads beyond it.
// - Rows are visited in the outer loop, columns in the inner loop. Each
//   output point depends only on input points at the same position, so the
//   output grid may be one of the inputs (scaling a grid into itself).
// - Each kernel tests its inputs against its own missing threshold ("greater
//   than", so a value equal to the threshold is present) and writes its own
//   missing result: 1e30 from the arithmetic kernels, see each routine.
// - With bit 0 of the debug trace flag set each kernel logs "<name> start"
//   and "<name> end" with its name in lower case.
#pragma once
#include <cstdint>

#include "core/word.h"

namespace kest {

// Missing result written by the element-wise kernels.
inline constexpr float kKernelMissing = 1.0e30f;
// Inputs above this count as missing in the arithmetic kernels.
inline constexpr float kKernelMissingInput = 1.0e25f;

// Sets all NX*NY points to value, then multiplies point (1,1) by 1.001 so
// that a constant field is not taken as flat by the contouring.
void ACONST(float* grid, int32_t nx, int32_t ny, float value);

// out = in + constant; in above 1e25 gives 1e30.
void GADDC(const float* in, float* out, float constant, int32_t nx, int32_t ny, int16_t i1, int16_t i2,
           int16_t j1, int16_t j2);

// out = in * constant; in above 1e25 gives 1e30.
void GMULTC(const float* in, float* out, float constant, int32_t nx, int32_t ny, int16_t i1, int16_t i2,
            int16_t j1, int16_t j2);

// out = a + b when sign >= 0, a - b when sign < 0; either input above 1e25
// gives 1e30.
void GSUMDF(const float* a, const float* b, float* out, int16_t sign, int32_t nx, int32_t ny, int16_t i1,
            int16_t i2, int16_t j1, int16_t j2);

// out = a * b when sign >= 0, a / b when sign < 0; either input above 1e25
// gives 1e30. A divisor within 1e-25 of zero is replaced by -1e-25 when it is
// negative and by +1e-25 otherwise.
void GMLTDV(const float* a, const float* b, float* out, int16_t sign, int32_t nx, int32_t ny, int16_t i1,
            int16_t i2, int16_t j1, int16_t j2);

// out = sqrt(u*u + v*v + 1e-36); either input above 1e25 gives 1e30.
void GMGNTD(const float* u, const float* v, float* out, int32_t nx, int32_t ny, int16_t i1, int16_t i2,
            int16_t j1, int16_t j2);

// out = function of in, chosen by the command word: "SINE", "COSN", "TNGT"
// (argument in degrees), "ATAN", "ASIN", "ACOS" (result in degrees), "ALOG",
// "LG10", "ABSV", "EXPP", "EX10", "INVS", "SQRT" (signed root). A point whose
// input is above 1e29 is not written; a result out of the function's domain,
// and every point of an unknown code, is 1e30.
void GMATH(const float* in, float* out, Word function, int32_t nx, int32_t ny, int16_t i1, int16_t i2,
           int16_t j1, int16_t j2);

// a = larger of a and b when mode > 0, smaller when mode <= 0. Where either
// is above 1e30 a keeps its value.
void MAXMIN(float* a, const float* b, int32_t nx, int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2,
            int16_t mode);

// Replaces the values on one side of the threshold: mode > 0 those >=
// threshold, mode <= 0 those < threshold. The replacement is the threshold
// when |mode| < 10 and 1e30 when |mode| >= 10. Values above 1e25 stay.
void GRPLAC(float* grid, int32_t nx, int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2,
            float threshold, int16_t mode);

// GRPLAC with threshold +1e-25 (mode >= 0) or -1e-25 (mode < 0): mode 1 turns
// positive values into 1e-25, mode -1 negative values into -1e-25, |mode| >=
// 10 makes those points 1e30.
void ZEROPM(float* grid, int32_t nx, int32_t ny, int16_t i1, int16_t i2, int16_t j1, int16_t j2,
            int16_t mode);

// b = a over the whole grid; with swap not 0 the two grids are exchanged.
void GCOPY(float* a, float* b, int32_t nx, int32_t ny, int32_t swap);

// Statistics of the whole grid over the values strictly below limit (the
// others are counted as missing); a value of exactly 0 is taken as 1e-30.
// Minimum starts at 1e30, maximum at -1e30. Status 999 when at most one
// value is valid (mean and standard deviation 0); 998 when the field is flat
// (relative range below 1e-4; mean set, standard deviation 0); otherwise 0
// with the population standard deviation (1e-15 when the variance is 1e-30
// or less).
void GDSTAT(const float* grid, int32_t nx, int32_t ny, float limit, int32_t& missingCount, float& minimum,
            float& maximum, float& mean, float& stdDev, int32_t& status);

}  // namespace kest
