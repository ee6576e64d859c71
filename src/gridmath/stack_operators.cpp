/*
 * Arithmetic on the grid stack: copies and swaps, sums, products, scalar-vector fluxes, dot and
 * cross products, and component selection. Slots turns 1-based slot numbers into pointers and
 * checks that the count is deep enough and that its slots fit the stack and the labels. Each stack
 * routine makes that check first; on failure it sets status 11 (UVCOMP does nothing) and leaves
 * everything unchanged. Otherwise it combines the top grids into a lower slot, lowers the count,
 * and writes the labels of the slots it filled. The element work is done by GSUMDF, GMLTDV and
 * GCOPY.
 */
#include "gridmath/stack_operators.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/log.h"
#include "core/textio.h"
#include "gridmath/grid_kernels.h"

namespace kest {
namespace {

// Inputs above this make a dot or cross product missing.
constexpr float kProductLimit = 1.0e20f;

// The slots of a stack of NX*NY grids, numbered from 1.
class Slots {
  public:
    // n_ is 0 for a non-positive dimension, so usable fails and no slot pointer is formed.
    Slots(std::span<float> stack, int32_t nx, int32_t ny)
        : stack_(stack), nx_(nx), ny_(ny), n_(nx > 0 && ny > 0 ? size_t(nx) * size_t(ny) : 0) {}
    // The count is at least depth and every slot up to it lies in the stack
    // (and in the labels when labels are written).
    bool usable(int32_t count, int32_t depth, size_t labels = SIZE_MAX) const {
        // count x n within the size keeps slots 1 to count inside the stack. Label k - 1 belongs
        // to slot k. Example: nx = ny = 10 and count 3 need 300 floats.
        return n_ > 0 && count >= depth && size_t(count) * n_ <= stack_.size() &&
               (labels == SIZE_MAX || size_t(count) <= labels);
    }
    // There is no bounds check here; callers must pass usable first.
    float* operator[](int32_t slot) const { return stack_.data() + size_t(slot - 1) * n_; }
    // The kernels take int16 bounds.
    int16_t lastColumn() const { return int16_t(std::min<int32_t>(nx_, INT16_MAX)); }
    int16_t lastRow() const { return int16_t(std::min<int32_t>(ny_, INT16_MAX)); }

  private:
    std::span<float> stack_;
    int32_t nx_, ny_;
    size_t n_;
};

// out = a (op) b over the whole grid, through the element-wise kernels.
void sumOrDifference(const Slots& s, const float* a, const float* b, float* out, int16_t sign, int32_t nx,
                     int32_t ny) {
    // Callers pass the top grid as a and the grid below it as both b and out, so the result
    // replaces the lower grid.
    GSUMDF(a, b, out, sign, nx, ny, 1, s.lastColumn(), 1, s.lastRow());
}

void productOrQuotient(const Slots& s, const float* a, const float* b, float* out, int16_t sign, int32_t nx,
                       int32_t ny) {
    GMLTDV(a, b, out, sign, nx, ny, 1, s.lastColumn(), 1, s.lastRow());
}

// Writes f(ut, vt, us, vs) of the two top vectors into slot e-3 over the
// sub-rectangle.
template <class F>
void pairProduct(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int16_t i1, int16_t i2,
                 int16_t j1, int16_t j2, int32_t& status, F f) {
    const Slots s(stack, nx, ny);
    if (!s.usable(count, 4)) {
        status = 11;
        return;
    }
    const int32_t e = count;
    // us is both input and output. Each point reads all four values before writing, so working in
    // place is sound.
    float* us = s[e - 3];
    const float* vs = s[e - 2];
    const float* ut = s[e - 1];
    const float* vt = s[e];
    // Only the window is written; outside it the slot keeps the lower vector's u.
    const int32_t ia = std::max<int32_t>(i1, 1), ib = std::min<int32_t>(i2, nx);
    const int32_t ja = std::max<int32_t>(j1, 1), jb = std::min<int32_t>(j2, ny);
    for (int32_t j = ja; j <= jb; ++j)
        for (int32_t i = ia; i <= ib; ++i) {
            const size_t k = size_t(j - 1) * size_t(nx) + size_t(i - 1);
            const bool missing = ut[k] > kProductLimit || vt[k] > kProductLimit || us[k] > kProductLimit ||
                                 vs[k] > kProductLimit;
            // Any component above 1e20 makes the point kKernelMissing.
            us[k] = missing ? kKernelMissing : f(ut[k], vt[k], us[k], vs[k]);
        }
    count = e - 3;
    status = 0;
}

}  // namespace

// SGRCPY and SGRSWP differ only in the GCOPY mode, 0 and 1.
void SGRCPY(float* a, float* b, int32_t nx, int32_t ny) { GCOPY(a, b, nx, ny, 0); }

void SGRSWP(float* a, float* b, int32_t nx, int32_t ny) { GCOPY(a, b, nx, ny, 1); }

// Works per component: the u pair, then the v pair.
void VGRCPY(float* ua, float* va, float* ub, float* vb, int32_t nx, int32_t ny) {
    SGRCPY(ua, ub, nx, ny);
    SGRCPY(va, vb, nx, ny);
}

void VGRSWP(float* ua, float* va, float* ub, float* vb, int32_t nx, int32_t ny) {
    SGRSWP(ua, ub, nx, ny);
    SGRSWP(va, vb, nx, ny);
}

void SSUMDF(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int16_t sign,
            std::span<Word> labels, int32_t& status) {
    core::TraceScope t("ssumdf");
    const Slots s(stack, nx, ny);
    if (!s.usable(count, 2, labels.size())) {
        status = 11;
        return;
    }
    const int32_t e = count;
    // The top grid is combined with the one below, and the result goes into slot e - 1.
    sumOrDifference(s, s[e], s[e - 1], s[e - 1], sign, nx, ny);
    count = e - 1;
    // Label index e - 2 belongs to slot e - 1.
    labels[size_t(e - 2)] = Word("SSUM");
    std::string line = " " + core::fmtI(count, 4);
    // Logs the count, 4 wide, and the first twenty labels, with blank words past the end of the
    // labels.
    for (size_t k = 0; k < 20; ++k) line += " " + (k < labels.size() ? labels[k] : Word()).str();
    core::logLine(line);
    status = 0;
}

void VSUMDF(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int16_t sign,
            std::span<Word> labels, int32_t& status) {
    core::TraceScope t("vsumdf");
    const Slots s(stack, nx, ny);
    if (!s.usable(count, 4, labels.size())) {
        status = 11;
        return;
    }
    const int32_t e = count;
    // Example with count 6: slots 5 and 3 go into 3, slots 6 and 4 into 4, and the count becomes
    // 4.
    sumOrDifference(s, s[e - 1], s[e - 3], s[e - 3], sign, nx, ny);
    sumOrDifference(s, s[e], s[e - 2], s[e - 2], sign, nx, ny);
    count = e - 2;
    labels[size_t(e - 4)] = Word("USUM");
    labels[size_t(e - 3)] = Word("VSUM");
    status = 0;
}

void SMLTDV(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int16_t sign,
            std::span<Word> labels, int32_t& status) {
    core::TraceScope t("smltdv");
    const Slots s(stack, nx, ny);
    if (!s.usable(count, 2, labels.size())) {
        status = 11;
        return;
    }
    const int32_t e = count;
    // Same layout as SSUMDF, without the log line.
    productOrQuotient(s, s[e], s[e - 1], s[e - 1], sign, nx, ny);
    count = e - 1;
    labels[size_t(e - 2)] = Word("SPDT");
    status = 0;
}

void VMLTDV(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int16_t sign,
            std::span<Word> labels, int32_t& status) {
    core::TraceScope t("vmltdv");
    const Slots s(stack, nx, ny);
    if (!s.usable(count, 4, labels.size())) {
        status = 11;
        return;
    }
    const int32_t e = count;
    productOrQuotient(s, s[e - 1], s[e - 3], s[e - 3], sign, nx, ny);
    productOrQuotient(s, s[e], s[e - 2], s[e - 2], sign, nx, ny);
    count = e - 2;
    labels[size_t(e - 4)] = Word("UPDT");
    labels[size_t(e - 3)] = Word("VPDT");
    status = 0;
}

void SVMLDV(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, std::span<Word> labels,
            int32_t& status) {
    core::TraceScope t("svmldv");
    const Slots s(stack, nx, ny);
    if (!s.usable(count, 3, labels.size())) {
        status = 11;
        return;
    }
    const int32_t e = count;
    // The scalar on top (slot e) multiplies each component below it with a fixed mode of 1. It is
    // read twice and never written. Example with count 3: slot 1 is u, slot 2 is v, slot 3 is the
    // scalar.
    productOrQuotient(s, s[e], s[e - 1], s[e - 1], 1, nx, ny);
    productOrQuotient(s, s[e], s[e - 2], s[e - 2], 1, nx, ny);
    count = e - 1;
    labels[size_t(e - 3)] = Word("UFLX");
    labels[size_t(e - 2)] = Word("VFLX");
    status = 0;
}

void VDOTPR(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int16_t i1, int16_t i2,
            int16_t j1, int16_t j2, int32_t& status) {
    core::TraceScope t("vdotpr");
    // Example: top (1, 0) and lower (0, 1) give 0.
    pairProduct(stack, nx, ny, count, i1, i2, j1, j2, status,
                [](float ut, float vt, float us, float vs) { return ut * us + vt * vs; });
}

void VCRSPR(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int16_t i1, int16_t i2,
            int16_t j1, int16_t j2, int32_t& status) {
    core::TraceScope t("vcrspr");
    // Example: top (1, 0) and lower (0, 1) give 0 x 0 - 1 x 1 = -1.
    pairProduct(stack, nx, ny, count, i1, i2, j1, j2, status,
                [](float ut, float vt, float us, float vs) { return vt * us - ut * vs; });
}

void UVCOMP(std::span<float> stack, int32_t nx, int32_t ny, int32_t& count, int32_t component) {
    core::TraceScope t("uvcomp");
    const Slots s(stack, nx, ny);
    // There is no status; an unusable stack is left as it is.
    if (!s.usable(count, 2)) return;
    // With component 1 the top slot is simply dropped. Otherwise the two top grids first go
    // through SGRSWP, and slot count - 1 keeps what that leaves there.
    if (component != 1) SGRSWP(s[count - 1], s[count], nx, ny);
    --count;
}

void XCMPNT(std::span<const float> vector, float* out, int32_t nx, int32_t ny, int32_t& status) {
    const size_t n = nx > 0 && ny > 0 ? size_t(nx) * size_t(ny) : 0;
    // The vector needs 2n values, u first and then v.
    if (n == 0 || vector.size() < 2 * n) {
        status = 11;
        return;
    }
    std::copy(vector.begin(), vector.begin() + ptrdiff_t(n), out);
    status = 0;
}

void YCMPNT(std::span<const float> vector, float* out, int32_t nx, int32_t ny, int32_t& status) {
    const size_t n = nx > 0 && ny > 0 ? size_t(nx) * size_t(ny) : 0;
    if (n == 0 || vector.size() < 2 * n) {
        status = 11;
        return;
    }
    // The second half of the vector is v.
    std::copy(vector.begin() + ptrdiff_t(n), vector.begin() + ptrdiff_t(2 * n), out);
    status = 0;
}

}  // namespace kest
