// The shape of sections: path points, columns and rows of a cross section,
// and the time axis of a time section, worked out by hand from the rules:
// intervals = max(3, rounded larger grid difference) (17 when wide), at most
// min(49, 1000 / R - 1); columns = max(trunc(1.7 L), P) + 1, at most 1000 / R;
// the hour step is the difference of the first two hours (all hours: 6 when
// the largest is above 85, else 2 with 11 levels or more, else 3).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sections/section_files.h"
#include "sections/section_path.h"
#include "sections/state.h"

namespace kest {
namespace {

TEST(CrossSectionShape, PointsColumnsAndRows) {
    struct Case {
        const char* what;
        float dx, dy;
        bool wide;
        int levels;
        int P, C, R;
    };
    const Case cases[] = {
        {"wide: 17 intervals, max(17, 18) + 1 columns", 40.0f, 2.0f, true, 10, 18, 19, 11},
        {"20 levels: cap 1000/21 - 1 = 46", 60.0f, 0.0f, false, 20, 47, 47, 21},
        {"25 levels: cap 1000/26 - 1 = 37, columns at most 38", 60.0f, 0.0f, false, 25, 38, 38, 26},
        {"10 levels, 30 points: max(17, 30) + 1", 29.0f, 3.0f, false, 10, 30, 31, 11},
        {"10 levels, 5 points: max(17, 5) + 1", 4.0f, 1.0f, false, 10, 5, 18, 11},
        {"under 3 grid units: 3 intervals", 1.2f, 0.4f, false, 7, 4, 12, 8},
        {"both differences below half a unit", 0.3f, 0.2f, false, 7, 4, 12, 8},
        {"y decides when larger", 2.0f, -12.4f, false, 7, 13, 14, 8},
    };
    for (const auto& c : cases) {
        const auto p = sections::crossPath(5.0f, 6.0f, 5.0f + c.dx, 6.0f + c.dy, c.wide, c.levels, 100.0f);
        EXPECT_EQ(p.P, c.P) << c.what;
        EXPECT_EQ(p.C, c.C) << c.what;
        EXPECT_EQ(p.R, c.R) << c.what;
        EXPECT_LE(p.C * p.R, kSectionCells) << c.what;
        EXPECT_LE(p.P, kSectionPathPoints) << c.what;
    }
    // 20 levels, wide: 17 intervals fit under the cap of 46.
    EXPECT_EQ(sections::crossPath(1, 1, 40, 1, true, 20, 1.0f).P, 18);
    // 25 levels, wide: 18 points, 43 columns capped at 1000 / 26 = 38.
    EXPECT_EQ(sections::crossPath(1, 1, 40, 1, true, 25, 1.0f).C, 38);
}

TEST(CrossSectionShape, PointsAreEvenlySpacedFromTheFirstEndToTheLast) {
    // dx 6, dy 3: 6 intervals of (1, 0.5); the last point is the second end
    // (no extra grid unit in y on any projection).
    const auto p = sections::crossPath(2.0f, 10.0f, 8.0f, 13.0f, false, 5, 50.0f);
    ASSERT_EQ(p.P, 7);
    for (int k = 0; k < p.P; ++k) {
        EXPECT_FLOAT_EQ(p.x[size_t(k)], 2.0f + float(k));
        EXPECT_FLOAT_EQ(p.y[size_t(k)], 10.0f + 0.5f * float(k));
    }
    EXPECT_FLOAT_EQ(p.ends[2], 8.0f);
    EXPECT_FLOAT_EQ(p.ends[3], 13.0f);
    // Length: P times the interval sqrt(45)/6, times the mesh length 50.
    EXPECT_NEAR(p.length, 7.0 * std::sqrt(45.00001) / 6.0 * 50.0, 1e-2);
    // A degenerate path still has its points, all on the first end.
    const auto q = sections::crossPath(3.0f, 3.0f, 3.2f, 3.1f, false, 5, 50.0f);
    ASSERT_EQ(q.P, 4);
    EXPECT_NEAR(q.x[3], 3.2f, 1e-5f);
    EXPECT_NEAR(q.y[3], 3.1f, 1e-5f);
}

std::vector<int16_t> range(int from, int to, int step) {
    std::vector<int16_t> v;
    if (step > 0)
        for (int h = from; h <= to; h += step) v.push_back(int16_t(h));
    else
        for (int h = from; h >= to; h += step) v.push_back(int16_t(h));
    return v;
}

TEST(TimeSectionAxis, HoursAndStepFromTheHourList) {
    struct Case {
        const char* what;
        std::vector<int16_t> L;  // in the order the set-up hands it over
        int choice, levels;
        std::vector<int16_t> hours;
        int step;
    };
    const Case cases[] = {
        {"CURRTIM 0-84 by 3, 12 levels: step 2", range(84, 0, -3), kHoursAll, 12, range(0, 84, 2), 2},
        {"CURRTIM 0-84 by 3, 8 levels: step 3", range(84, 0, -3), kHoursAll, 8, range(0, 84, 3), 3},
        {"CURRTIM 0-240 by 3, 8 levels: largest above 85, step 6", range(240, 0, -3), kHoursAll, 8,
         range(0, 240, 6), 6},
        {"user hours 12 18 24", {24, 18, 12}, kHoursUser, 7, {12, 18, 24}, 6},
        {"user hours 18 12 6: the axis starts at 0", {6, 12, 18}, kHoursUser, 7, {18, 12, 6, 0}, 6},
        {"preset hours 0 24 ... 96", {96, 72, 48, 24, 0}, kHoursPreset, 7, {0, 24, 48, 72, 96}, 24},
        {"one hour", {12}, kHoursUser, 7, {12}, 1},
    };
    for (const auto& c : cases) {
        const auto a = sections::timeAxis(c.L, c.choice, c.levels);
        EXPECT_EQ(a.status, 0) << c.what;
        EXPECT_EQ(a.hours, c.hours) << c.what;
        EXPECT_EQ(a.step, c.step) << c.what;
    }
    EXPECT_EQ(sections::timeAxis(range(84, 0, -3), kHoursAll, 12).hours.size(), 43u);
    EXPECT_EQ(sections::timeAxis(range(84, 0, -3), kHoursAll, 8).hours.size(), 29u);
    EXPECT_EQ(sections::timeAxis(range(240, 0, -3), kHoursAll, 8).hours.size(), 41u);
}

TEST(TimeSectionAxis, AxesThatDoNotFitAreRefusedWithTheirCount) {
    struct Case {
        const char* what;
        std::vector<int16_t> L;
        int choice, levels;
        const char* count;
    };
    const Case cases[] = {
        {"81 hours of 3 over 240", range(240, 0, -3), kHoursUser, 8, "81"},
        {"43 hours with 24 levels: 1000 / 25 = 40 columns", range(84, 0, -3), kHoursAll, 24, "43"},
        {"two equal first hours: step 0", {12, 12, 6}, kHoursUser, 8, "STEP IS 0"},
    };
    for (const auto& c : cases) {
        const auto a = sections::timeAxis(c.L, c.choice, c.levels);
        EXPECT_EQ(a.status, 2) << c.what;
        EXPECT_TRUE(a.hours.empty()) << c.what;
        EXPECT_NE(a.message.find(c.count), std::string::npos) << c.what << ": " << a.message;
    }
}

TEST(TimeSectionAxis, PresetHoursStopAtASecondHourZero) {
    struct Case {
        std::vector<int16_t> hours;
        int increment;
        std::vector<int16_t> taken;
    };
    const Case cases[] = {
        {{0, 6, 12, 18, 0, 0}, 1, {0, 6, 12, 18}},
        {{0, 6, 12, 18, 24, 30, 0}, 2, {0, 12, 24}},
        {{24, 18, 12, 6, 0, 0}, 1, {24, 18, 12, 6, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(sections::presetHourSelection(c.hours, c.increment), c.taken);
}

}  // namespace
}  // namespace kest
