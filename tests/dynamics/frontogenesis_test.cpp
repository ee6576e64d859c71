// Frontogenesis of theta by analytic wind pairs: Petterssen's function and the
// terms of the scalar and rotational functions of Keyser, Reeder and Reed
// (1988) against their closed forms. With a = 1e-5 s-1 and G = 1e-5 K/m:
//   pure stretching u = a x, v = -a y across isentropes parallel to x:
//     Petterssen 2 a G x 1.08e10 = 2.16; along x: -2.16;
//     Fn deformation a G, divergence 0; Fs deformation 0;
//   solid rotation u = -W y, v = W x: Fs vorticity term G W.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "command/state.h"
#include "dynamics/diagnostics.h"
#include "dynamics/pv_fixtures.h"
#include "griddata/derived_fields.h"

namespace kest {
namespace {

using test::AnalyticField;
using Fn = std::function<double(double, double)>;

constexpr double kFrontA = 1.0e-5;
constexpr double kFrontG = 1.0e-5;
const double root2 = std::sqrt(2.0);

class Frontogenesis : public test::PolarFile {
  protected:
    // Theta at five pressure levels (the twins need a level list), the same
    // pattern at each, 10 K warmer per level up.
    void openTheta(const Fn& theta,
                   const std::vector<const char*>& levels = {"1000", " 850", " 700", " 500", " 300"}) {
        std::vector<AnalyticField> fields;
        double offset = 0.0;
        for (const char* l : levels) {
            fields.push_back(
                {"THTA", l, 0, [theta, offset](double x, double y) { return theta(x, y) + offset; }});
            offset += 10.0;
        }
        open(fields);
    }
    // The wind pair of the fixture grid.
    void winds(const Fn& u, const Fn& v) {
        uu.resize(points());
        vv.resize(points());
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) {
                uu[at(i, j)] = float(u(test::xOf(i), test::yOf(j)));
                vv[at(i, j)] = float(v(test::xOf(i), test::yOf(j)));
            }
        out.assign(points(), -1.0f);
    }
    std::vector<float> uu, vv, out;
};

const Fn stretchU = [](double x, double) { return kFrontA * x; };
const Fn stretchV = [](double, double y) { return -kFrontA * y; };

TEST_F(Frontogenesis, PetterssenAgainstTheAxisOfDilatation) {
    struct Case {
        const char* name;
        Fn u, v, theta;
        double expected;
    };
    const Case cases[] = {
        {"stretching across isentropes along x", stretchU, stretchV,
         [](double, double y) { return 300 + kFrontG * y; }, 2.16},
        {"stretching along the gradient", stretchU, stretchV, [](double x, double) { return 300 + kFrontG * x; },
         -2.16},
        // Shearing deformation u = a y, v = a x: the axis of dilatation lies
        // at 45 degrees.
        {"shearing, gradient across the axis", [](double, double y) { return kFrontA * y; },
         [](double x, double) { return kFrontA * x; }, [](double x, double y) { return 300 + kFrontG * (y - x) / root2; },
         2.16},
        {"shearing, gradient along the axis", [](double, double y) { return kFrontA * y; },
         [](double x, double) { return kFrontA * x; }, [](double x, double y) { return 300 + kFrontG * (x + y) / root2; },
         -2.16},
        // Convergence u = -a x, v = -a y: -(-2a) G x 1.08e10.
        {"convergence", [](double x, double) { return -kFrontA * x; }, [](double, double y) { return -kFrontA * y; },
         [](double, double y) { return 300 + kFrontG * y; }, 2.16},
        {"no gradient", stretchU, stretchV, [](double, double) { return 300.0; }, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openTheta(c.theta);
        winds(c.u, c.v);
        int32_t st = -1;
        std::vector<float> work(kFrontogenesisWorkGrids * points());
        CALCFRTG(uu.data(), vv.data(), out.data(), work, nx, ny, st);
        ASSERT_EQ(st, 0);
        for (size_t p = 0; p < points(); ++p) ASSERT_NEAR(out[p], c.expected, 2e-3) << p;
    }
}

TEST_F(Frontogenesis, TermsOfTheScalarAndRotationalFunctions) {
    constexpr double W = 2.0e-5;
    struct Case {
        const char* word;
        int mode;
        Fn u, v, theta;
        double expected;
    };
    const Fn northward = [](double, double y) { return 300 + kFrontG * y; };
    const Case cases[] = {
        {"EFGD", 2, stretchU, stretchV, northward, kFrontA * kFrontG},
        {"EFGD", 2, stretchU, stretchV, [](double x, double) { return 300 + kFrontG * x; }, -kFrontA * kFrontG},
        {"EFGG", 4, stretchU, stretchV, northward, 0.0},
        // Divergence 2a: -1/2 G 2a.
        {"EFGG", 4, [](double x, double) { return kFrontA * x; }, [](double, double y) { return kFrontA * y; }, northward,
         -kFrontA * kFrontG},
        {"RFGD", 2, stretchU, stretchV, northward, 0.0},
        // Shearing deformation F = 2a with isentropes along x: 1/(2G) G^2 2a.
        {"RFGD", 2, [](double, double y) { return kFrontA * y; }, [](double x, double) { return kFrontA * x; }, northward,
         kFrontA * kFrontG},
        {"RFGV", 4, [](double, double y) { return -W * y; }, [](double x, double) { return W * x; },
         northward, kFrontG * W},
        {"RFGV", 4, stretchU, stretchV, northward, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        openTheta(c.theta);
        winds(c.u, c.v);
        int32_t st = -1;
        if (c.word[0] == 'E')
            CALCESCALARFRNTG(uu.data(), vv.data(), out.data(), nx, ny, c.mode, st);
        else
            CALCROTFRNTG(uu.data(), vv.data(), out.data(), nx, ny, c.mode, st);
        ASSERT_EQ(st, 0);
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) {
                const float v = out[at(i, j)];
                if (i == 1 || j == 1 || i == nx || j == ny)
                    ASSERT_GT(v, 1e30f) << "edge " << i << "," << j;
                else
                    ASSERT_NEAR(v, c.expected, 1e-14) << i << "," << j;
            }
    }
}

TEST_F(Frontogenesis, LevelListAndVerticalMotion) {
    const Fn northward = [](double, double y) { return 300 + kFrontG * y; };
    struct Case {
        const char* name;
        std::vector<const char*> levels;
        const char* current;
        int mode;
        int32_t status;
        const char* logged;
    };
    const Case cases[] = {
        {"four levels", {"1000", " 850", " 700", " 500"}, " 850", 2, 2, "GETPARCEL: LEVEL COUNT = 4"},
        {"the level not in the list", {"1000", " 850", " 700", " 500", " 300"}, " 400", 2, 2, nullptr},
        // The deformation term needs no vertical motion; the tilting term
        // does, and the file has none.
        {"deformation", {"1000", " 850", " 700", " 500", " 300"}, " 850", 2, 0, nullptr},
        {"tilting",
         {"1000", " 850", " 700", " 500", " 300"},
         " 850",
         3,
         301,
         " ---- VVEL  850   0 NOT FOUND"},
        {"all terms",
         {"1000", " 850", " 700", " 500", " 300"},
         " 850",
         1,
         301,
         " ---- VVEL  850   0 NOT FOUND"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openTheta(northward, c.levels);
        winds(stretchU, stretchV);
        at(c.current, 0);
        const size_t mark = core::logContents().size();
        int32_t st = -1;
        CALCESCALARFRNTG(uu.data(), vv.data(), out.data(), nx, ny, c.mode, st);
        EXPECT_EQ(st, c.status);
        if (c.logged) {
            EXPECT_NE(core::logContents().find(c.logged, mark), std::string::npos);
        }
    }
}

// The tilting term through a stand-in for the vertical-motion builder that
// gives w = q x at 850 hPa, with T = 250 K: omega = -850 w 9.807 / (250 x
// 28704) and d(theta)/dp = -20 K / 300 hPa from the levels on either side.
TEST_F(Frontogenesis, TiltingTermOfAVerticalMotionSlope) {
    constexpr double q = 1.0e-6;
    griddata::registerDerivedField(DerivedRoutine::GETOMEGAVVEL, [](const DerivedFieldCall& call) {
        if (call.parameter != Word("VVEL")) return 301;
        for (int j = 1; j <= call.ny; ++j)
            for (int i = 1; i <= call.nx; ++i)
                call.grids[size_t(j - 1) * size_t(call.nx) + size_t(i - 1)] = float(q * test::xOf(i));
        return 0;
    });
    const double omegaX = -850.0 * q * 9.807 / (250.0 * 28704.0);
    const double thetaP = -20.0 / 300.0;
    struct Case {
        const char* name;
        bool scalar;
        int mode;
        Fn theta;
        double expected;
    };
    const Fn eastward = [](double x, double) { return 300 + kFrontG * x; };
    const Fn northward = [](double, double y) { return 300 + kFrontG * y; };
    const Case cases[] = {
        // -(1/G) theta_p omega_x G.
        {"scalar, gradient along the slope", true, 3, eastward, -thetaP * omegaX},
        {"scalar, gradient across the slope", true, 3, northward, 0.0},
        // (1/G) theta_p omega_x G.
        {"rotational, gradient across the slope", false, 3, northward, thetaP * omegaX},
        {"rotational, gradient along the slope", false, 3, eastward, 0.0},
        // Stretching along the gradient: 1e9 (-a G - theta_p omega_x).
        {"scalar, all terms", true, 1, eastward, 1e9 * (-kFrontA * kFrontG - thetaP * omegaX)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AnalyticField> fields;
        double offset = 0.0;
        for (const char* l : {"1000", " 850", " 700", " 500", " 300"}) {
            const Fn theta = c.theta;
            fields.push_back(
                {"THTA", l, 0, [theta, offset](double x, double y) { return theta(x, y) + offset; }});
            offset += 10.0;
        }
        fields.push_back({"TEMP", " 850", 0, [](double, double) { return 250.0; }});
        open(fields);
        winds(stretchU, stretchV);
        int32_t st = -1;
        if (c.scalar)
            CALCESCALARFRNTG(uu.data(), vv.data(), out.data(), nx, ny, c.mode, st);
        else
            CALCROTFRNTG(uu.data(), vv.data(), out.data(), nx, ny, c.mode, st);
        ASSERT_EQ(st, 0);
        const double tolerance = std::max(std::fabs(c.expected) * 1e-3, c.mode == 1 ? 1e-6 : 1e-16);
        for (int j = 2; j <= ny - 1; ++j)
            for (int i = 2; i <= nx - 1; ++i)
                ASSERT_NEAR(out[at(i, j)], c.expected, tolerance) << i << "," << j;
    }
}

// The words on the stack: u below v ("FRTG VGRD UGRD  850"); the term of the
// twins is kept for a later word of the family.
TEST_F(Frontogenesis, WordsReplaceTheWindPair) {
    open({{"THTA", "1000", 0, [](double, double y) { return 290 + kFrontG * y; }},
          {"THTA", " 850", 0, [](double, double y) { return 300 + kFrontG * y; }},
          {"THTA", " 700", 0, [](double, double y) { return 310 + kFrontG * y; }},
          {"THTA", " 500", 0, [](double, double y) { return 320 + kFrontG * y; }},
          {"THTA", " 300", 0, [](double, double y) { return 330 + kFrontG * y; }},
          {"UGRD", " 850", 0, stretchU},
          {"VGRD", " 850", 0, stretchV}});
    struct Case {
        const char* set;
        double expected;
        int32_t shapeMode;
    };
    const Case cases[] = {
        {"FRTG VGRD UGRD  850", 2.16, -1},
        {"EFGD VGRD UGRD  850", kFrontA * kFrontG, 2},
        {"EFGX VGRD UGRD  850", kFrontA * kFrontG, 2},
        {"RFGV VGRD UGRD  850", 0.0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        at(" 850", 0);
        ASSERT_EQ(run(c.set), 0);
        EXPECT_EQ(commandState().evaluator.LastStackCount, 1);
        EXPECT_NEAR(stack[at(5, 5)], c.expected, std::fabs(c.expected) * 1e-3 + 1e-15);
        if (c.shapeMode > 0) {
            EXPECT_EQ(commandState().evaluator.ShapeMode, c.shapeMode);
        }
    }
    // One grid is too few.
    at(" 850", 0);
    EXPECT_NE(run("FRTG UGRD  850"), 0);
    EXPECT_NE(run("EFGD UGRD  850"), 0);
}

}  // namespace
}  // namespace kest
