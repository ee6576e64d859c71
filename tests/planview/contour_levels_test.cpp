// Contour tracer: interval, first and last level, labels and the level-count
// checks, against hand-worked cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/all_state.h"
#include "command/state.h"
#include "core/log.h"
#include "graphics/state.h"
#include "messages/state.h"
#include "planview/contour_tracer.h"
#include "planview_support.h"

namespace kest {
namespace {

// A row of values from lo to hi in steps of (hi - lo) / 30.
std::vector<float> ramp(double lo, double hi) {
    return test::analyticGrid(31, 3, [&](double i, double) { return lo + (hi - lo) * (i - 1) / 30.0; });
}

struct Plan {
    TracerPlan plan;
    float ci;
};
Plan planFor(const std::vector<float>& g, float ci) {
    Plan p{{}, ci};
    p.plan = planview::planTracerLevels(g.data(), 31, 3, p.ci);
    return p;
}

std::vector<double> levelsOf(const TracerPlan& p) {
    std::vector<double> v;
    for (const auto& l : p.levels) v.push_back(l.level);
    return v;
}
std::vector<double> labelsOf(const TracerPlan& p) {
    std::vector<double> v;
    for (const auto& l : p.levels) v.push_back(l.label);
    return v;
}
std::vector<double> steps(double first, double step, int n) {
    std::vector<double> v;
    for (int k = 0; k < n; ++k) v.push_back(first + k * step);
    return v;
}
void expectNear(const std::vector<double>& got, const std::vector<double>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], tol) << "level " << k;
}

const std::string kSpecError = " CONTOUR: PLOT NOT DONE DUE TO SPEC ERROR";

std::string messageRow(int row) {
    const auto& rows = messagesState().messageArea.rows;
    return int(rows.size()) >= row ? rows[size_t(row - 1)] : std::string();
}

TEST(ContourLevels, AutomaticIntervalsFromTheRange) {
    struct Case {
        double lo, hi;
        double interval, first, step;
        int count;
        double labelScale;  // label = level x scale
    };
    const Case cases[] = {
        // 0.13 x 300 = 39: decade 10, multiplier 3 becomes 4; 5400 is the
        // minimum itself, so the first level is the next one.
        {5400, 5700, 40, 5440, 40, 7, 1},
        // 0.13 x 8 = 1.04: interval 1; below a range of 10 the step is
        // 1.0000358 and the labels are ten times the level.
        {2, 10, 1, 3.001, 1.0000358, 7, 10},
        // 0.13 x 100 = 13: interval 10.
        {-47, 53, 10, -40, 10, 10, 1},
        // 0.13 x 24 = 3.12: multiplier 3 becomes 4.
        {-12, 12, 4, -8, 4, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        const auto g = ramp(c.lo, c.hi);
        const Plan p = planFor(g, 0.0f);
        ASSERT_TRUE(p.plan.draw);
        EXPECT_FLOAT_EQ(planviewState().contourControlBlock.TracerInterval, float(c.interval));
        const auto want = steps(c.first, c.step, c.count);
        expectNear(levelsOf(p.plan), want, 1e-4);
        std::vector<double> labels;
        for (double l : want) labels.push_back(std::trunc(l * c.labelScale));
        expectNear(labelsOf(p.plan), labels, 1e-9);
    }
}

TEST(ContourLevels, SmallRangeLabelsCountInUnitsOfTheDecade) {
    // 0.13 x 0.5 = 0.065: decade 0.01, multiplier 6 becomes 5: interval 0.05,
    // labels 5, 10, ... hundredths.
    const auto g = ramp(0.02, 0.52);
    const Plan p = planFor(g, 0.0f);
    EXPECT_FLOAT_EQ(planviewState().contourControlBlock.TracerInterval, 0.05f);
    expectNear(levelsOf(p.plan), steps(0.05, 0.05 * 1.0000358, 10), 1e-4);
    expectNear(labelsOf(p.plan), steps(5, 5, 10), 1e-9);
}

TEST(ContourLevels, RequestedIntervals) {
    // Range 7000 with no interval: 500.
    {
        const auto g = ramp(0, 7000);
        const Plan p = planFor(g, 0.0f);
        EXPECT_EQ(p.ci, 500.0f);
        EXPECT_FLOAT_EQ(planviewState().contourControlBlock.TracerInterval, 500.0f);
        expectNear(levelsOf(p.plan), steps(500, 500, 13), 1e-6);
    }
    // Range 800 with 25: 32 levels, multiples of 25 above the minimum.
    {
        const auto g = ramp(1010, 1810);
        const Plan p = planFor(g, 25.0f);
        EXPECT_FLOAT_EQ(planviewState().contourControlBlock.TracerInterval, 25.0f);
        expectNear(levelsOf(p.plan), steps(1025, 25, 32), 1e-6);
    }
    // Range 20 with 2.5 (below a range of 1000 the start is not cut).
    {
        const auto g = ramp(-3, 17);
        const Plan p = planFor(g, 2.5f);
        EXPECT_FLOAT_EQ(planviewState().contourControlBlock.TracerInterval, 2.5f);
        // the step is the interval rounded to a whole number above a range of 10
        expectNear(levelsOf(p.plan), steps(-2, 3, 7), 1e-6);
    }
}

TEST(ContourLevels, IntervalsThatWouldNeverEndAreRefused) {
    struct Case {
        double lo, hi;
        float ci;
        std::string why;  // what the refusal says of the count of lines, after its first words
    };
    const Case cases[] = {
        // 400 levels, more than the 200 allowed: the multiples of 5 from 5
        // to 1995 are 399 lines.
        {0, 2000, 5.0f, ": 399 LINES 5 APART, LIMIT 200"},
        {0, 20, 0.4f, ""},  // a step that rounds to 0 above a range of 10
        // 5000 levels: 0.001 to 4.999.
        {0, 5, 0.001f, ": 4999 LINES 0.001 APART, LIMIT 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ci);
        app::resetGlobals();
        planviewState().contourControlBlock.MaxContourLevels = 200;
        const auto g = ramp(c.lo, c.hi);
        const Plan p = planFor(g, c.ci);
        EXPECT_FALSE(p.plan.draw);
        EXPECT_TRUE(p.plan.levels.empty());
        EXPECT_EQ(messageRow(1), kSpecError + c.why);
    }
}

// The interval a large range takes when none is asked for is no request:
// where it gives more levels than allowed the automatic interval is drawn.
// A range of 206530 takes 2000, 103 levels over the 50 allowed; 0.13 x
// 206530 = 26849 gives decade 10000 and multiplier 2: interval 20000, the
// step 20001 (rounded from 1.0000358 x 20000), starting from -99981 cut to
// -99900, so 11 levels from -79899 below the maximum 124970.
TEST(ContourLevels, TheDefaultOfALargeRangeGivesWayToTheAutomaticInterval) {
    app::resetGlobals();
    const auto g = ramp(-81560, 124970);
    const Plan p = planFor(g, 0.0f);
    ASSERT_TRUE(p.plan.draw) << messageRow(1);
    EXPECT_EQ(messageRow(1).find("SPEC ERROR"), std::string::npos) << messageRow(1);
    EXPECT_FLOAT_EQ(planviewState().contourControlBlock.TracerInterval, 20000.0f);
    expectNear(levelsOf(p.plan), steps(-79899, 20001, 11), 1e-3);
}

TEST(ContourLevels, AnIntervalWithNoWholeDecadeStillEnds) {
    const auto g = ramp(0, 5);
    const Plan p = planFor(g, 1.0f / 3.0f);
    ASSERT_TRUE(p.plan.draw);
    ASSERT_GE(p.plan.levels.size(), 10u);
    for (size_t k = 1; k < p.plan.levels.size(); ++k)
        EXPECT_NEAR(p.plan.levels[k].level - p.plan.levels[k - 1].level, 1.0 / 3.0, 1e-4);
}

TEST(ContourLevels, RangeTooLargeAndConstantFields) {
    {
        const auto g = ramp(0, 2.0e6);
        const Plan p = planFor(g, 0.0f);
        EXPECT_FALSE(p.plan.draw);
        EXPECT_EQ(messageRow(5), "CONTOUR INTERVAL TOO LARGE TO PLOT");
    }
    app::resetGlobals();
    {
        const auto g = ramp(5640, 5640);
        const Plan p = planFor(g, 0.0f);
        EXPECT_FALSE(p.plan.draw);
        EXPECT_TRUE(messagesState().messageArea.rows.empty());
    }
}

TEST(ContourLevels, LongLabelsAreShortened) {
    // Labels above 40000 lose digits until they fit.
    const auto g = ramp(123400, 123500);
    const Plan p = planFor(g, 0.0f);
    ASSERT_FALSE(p.plan.levels.empty());
    for (const auto& l : p.plan.levels) EXPECT_DOUBLE_EQ(l.label, std::trunc(l.level / 10));
    // Levels whose shortened labels agree are drawn once.
    const auto g2 = ramp(400000, 400100);
    const Plan p2 = planFor(g2, 0.0f);
    ASSERT_EQ(p2.plan.levels.size(), 1u);
    EXPECT_DOUBLE_EQ(p2.plan.levels[0].label, 4000);
}

TEST(ContourLevels, LabelDigitsCodes) {
    struct Case {
        int code;
        double label;  // of the level 5640
    };
    const Case cases[] = {{0, 5640}, {2, 56.4}, {20, 40}, {100, 56400}, {130, 400}, {-150, 564}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        planviewState().contourControlBlock.LabelDigitsCode = c.code;
        const auto g = ramp(5400, 5700);
        const Plan p = planFor(g, 0.0f);
        bool found = false;
        for (const auto& l : p.plan.levels) {
            if (std::abs(l.level - 5640) < 1e-6) {
                found = true;
                EXPECT_NEAR(l.label, c.label, 1e-9);
            }
        }
        EXPECT_TRUE(found);
    }
}

TEST(ContourLevels, LabelWidthAndNoLabels) {
    const auto g = ramp(-5700, -5400);
    const Plan p = planFor(g, 0.0f);
    ASSERT_FALSE(p.plan.levels.empty());
    EXPECT_DOUBLE_EQ(p.plan.labelSize, 0.01);
    // four digits and a sign: 3 + 1 half sizes
    EXPECT_NEAR(p.plan.levels[0].extraWidth, 4 * 0.005, 1e-12);
    planviewState().contourControlBlock.TracerInterval = 9.9E31f;  // "NCLB"
    const Plan q = planFor(g, 0.0f);
    EXPECT_EQ(q.plan.labelSize, 0.0);
    EXPECT_EQ(planviewState().contourControlBlock.TracerInterval, 40.0f);
}

TEST(ContourLevels, LimitsKeepLevelsInside) {
    auto& lim = graphicsState().plotScaleState;
    lim.ContourLowerLimit = 5500;
    lim.ContourUpperLimit = 5600;
    const Plan p = planFor(ramp(5400, 5700), 0.0f);
    expectNear(levelsOf(p.plan), {5520, 5560, 5600}, 1e-9);
    // Labels in tenths of the level are not held against the limits.
    lim.ContourLowerLimit = -9.0E31f;
    lim.ContourUpperLimit = 5.5f;
    const Plan q = planFor(ramp(2, 10), 0.0f);
    expectNear(levelsOf(q.plan), {3.001, 4.0010358, 5.0010716}, 1e-5);
}

TEST(ContourLevels, SingleLevelDrawsThatLevelOnceOrNothing) {
    auto& ov = planviewState().contourOverride;
    ov.Flag = -1;
    ov.Level = 5560;
    const Plan p = planFor(ramp(5400, 5700), 0.0f);
    ASSERT_EQ(p.plan.levels.size(), 1u);
    EXPECT_EQ(p.plan.levels[0].level, 5560);
    EXPECT_EQ(p.plan.levels[0].label, 5560);
    // Below the lower limit: nothing, and the computation ends.
    graphicsState().plotScaleState.ContourLowerLimit = 5600;
    const Plan q = planFor(ramp(5400, 5700), 0.0f);
    EXPECT_TRUE(q.plan.levels.empty());
    // Outside the field: nothing.
    graphicsState().plotScaleState.ContourLowerLimit = -9.0E31f;
    ov.Level = 6000;
    EXPECT_TRUE(planFor(ramp(5400, 5700), 0.0f).plan.levels.empty());
}

TEST(ContourLevels, SmoothingIsKeptWithinTheRing) {
    auto& ccb = planviewState().contourControlBlock;
    const auto g = ramp(0, 100);
    struct Case {
        int set, used;
    };
    for (Case c : {Case{0, 2}, Case{1, 1}, Case{7, 7}, Case{50, 50}, Case{51, 50}, Case{100000, 50}}) {
        ccb.ContourSmoothing = c.set;
        EXPECT_EQ(planFor(g, 0.0f).plan.smoothing, c.used) << c.set;
    }
}

TEST(ContourLevels, LevelCountLimitIsClampedAndLogged) {
    auto& ccb = planviewState().contourControlBlock;
    ccb.MaxContourLevels = 1000;
    planFor(ramp(0, 100), 0.0f);
    EXPECT_EQ(ccb.MaxContourLevels, 200);
    ccb.MaxContourLevels = 3;
    planFor(ramp(0, 100), 0.0f);
    EXPECT_EQ(ccb.MaxContourLevels, 50);
    EXPECT_NE(core::logContents().find(" CTOUR PLOT  1 MN/MX/CINT="), std::string::npos);
}

}  // namespace
}  // namespace kest
