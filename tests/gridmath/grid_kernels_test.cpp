// Element-wise grid kernels and whole-grid statistics, checked against values
// worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/grid.h"
#include "core/log.h"
#include "gridmath/grid_kernels.h"

namespace kest {
namespace {

constexpr float kKernelM = kMissing;  // 9.9E31

// Spells an expected one-row grid.
std::vector<float> kernelRow(std::vector<float> v) { return v; }

TEST(Aconst, FillsAndMarksFirstPoint) {
    Grid g(6, -1.0f);
    ACONST(g.data(), 3, 2, 5.0f);
    EXPECT_FLOAT_EQ(g[0], 5.005f);
    for (size_t k = 1; k < g.size(); ++k) EXPECT_EQ(g[k], 5.0f);

    // The marked point keeps the field from counting as flat: range
    // 0.005 / 5.005 is about 0.001, above 0.0001.
    int32_t miss = -1, st = -1;
    float mn, mx, mean, sd;
    GDSTAT(g.data(), 3, 2, 1.0e30f, miss, mn, mx, mean, sd, st);
    EXPECT_EQ(st, 0);
    EXPECT_FLOAT_EQ(mx, 5.005f);
    EXPECT_FLOAT_EQ(mn, 5.0f);

    // A zero field stays exactly zero and is flat.
    ACONST(g.data(), 3, 2, 0.0f);
    for (float v : g) EXPECT_EQ(v, 0.0f);
    GDSTAT(g.data(), 3, 2, 1.0e30f, miss, mn, mx, mean, sd, st);
    EXPECT_EQ(st, 998);
}

TEST(ArithmeticKernels, ConstantsSumsProductsAndTheirMissingRules) {
    // One row of five points; the threshold is "greater than", so 1e25 itself
    // is a present value.
    const std::vector<float> a = {5.0f, -2.0f, kKernelM, 1.0e25f, 2.0f};
    const std::vector<float> b = {3.0f, 4.0f, 1.0f, 1.0f, kKernelM};
    std::vector<float> out(5, -7.0f);

    GADDC(a.data(), out.data(), 1.5f, 5, 1, 1, 5, 1, 1);
    EXPECT_EQ(out, kernelRow({6.5f, -0.5f, 1.0e30f, 1.0e25f + 1.5f, 3.5f}));

    GMULTC(a.data(), out.data(), -2.0f, 5, 1, 1, 5, 1, 1);
    EXPECT_EQ(out, kernelRow({-10.0f, 4.0f, 1.0e30f, -2.0e25f, -4.0f}));

    GSUMDF(a.data(), b.data(), out.data(), 1, 5, 1, 1, 5, 1, 1);
    EXPECT_EQ(out, kernelRow({8.0f, 2.0f, 1.0e30f, 1.0e25f + 1.0f, 1.0e30f}));
    GSUMDF(a.data(), b.data(), out.data(), -1, 5, 1, 1, 5, 1, 1);
    EXPECT_EQ(out, kernelRow({2.0f, -6.0f, 1.0e30f, 1.0e25f - 1.0f, 1.0e30f}));
    GSUMDF(a.data(), b.data(), out.data(), 0, 5, 1, 1, 5, 1, 1);  // sign 0 adds
    EXPECT_EQ(out[0], 8.0f);

    GMLTDV(a.data(), b.data(), out.data(), 1, 5, 1, 1, 5, 1, 1);
    EXPECT_EQ(out, kernelRow({15.0f, -8.0f, 1.0e30f, 1.0e25f, 1.0e30f}));
    GMLTDV(a.data(), b.data(), out.data(), -1, 5, 1, 1, 5, 1, 1);
    EXPECT_FLOAT_EQ(out[0], 5.0f / 3.0f);
    EXPECT_EQ(out[1], -0.5f);
    EXPECT_EQ(out[2], 1.0e30f);
    EXPECT_EQ(out[4], 1.0e30f);
}

TEST(ArithmeticKernels, DivisorNearZeroIsGuarded) {
    const std::vector<float> a = {2.0f, 2.0f, 2.0f, 2.0f};
    const std::vector<float> b = {0.0f, -1.0e-30f, 1.0e-26f, -1.0e-24f};
    std::vector<float> out(4);
    GMLTDV(a.data(), b.data(), out.data(), -1, 4, 1, 1, 4, 1, 1);
    EXPECT_FLOAT_EQ(out[0], 2.0e25f);   // 0 taken as +1e-25
    EXPECT_FLOAT_EQ(out[1], -2.0e25f);  // tiny negative taken as -1e-25
    EXPECT_FLOAT_EQ(out[2], 2.0e25f);
    EXPECT_FLOAT_EQ(out[3], -2.0e24f);  // beyond 1e-25: used as it is
}

TEST(ArithmeticKernels, MagnitudeOfVector) {
    const std::vector<float> u = {3.0f, 0.0f, -5.0f, kKernelM, 1.0e20f};
    const std::vector<float> v = {4.0f, 0.0f, 12.0f, 1.0f, 1.0e20f};
    std::vector<float> out(5);
    GMGNTD(u.data(), v.data(), out.data(), 5, 1, 1, 5, 1, 1);
    EXPECT_FLOAT_EQ(out[0], 5.0f);
    EXPECT_FLOAT_EQ(out[1], 1.0e-18f);  // sqrt(1e-36)
    EXPECT_FLOAT_EQ(out[2], 13.0f);
    EXPECT_EQ(out[3], 1.0e30f);
    EXPECT_FLOAT_EQ(out[4], 1.41421356e20f);  // no overflow of the squares
}

TEST(ArithmeticKernels, OutputMayBeTheInput) {
    Grid g = {1.0f, 2.0f, kKernelM, 4.0f};
    GMULTC(g.data(), g.data(), 3.0f, 2, 2, 1, 2, 1, 2);
    EXPECT_EQ(g, (Grid{3.0f, 6.0f, 1.0e30f, 12.0f}));
    Grid h = {1.0f, 1.0f, 1.0f, 1.0f};
    GSUMDF(g.data(), h.data(), g.data(), -1, 2, 2, 1, 2, 1, 2);
    EXPECT_EQ(g, (Grid{2.0f, 5.0f, 1.0e30f, 11.0f}));
}

TEST(SubRectangle, OnlyPointsInsideChange) {
    // 4 x 3 grid holding 10*j + i; add 100 over columns 2..3, rows 2..3.
    const int nx = 4, ny = 3;
    Grid in(nx * ny), out(nx * ny, -1.0f);
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) core::at(in, nx, i, j) = float(10 * j + i);
    GADDC(in.data(), out.data(), 100.0f, nx, ny, 2, 3, 2, 3);
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            const bool inside = i >= 2 && i <= 3 && j >= 2;
            EXPECT_EQ(core::at(out, nx, i, j), inside ? float(10 * j + i + 100) : -1.0f) << i << "," << j;
        }

    // Empty rectangles change nothing.
    Grid before = out;
    GADDC(in.data(), out.data(), 1.0f, nx, ny, 3, 2, 1, 3);
    GMATH(in.data(), out.data(), Word("ABSV"), nx, ny, 1, 4, 3, 1);
    EXPECT_EQ(out, before);

    // Bounds beyond the grid are clipped to it (the sanitizer build checks
    // that nothing outside is touched).
    GMULTC(in.data(), out.data(), 1.0f, nx, ny, 0, 99, -5, 99);
    EXPECT_EQ(out, in);
}

TEST(Gmath, FunctionWordsTable) {
    struct Case {
        const char* code;
        float x;
        float want;
        float tol;
    };
    // Trigonometric words use 0.01745353 rad per degree and 57.295 degrees per
    // radian, so the results are slightly off the exact ones:
    // sin(30 * 0.01745353) = 0.5 + cos(30 deg) * 7.1e-6, atan(1) * 57.295 =
    // 0.78539816 * 57.295 = 44.99939.
    const Case cases[] = {
        {"SINE", 30.0f, 0.5000061f, 2e-6f}, {"COSN", 60.0f, 0.4999877f, 2e-6f},
        {"TNGT", 45.0f, 1.0000213f, 2e-6f}, {"ATAN", 1.0f, 44.99939f, 1e-4f},
        {"ASIN", 1.0f, 89.99878f, 1e-4f},   {"ACOS", 0.0f, 89.99878f, 1e-4f},
        {"ASIN", -0.5f, -29.99959f, 1e-4f}, {"ACOS", 1.0001f, 1.0e30f, 0.0f},
        {"ALOG", 2.7182818f, 1.0f, 1e-6f},  {"ALOG", 0.0f, 1.0e30f, 0.0f},
        {"ALOG", -3.0f, 1.0e30f, 0.0f},     {"ALOG", 1.0e-29f, 1.0e30f, 0.0f},
        {"LG10", 1000.0f, 3.0f, 1e-6f},     {"ABSV", -3.5f, 3.5f, 0.0f},
        {"EXPP", 1.0f, 2.7182818f, 1e-6f},  {"EXPP", -2.0f, 0.13533528f, 1e-7f},
        {"EXPP", 66.0f, 1.0e30f, 0.0f},     {"EX10", 2.0f, 100.0f, 1e-4f},
        {"EX10", -29.0f, 1.0e30f, 0.0f},    {"INVS", 4.0f, 0.25f, 0.0f},
        {"INVS", 0.0f, 1.0e25f, 0.0f},      {"INVS", -1.0e-30f, -1.0e25f, 0.0f},
        {"INVS", 1.0e25f, 1.0e30f, 0.0f},   {"SQRT", 16.0f, 4.0f, 0.0f},
        {"SQRT", -4.0f, -2.0f, 0.0f},       {"SQRT", 1.0e-26f, 1.0e30f, 0.0f},
        {"XXXX", 2.0f, 1.0e30f, 0.0f},      {"INV1", 2.0f, 1.0e30f, 0.0f},
    };
    for (const auto& c : cases) {
        float in = c.x, out = -7.0f;
        GMATH(&in, &out, Word(c.code), 1, 1, 1, 1, 1, 1);
        if (c.tol == 0.0f)
            EXPECT_EQ(out, c.want) << c.code << " " << c.x;
        else
            EXPECT_NEAR(out, c.want, c.tol) << c.code << " " << c.x;
    }
}

TEST(Gmath, MissingInputLeavesOutputAsItWas) {
    Grid g = {kKernelM, 4.0f, 1.0e30f, 1.0e29f};
    Grid out = {-1.0f, -1.0f, -1.0f, -1.0f};
    GMATH(g.data(), out.data(), Word("SQRT"), 4, 1, 1, 4, 1, 1);
    // 9.9E31 and 1e30 are above 1e29 and skipped; 1e29 itself is present.
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(out[1], 2.0f);
    EXPECT_EQ(out[2], -1.0f);
    EXPECT_FLOAT_EQ(out[3], 3.1622777e14f);
    // In place the missing point keeps its missing value.
    GMATH(g.data(), g.data(), Word("ABSV"), 4, 1, 1, 4, 1, 1);
    EXPECT_EQ(g[0], kKernelM);
    EXPECT_EQ(g[1], 4.0f);
}

TEST(Maxmin, LargerOrSmallerAndMissing) {
    Grid a = {1.0f, 5.0f, kKernelM, 2.0f};
    const Grid b = {3.0f, 4.0f, 7.0f, kKernelM};
    Grid hi = a, lo = a;
    MAXMIN(hi.data(), b.data(), 4, 1, 1, 4, 1, 1, 1);
    MAXMIN(lo.data(), b.data(), 4, 1, 1, 4, 1, 1, 0);
    EXPECT_EQ(hi, (Grid{3.0f, 5.0f, kKernelM, 2.0f}));
    EXPECT_EQ(lo, (Grid{1.0f, 4.0f, kKernelM, 2.0f}));

    // 1e30 written by GADDC for a missing point is not above 1e30, so
    // MAXMIN compares it like any value.
    Grid c = {kKernelM};
    GADDC(c.data(), c.data(), 1.0f, 1, 1, 1, 1, 1, 1);
    ASSERT_EQ(c[0], 1.0e30f);
    const Grid three = {3.0f};
    MAXMIN(c.data(), three.data(), 1, 1, 1, 1, 1, 1, -1);
    EXPECT_EQ(c[0], 3.0f);
}

TEST(Grplac, ModesTable) {
    struct Case {
        float threshold;
        int16_t mode;
        Grid want;
    };
    const Grid in = {-3.0f, 0.0f, 3.0f, 5.0f, 7.0f, kKernelM};
    const Case cases[] = {
        {5.0f, 1, {-3.0f, 0.0f, 3.0f, 5.0f, 5.0f, kKernelM}},         // cap at 5
        {5.0f, -1, {5.0f, 5.0f, 5.0f, 5.0f, 7.0f, kKernelM}},         // raise to 5
        {5.0f, 10, {-3.0f, 0.0f, 3.0f, 1.0e30f, 1.0e30f, kKernelM}},  // blank >= 5
        {0.0f, -10, {1.0e30f, 0.0f, 3.0f, 5.0f, 7.0f, kKernelM}},     // blank negatives
    };
    for (const auto& c : cases) {
        Grid g = in;
        GRPLAC(g.data(), 6, 1, 1, 6, 1, 1, c.threshold, c.mode);
        EXPECT_EQ(g, c.want) << "mode " << c.mode;
    }
}

TEST(Zeropm, PositiveOrNegativeToTinyOrMissing) {
    const Grid in = {-2.0f, 0.0f, 2.0f, kKernelM};
    struct Case {
        int16_t mode;
        Grid want;
    };
    const Case cases[] = {
        {1, {-2.0f, 0.0f, 1.0e-25f, kKernelM}},    {-1, {-1.0e-25f, 0.0f, 2.0f, kKernelM}},
        {0, {1.0e-25f, 1.0e-25f, 2.0f, kKernelM}}, {10, {-2.0f, 0.0f, 1.0e30f, kKernelM}},
        {-10, {1.0e30f, 0.0f, 2.0f, kKernelM}},
    };
    for (const auto& c : cases) {
        Grid g = in;
        ZEROPM(g.data(), 4, 1, 1, 4, 1, 1, c.mode);
        EXPECT_EQ(g, c.want) << "mode " << c.mode;
    }
}

TEST(Gcopy, CopiesOrSwapsWholeGrids) {
    Grid a = {1, 2, 3, 4, 5, 6}, b = {7, 8, 9, 10, 11, 12};
    GCOPY(a.data(), b.data(), 3, 2, 1);
    EXPECT_EQ(a, (Grid{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(b, (Grid{1, 2, 3, 4, 5, 6}));
    GCOPY(a.data(), b.data(), 3, 2, 0);
    EXPECT_EQ(b, a);
    EXPECT_EQ(a, (Grid{7, 8, 9, 10, 11, 12}));
}

struct Stats {
    int32_t missing = -1, status = -1;
    float mn = 0, mx = 0, mean = -1, sd = -1;
};
Stats stats(const Grid& g, int nx, int ny, float limit) {
    Stats s;
    GDSTAT(g.data(), nx, ny, limit, s.missing, s.mn, s.mx, s.mean, s.sd, s.status);
    return s;
}

TEST(Gdstat, HandWorkedStatistics) {
    // 1, 2, 3, 4: mean 2.5, variance 30/4 - 6.25 = 1.25.
    Stats s = stats({1, 2, 3, 4}, 2, 2, 1.0e30f);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.missing, 0);
    EXPECT_EQ(s.mn, 1.0f);
    EXPECT_EQ(s.mx, 4.0f);
    EXPECT_FLOAT_EQ(s.mean, 2.5f);
    EXPECT_FLOAT_EQ(s.sd, std::sqrt(1.25f));

    // Values not below the limit are missing: 9.9E31, and 1e30 with limit
    // 1e30. Left 2 and 4: mean 3, variance 10 - 9 = 1.
    s = stats({2, kKernelM, 4, 1.0e30f}, 4, 1, 1.0e30f);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.missing, 2);
    EXPECT_FLOAT_EQ(s.mean, 3.0f);
    EXPECT_FLOAT_EQ(s.sd, 1.0f);

    // A limit inside the data: 3 is not below 3.
    s = stats({1, 2, 3, 4}, 4, 1, 3.0f);
    EXPECT_EQ(s.missing, 2);
    EXPECT_FLOAT_EQ(s.mean, 1.5f);
    EXPECT_FLOAT_EQ(s.sd, 0.5f);

    // 0 counts as 1e-30: 1e-30 and -2 give mean -1, variance 2 - 1 = 1.
    s = stats({0, -2}, 2, 1, 1.0e30f);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.mx, 1.0e-30f);
    EXPECT_FLOAT_EQ(s.mean, -1.0f);
    EXPECT_FLOAT_EQ(s.sd, 1.0f);
}

TEST(Gdstat, TooFewValuesFlatFieldsAndTinyVariance) {
    // Nothing valid: counters as they started.
    Stats s = stats({kKernelM, kKernelM, kKernelM}, 3, 1, 1.0e30f);
    EXPECT_EQ(s.status, 999);
    EXPECT_EQ(s.missing, 3);
    EXPECT_EQ(s.mean, 0.0f);
    EXPECT_EQ(s.sd, 0.0f);
    EXPECT_EQ(s.mn, 1.0e30f);
    EXPECT_EQ(s.mx, -1.0e30f);

    // One valid value is still too few.
    s = stats({kKernelM, 7, kKernelM}, 3, 1, 1.0e30f);
    EXPECT_EQ(s.status, 999);
    EXPECT_EQ(s.mean, 0.0f);
    EXPECT_EQ(s.mn, 7.0f);

    // Zeros: every value 1e-30, range 0.
    s = stats({0, 0, 0, 0}, 2, 2, 1.0e30f);
    EXPECT_EQ(s.status, 998);
    EXPECT_EQ(s.mn, 1.0e-30f);
    EXPECT_EQ(s.mx, 1.0e-30f);
    EXPECT_EQ(s.sd, 0.0f);

    // Relative range 0.005 / 100.005 = 5e-5 is flat; the mean is still set.
    s = stats({100.0f, 100.005f}, 2, 1, 1.0e30f);
    EXPECT_EQ(s.status, 998);
    EXPECT_NEAR(s.mean, 100.0025f, 1e-4f);
    EXPECT_EQ(s.sd, 0.0f);

    // 1e-16 and 2e-16: not flat (range/max 0.5) but the variance 2.5e-33 is
    // below 1e-30, so the deviation is reported as 1e-15.
    s = stats({1.0e-16f, 2.0e-16f}, 2, 1, 1.0e30f);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.sd, 1.0e-15f);
}

TEST(Gdstat, LargeAnalyticField) {
    // f(i, j) = i over a 1000 x 200 grid: mean (1000 + 1) / 2 = 500.5, population
    // variance (1000^2 - 1) / 12 = 83333.25.
    const int nx = 1000, ny = 200;
    Grid g(size_t(nx) * ny);
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) core::at(g, nx, i, j) = float(i);
    Stats s = stats(g, nx, ny, 1.0e30f);
    EXPECT_EQ(s.status, 0);
    EXPECT_FLOAT_EQ(s.mean, 500.5f);
    EXPECT_FLOAT_EQ(s.sd, std::sqrt(83333.25f));
}

TEST(KernelTrace, LowerCaseStartAndEndLines) {
    core::setTraceFlag(1);
    Grid a = {1.0f}, b = {2.0f};
    GADDC(a.data(), b.data(), 1.0f, 1, 1, 1, 1, 1, 1);
    GCOPY(a.data(), b.data(), 1, 1, 0);
    core::setTraceFlag(0);
    const std::string& log = core::logContents();
    EXPECT_NE(log.find("gaddc start\ngaddc end\n"), std::string::npos);
    EXPECT_NE(log.find("gcopy start\ngcopy end\n"), std::string::npos);

    // Without the flag nothing is written.
    const size_t len = log.size();
    GMATH(a.data(), b.data(), Word("ABSV"), 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(core::logContents().size(), len);
}

}  // namespace
}  // namespace kest
