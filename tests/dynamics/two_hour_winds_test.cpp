// The Jacobian, front speed and frontal waves, and the two-hour winds on
// analytic fixture files, against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "command/state.h"
#include "dynamics/diagnostics.h"
#include "dynamics/pv_fixtures.h"

namespace kest {
namespace {

using test::AnalyticField;

auto windConstant(double v) {
    return [v](double, double) { return v; };
}

class TwoHourWinds : public test::PolarFile {
  protected:
    // Slot k filled with f(x, y).
    template <class F>
    void fill(int k, F f) {
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) slot(k)[at(i, j)] = float(f(test::xOf(i), test::yOf(j)));
    }
    void expectEverywhere(int k, double expected, double tolerance) {
        for (size_t p = 0; p < points(); ++p)
            ASSERT_NEAR(slot(k)[p], expected, tolerance) << "slot " << k << " " << p;
    }
};

TEST_F(TwoHourWinds, JacobianOfTheDistances) {
    open({{"HGHT", " 500", 0, windConstant(5500.0)}});
    auto x = [](double xx, double) { return xx; };
    auto y = [](double, double yy) { return yy; };
    struct Case {
        const char* name;
        std::function<double(double, double)> a, b;
        double expected;
    };
    const Case cases[] = {
        {"J(x, y)", x, y, 1.0},
        {"J(y, x)", y, x, -1.0},
        {"J(x, x)", x, x, 0.0},
        // J(x^2 / L, y) = 2x / L: centred differences of a quadratic are exact.
        {"J(x^2/L, y)", [](double xx, double) { return xx * xx / 1.0e6; }, y, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(3, [](double, double) { return 77.0; });
        fill(4, c.a);
        fill(5, c.b);
        int32_t count = 5;
        CALCJCBN(stack, nx, ny, count);
        EXPECT_EQ(count, 4);
        if (std::string(c.name) == "J(x^2/L, y)") {
            // Inside: 2x / 1e6; the edge columns are one-sided.
            for (int i = 2; i < nx; ++i)
                ASSERT_NEAR(slot(4)[at(i, 5)], 2.0 * test::xOf(i) / 1.0e6, 1e-4) << i;
        } else {
            expectEverywhere(4, c.expected, 1e-6);
        }
        EXPECT_EQ(slot(3)[0], 77.0f);  // the grid below is untouched
    }
    // On the stack: "JCBN" replaces the pair; one grid is too few.
    at(" 500", 0);
    EXPECT_EQ(run("JCBN HGHT HGHT  500"), 0);
    EXPECT_EQ(commandState().evaluator.LastStackCount, 1);
    EXPECT_NEAR(stack[at(5, 5)], 0.0, 1e-9);
    EXPECT_NE(run("JCBN HGHT  500"), 0);
}

TEST_F(TwoHourWinds, InertialAdvectiveWindOfUniformWinds) {
    // One uniform wind at each hour: no advection, so the results are X v2
    // and -X u2 with X = v1 2D - u1 2D, D = 100 km.
    open({{"UGRD", " 500", 0, windConstant(5.0)},
          {"VGRD", " 500", 0, windConstant(-3.0)},
          {"UGRD", " 500", 24, windConstant(8.0)},
          {"VGRD", " 500", 24, windConstant(2.0)}});
    auto& fs = griddataState().fieldSelection;
    fs.HourPair = {0, 24};
    at(" 500", 12);
    int32_t count = 3, st = -1;
    CALCINAD(stack, nx, ny, count, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(count, 4);
    const double X = -3.0 * 2e5 - 5.0 * 2e5;  // -1.6e6
    expectEverywhere(3, X * 2.0, 0.5);
    expectEverywhere(4, -X * 8.0, 2.0);
    EXPECT_EQ(fs.ForecastHour, 12);
}

TEST_F(TwoHourWinds, IsallobaricWindOfARisingSlope) {
    // Z = 5500 + c t x: vg rises by g c / f every second, so the isallobaric
    // wind is (-g c / f^2, 0) = (-0.92219, 0) m/s.
    constexpr double c = 1.0e-9;
    open({{"HGHT", " 500", 0, windConstant(5500.0)},
          {"HGHT", " 500", 24, [](double x, double) { return 5500.0 + c * 86400.0 * x; }}});
    auto& fs = griddataState().fieldSelection;
    fs.HourPair = {0, 24};
    at(" 500", 0);
    int32_t count = 1, st = -1;
    CALCISAL(stack, nx, ny, count, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(count, 2);
    const double expected = -test::kGravity * c / (test::kCoriolis * test::kCoriolis);
    expectEverywhere(1, expected, 2e-3);
    expectEverywhere(2, 0.0, 1e-6);
    EXPECT_EQ(fs.ForecastHour, 0);

    // The same hour twice, or an hour the file lacks: missing, and the word
    // says which field it missed.
    struct Case {
        int16_t h1, h2;
        int32_t status;
    };
    for (const Case& k : {Case{24, 24, 0}, Case{0, 48, 301}}) {
        fs.HourPair = {k.h1, k.h2};
        int32_t n = 1;
        CALCISAL(stack, nx, ny, n, st);
        EXPECT_EQ(st, k.status);
        EXPECT_GT(slot(1)[0], 1e30f);
        EXPECT_GT(slot(2)[0], 1e30f);
    }
    EXPECT_NE(core::logContents().find(" ---- HGHT  500  48 NOT FOUND - TRY AGAIN"), std::string::npos);

    // Through the command line: the hour pair from "SFHS", two grids.
    at(" 500", 0);
    EXPECT_EQ(run("ISAL  500 SFHS   0  24"), 0);
    EXPECT_EQ(commandState().evaluator.LastStackCount, 2);
    EXPECT_NEAR(stack[at(5, 5)], expected, 2e-3);
    EXPECT_EQ(fs.ForecastHour, 0);
}

TEST_F(TwoHourWinds, StraightIsentropesHaveNoFrontSpeedOrWaves) {
    // theta-e rising 1 K per 100 km northward, the same at every point of a
    // row; a sheared, divergent wind and a sloping height.
    open({{"THTE", " 850", 0, [](double, double y) { return 300.0 + 1e-5 * y; }},
          {"UGRD", " 850", 0, [](double x, double y) { return 3e-5 * x + 1e-5 * y; }},
          {"VGRD", " 850", 0, [](double x, double y) { return -2e-5 * x + 4e-5 * y; }},
          {"HGHT", " 850", 0, [](double x, double y) { return 1500.0 + 1e-4 * x - 2e-4 * y; }}});
    at(" 850", 0);
    fill(1, [](double, double) { return 7.0; });
    int32_t st = -1;
    FRNTSPEED(stack, nx, ny, 2, st);
    EXPECT_EQ(st, 0);
    expectEverywhere(2, 0.0, 1e-12);
    expectEverywhere(3, 0.0, 1e-12);
    FRNTWAVE(stack, nx, ny, 2, st);
    EXPECT_EQ(st, 0);
    expectEverywhere(2, 0.0, 1e-12);
    expectEverywhere(1, 7.0, 0.0);

    // The words push one and two grids.
    at(" 850", 0);
    EXPECT_EQ(run("FNSP"), 0);
    EXPECT_EQ(commandState().evaluator.LastStackCount, 2);
    at(" 850", 0);
    EXPECT_EQ(run("FNTW"), 0);
    EXPECT_EQ(commandState().evaluator.LastStackCount, 1);
}

TEST_F(TwoHourWinds, FrontSpeedOfACurvedFront) {
    // theta-e = 300 + q y^2: S = 2 q y, grad S = (0, 2q); with u = a x + b y
    // and v = c x + e y the front speed is (v_x 2q, v_y 2q) = (2qc, 2qe).
    constexpr double q = 1e-11, cc = -2e-5, e = 4e-5;
    open({{"THTE", " 850", 0, [](double, double y) { return 300.0 + q * y * y; }},
          {"UGRD", " 850", 0, [](double x, double y) { return 3e-5 * x + 1e-5 * y; }},
          {"VGRD", " 850", 0, [cc, e](double x, double y) { return cc * x + e * y; }}});
    at(" 850", 0);
    int32_t st = -1;
    FRNTSPEED(stack, nx, ny, 1, st);
    ASSERT_EQ(st, 0);
    // Away from the rows whose one-sided differences of S are not exact;
    // within 1 % (the packing of the quadratic field).
    for (int j = 3; j <= ny - 2; ++j)
        for (int i = 1; i <= nx; ++i) {
            ASSERT_NEAR(slot(1)[at(i, j)], 2 * q * cc, 4e-18) << i << "," << j;
            ASSERT_NEAR(slot(2)[at(i, j)], 2 * q * e, 8e-18) << i << "," << j;
        }
}

}  // namespace
}  // namespace kest
