// Ertel potential vorticity of a column of pressure levels. The fixture
// column has theta linear in the Exner function pi = cp (p / 1000 hPa)^kappa,
// theta = 400 - b (pi - 520) + G y, and u = -W y - s pi at every level, so
// that with b, G, W and s constants
//   d(theta)/d(pi) = -b,  du/d(pi) = -s,  d(theta)/dy = G,  zeta = W,
// and the potential vorticity at a level is
//   PV = -g (kappa pi / p) [eta theta_pi + u_pi theta_y - v_pi theta_x]
//      =  g (kappa pi / p) [(f + W) b + s G],
// which the test works out with p in Pa and scales by 1e4.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dynamics/diagnostics.h"
#include "dynamics/pv_fixtures.h"
#include "dynamics/state.h"

namespace kest {
namespace {

using test::AnalyticField;

constexpr double kCp = 1004.5, kKappa = 0.2857143, kG = 9.81;

double exner(double p) { return kCp * std::pow(p / 1000.0, kKappa); }

struct PvColumn {
    double b = 0.2, G = 0.0, W = 0.0, s = 0.0;
};

class ErtelPV : public test::PolarFile {
  protected:
    void openColumn(const PvColumn& c, const std::vector<int>& levels, double coriolis = test::kCoriolis) {
        std::vector<AnalyticField> fields;
        for (int p : levels) {
            char code[8];
            std::snprintf(code, sizeof code, "%4d", p);
            const double pi = exner(p);
            fields.push_back({"THTA", code, 0,
                              [c, pi](double, double y) { return 400.0 - c.b * (pi - 520.0) + c.G * y; }});
            fields.push_back(
                {"UGRD", code, 0, [c, pi](double, double y) { return -c.W * y - c.s * (pi - 800.0); }});
            fields.push_back({"VGRD", code, 0, [](double, double) { return 0.0; }});
            fields.push_back({"HGHT", code, 0, [p](double, double) { return 10000.0 - 10.0 * p; }});
        }
        open(fields, coriolis);
    }
    // The closed form at level p (hPa), 1e4 x PV.
    static double expected(const PvColumn& c, double p, double f) {
        return 1e4 * kG * kKappa * exner(p) / (100.0 * p) * ((f + c.W) * c.b + c.s * c.G);
    }
    int32_t erpv() {
        int32_t st = -1;
        CALCERPV(stack, nx, ny, 2, st);
        return st;
    }
};

// Levels every 25 hPa from 1000 to 100 hPa: fine enough that the half-level
// scheme meets the closed form within 0.3 % in the middle of the column.
std::vector<int> pvColumn(int top = 100, int step = 25) {
    std::vector<int> levels;
    for (int p = 1000; p >= top; p -= step) levels.push_back(p);
    return levels;
}

TEST_F(ErtelPV, ColumnsAgainstTheClosedForm) {
    // A baroclinic column in thermal-wind balance with the streamfunction's
    // f of 1e-4: du/d(pi) = 1e4 d(theta)/dy, so s = -1e4 G.
    const PvColumn balanced{0.2, 2.0e-5, 0.0, -0.2};
    const PvColumn balancedSheared{0.2, 2.0e-5, 2.0e-5, -0.2};
    struct Case {
        const char* name;
        PvColumn column;
        double coriolis;
        const char* level;
        double tolerance;  // relative
        std::vector<int> levels;
    };
    const Case cases[] = {
        {"resting stable air", {0.2, 0.0, 0.0, 0.0}, test::kCoriolis, " 500", 3e-3, pvColumn()},
        {"southern hemisphere", {0.2, 0.0, 0.0, 0.0}, -test::kCoriolis, " 500", 3e-3, pvColumn()},
        // Cyclonic shear of u northward: eta = f + W.
        {"cyclonic shear", {0.2, 0.0, 2.0e-5, 0.0}, test::kCoriolis, " 500", 3e-3, pvColumn()},
        {"southern cyclonic shear", {0.2, 0.0, -2.0e-5, 0.0}, -test::kCoriolis, " 500", 3e-3, pvColumn()},
        // theta rising northward, the westerly weakening upward.
        {"baroclinic", balanced, test::kCoriolis, " 500", 3e-3, pvColumn()},
        {"baroclinic and sheared", balancedSheared, test::kCoriolis, " 700", 3e-3, pvColumn()},
        // The second level takes the shear of its lower half level from the
        // balanced wind below the column; the lowest level takes that half
        // level's value.
        {"second level", balancedSheared, test::kCoriolis, " 975", 1e-2, pvColumn()},
        {"lowest level", balancedSheared, test::kCoriolis, "1000", 2.5e-2, pvColumn()},
        {"sixty-one levels", balanced, test::kCoriolis, " 505", 3e-3, pvColumn(100, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openColumn(c.column, c.levels, c.coriolis);
        at(c.level, 0);
        ASSERT_EQ(erpv(), 0);
        const double want = expected(c.column, std::stod(c.level), c.coriolis);
        for (int j = 2; j <= ny - 1; ++j)
            for (int i = 2; i <= nx - 1; ++i)
                ASSERT_NEAR(slot(2)[at(i, j)], want, std::fabs(want) * c.tolerance) << i << "," << j;
        EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(c.level));
        const int index = (1000 - std::stoi(c.level)) / (c.levels[0] - c.levels[1]) + 1;
        EXPECT_EQ(dynamicsState().potentialVorticity.CurrentLevelIndex, index);
    }
}

TEST_F(ErtelPV, ShortListsAndOtherLevelsLeaveMissing) {
    struct Case {
        const char* name;
        std::vector<int> levels;
        const char* current;
        int32_t status;
    };
    const Case cases[] = {
        {"four levels", {1000, 850, 700, 500}, " 500", 2},
        {"five levels", {1000, 850, 700, 500, 300}, " 500", 0},
        {"a level outside the list", {1000, 850, 700, 500, 300}, " 400", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openColumn(PvColumn{}, c.levels);
        at(c.current, 0);
        const size_t mark = core::logContents().size();
        std::fill(stack.begin(), stack.end(), 5.0f);
        EXPECT_EQ(erpv(), c.status);
        const std::string log = core::logContents().substr(mark);
        const size_t countLine = log.find("GETPARCEL: LEVEL COUNT = " + std::to_string(c.levels.size()));
        EXPECT_NE(countLine, std::string::npos);
        EXPECT_NE(log.find("GETPARCEL: LEVEL =  500", countLine), std::string::npos);
        if (c.status != 0) {
            EXPECT_GT(slot(2)[at(5, 5)], 1e30f);
        } else
            EXPECT_LT(slot(2)[at(5, 5)], 1.0f);
        EXPECT_EQ(slot(1)[0], 5.0f);
    }
}

// theta that falls upward is raised to 0.01 K above the level below before
// any derivative: a column falling by 1 K a level gives what a neutral column
// gives, a small positive value, never a negative one.
TEST_F(ErtelPV, UnstableColumnsAreMadeJustStable) {
    std::vector<float> results;
    for (double b : {0.0, -0.02}) {  // theta constant, theta falling upward
        openColumn(PvColumn{b, 0.0, 0.0, 0.0}, pvColumn());
        at(" 500", 0);
        ASSERT_EQ(erpv(), 0);
        results.push_back(slot(2)[at(5, 5)]);
    }
    EXPECT_GT(results[0], 0.0f);
    EXPECT_FLOAT_EQ(results[1], results[0]);
    // 0.01 K over the Exner step of 25 hPa near 500 hPa (about 11.6 J/kg/K)
    // is about 1e-3 of the stable column's 0.2: far below it.
    openColumn(PvColumn{0.2, 0.0, 0.0, 0.0}, pvColumn());
    at(" 500", 0);
    ASSERT_EQ(erpv(), 0);
    EXPECT_LT(results[0], 0.01f * slot(2)[at(5, 5)]);
}

}  // namespace
}  // namespace kest
