// Calendar arithmetic and date texts, checked against hand-worked dates and
// against the C++ calendar (std::chrono) as an independent reference.
#include <gtest/gtest.h>

#include <chrono>

#include "command/state.h"
#include "common/test_support.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "messages/state.h"
#include "output/date_texts.h"
#include "output/state.h"

namespace kest {
namespace {

namespace chr = std::chrono;

// A run time, the forecast hours to add to it, and the valid time expected from GTPLTTIM.
struct AddCase {
    RunTime run;
    int hour;
    RunTime expect;
};

TEST(DateArithmetic, ForecastHoursCarryOverMonthsYearsAndLeapDays) {
    const AddCase cases[] = {
        {{2008, 2, 28, 18}, 12, {2008, 2, 29, 6}},   // leap year
        {{2009, 2, 28, 18}, 12, {2009, 3, 1, 6}},    // common year
        {{2009, 12, 31, 12}, 24, {2010, 1, 1, 12}},  // year end
        {{2000, 2, 28, 0}, 24, {2000, 2, 29, 0}},    // divisible by 400
        {{2100, 2, 28, 0}, 24, {2100, 3, 1, 0}},     // divisible by 100 only
        {{2009, 1, 20, 0}, 960, {2009, 3, 1, 0}},    // 40 days: over all of February
        {{2008, 1, 20, 0}, 960, {2008, 2, 29, 0}},
        {{2009, 1, 31, 0}, 29 * 24, {2009, 3, 1, 0}},  // no 29 February 2009
        {{2009, 1, 1, 0}, 61 * 24, {2009, 3, 3, 0}},   // no day 0
        {{2009, 1, 1, 0}, 31 * 24, {2009, 2, 1, 0}},
        {{2008, 11, 30, 12}, 36 * 24, {2009, 1, 5, 12}},
        {{2009, 3, 15, 23}, 1, {2009, 3, 16, 0}},
        {{2005, 1, 3, 0}, 6, {2005, 1, 3, 6}},  // within the day
        {{2009, 3, 15, 6}, 17, {2009, 3, 15, 23}},
        {{2009, 3, 15, 12}, 0, {2009, 3, 15, 12}},
        {{2009, 3, 15, 12}, -1, {2009, 3, 15, 12}},  // negative hours add nothing
        {{2009, 3, 15, 12}, -5, {2009, 3, 15, 12}},
    };
    for (const auto& c : cases) {
        RunTime t = GTPLTTIM(c.hour, c.run);
        // Labels any failure with the run date and the added hours.
        SCOPED_TRACE(std::to_string(c.run.year) + "-" + std::to_string(c.run.month) + "-" +
                     std::to_string(c.run.day) + " +" + std::to_string(c.hour));
        EXPECT_EQ(t.year, c.expect.year);
        EXPECT_EQ(t.month, c.expect.month);
        EXPECT_EQ(t.day, c.expect.day);
        EXPECT_EQ(t.hour, c.expect.hour);
    }
}

// The expected day is the start day plus (run.hour + hour) / 24 whole days, and the hour is the
// remainder. For 1999-12-31 18 plus 173, that is 191 hours: 7 days to 2000-01-07, hour 23.
TEST(DateArithmetic, AgreesWithTheCalendarOverLongOffsets) {
    const RunTime runs[] = {{1987, 1, 2, 0}, {1999, 12, 31, 18}, {2000, 2, 29, 6}, {2099, 11, 30, 12}};
    for (const auto& run : runs) {
        chr::sys_days start = chr::year_month_day{chr::year{run.year}, chr::month{unsigned(run.month)},
                                                  chr::day{unsigned(run.day)}};
        // Steps of 173 hours, which is not a multiple of 24, so the hour of day varies over the
        // 1,200 days covered.
        for (int hour = 0; hour < 24 * 1200; hour += 173) {
            RunTime t = GTPLTTIM(hour, run);
            chr::year_month_day want{start + chr::days{(run.hour + hour) / 24}};
            ASSERT_TRUE(want.ok());
            // ASSERT stops at the first mismatch instead of reporting every later step.
            ASSERT_EQ(t.year, int(want.year())) << hour;
            ASSERT_EQ(t.month, int(unsigned(want.month()))) << hour;
            ASSERT_EQ(t.day, int(unsigned(want.day()))) << hour;
            ASSERT_EQ(t.hour, (run.hour + hour) % 24);
        }
    }
    // Hundreds of years ahead still land on a real date.
    RunTime far = GTPLTTIM(24 * 400000, {2009, 3, 15, 0});
    chr::year_month_day want{chr::sys_days{chr::year{2009} / 3 / 15} + chr::days{400000}};
    EXPECT_EQ(far.year, int(want.year()));
    EXPECT_EQ(far.month, int(unsigned(want.month())));
    EXPECT_EQ(far.day, int(unsigned(want.day())));
}

TEST(DateArithmetic, MonthLengthsAndDayNumbers) {
    EXPECT_EQ(IDAYMON(2009, 2), 28);
    EXPECT_EQ(IDAYMON(2008, 2), 29);
    EXPECT_EQ(IDAYMON(2000, 2), 29);
    EXPECT_EQ(IDAYMON(1900, 2), 28);
    EXPECT_EQ(IDAYMON(2100, 2), 28);
    EXPECT_EQ(IDAYMON(2009, 4), 30);
    EXPECT_EQ(IDAYMON(2009, 12), 31);
    // A month outside 1 to 12 gives 0.
    EXPECT_EQ(IDAYMON(2009, 13), 0);
    // err starts at 7 so the test can see TI_DAYM clear it to 0.
    int err = 7;
    EXPECT_EQ(TI_DAYM(2008, 2, err), 29);
    EXPECT_EQ(err, 0);

    const int d1[3] = {2008, 12, 31}, d2[3] = {2009, 3, 1}, d3[3] = {2009, 1, 1};
    int jy = 0, jd = 0;
    TI_ITOJ(d1, jy, jd, err);
    EXPECT_EQ(jy, 2008);
    // 2008 is a leap year, so 31 December is day 366. For 2009-03-01 the day is 31 + 28 + 1 = 60.
    EXPECT_EQ(jd, 366);
    TI_ITOJ(d2, jy, jd, err);
    EXPECT_EQ(jd, 60);
    TI_ITOJ(d3, jy, jd, err);
    EXPECT_EQ(jd, 1);

    struct Y {
        int yyddd, day, month, yy;
    };
    // yyddd splits into a two-digit year and a day of the year. 9060 is year 9, day 60, which is 1
    // March. 8060 falls on 29 February because year 8 counts as leap. Day 366 of year 9 and day 0
    // give day and month 0, but the year is still set.
    const Y ys[] = {{9060, 1, 3, 9},   {8060, 29, 2, 8},  {9001, 1, 1, 9},
                    {9365, 31, 12, 9}, {8366, 31, 12, 8}, {87032, 1, 2, 87},
                    {9366, 0, 0, 9},   {9000, 0, 0, 9}};  // no such day of the year
    for (const auto& y : ys) {
        int day = -1, month = -1, yy = -1;
        YDDMY(y.yyddd, day, month, yy);
        EXPECT_EQ(day, y.day) << y.yyddd;
        EXPECT_EQ(month, y.month) << y.yyddd;
        EXPECT_EQ(yy, y.yy) << y.yyddd;
    }
}

TEST(DateArithmetic, DayOfWeekFrom1901) {
    EXPECT_EQ(output::dayOfWeek(1901, 1, 1), 3);   // Tuesday
    EXPECT_EQ(output::dayOfWeek(2009, 3, 15), 1);  // Sunday
    EXPECT_EQ(output::dayOfWeek(1987, 1, 3), 7);   // Saturday
    EXPECT_EQ(output::dayOfWeek(2000, 2, 29), 3);  // Tuesday
    EXPECT_EQ(output::dayOfWeek(2100, 3, 1), 2);   // Monday
    // A date before 1901 gives 0 rather than a weekday.
    EXPECT_EQ(output::dayOfWeek(1900, 12, 31), 0);
    // Every 11th day from 1901 to 2200 against the calendar (Sunday = 1).
    for (chr::sys_days d = chr::sys_days{chr::year{1901} / 1 / 1}; d < chr::sys_days{chr::year{2200} / 1 / 1};
         d += chr::days{11}) {
        chr::year_month_day ymd{d};
        // c_encoding counts Sunday as 0, so adding 1 matches the 1-for-Sunday numbering.
        int want = int(chr::weekday{d}.c_encoding()) + 1;
        ASSERT_EQ(output::dayOfWeek(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))),
                  want);
    }
}

class DateTextTest : public ::testing::Test {
  protected:
    // FMTDAT takes its day and month names from the shipped DATA/MESSAGES.FTN.
    void SetUp() override { test::installShipped("DATA/MESSAGES.FTN"); }
    // FMTDAT reads the run time from the current grid file, stored here as 16-bit fields.
    void setRun(int y, int m, int d, int h) {
        auto& cf = griddataState().currentGridFile;
        cf.runYear = int16_t(y);
        cf.runMonth = int16_t(m);
        cf.runDay = int16_t(d);
        cf.runHour = int16_t(h);
    }
};

TEST_F(DateTextTest, TextsOfEachModeFromTheShippedWordTables) {
    struct Case {
        RunTime run;
        int mode, hour;
        const char* text;
    };
    // Mode 0 writes the hour, day name and date; mode 2 drops the day name; mode 3 writes only the
    // date. An hour of -1 writes ANALYSIS, and -5 writes a 5-DAY MEAN, both at the run time.
    // Single-digit days are right-justified to two places.
    const Case cases[] = {
        {{2009, 3, 15, 12}, 0, 24, "12 UTC MON 16 MAR 2009"},
        {{2009, 3, 15, 12}, 0, 0, "12 UTC SUN 15 MAR 2009"},
        {{2009, 3, 15, 12}, 0, -1, "ANALYSIS 12 UTC 15 MAR 2009"},
        {{2009, 3, 15, 12}, 0, -5, "5-DAY MEAN 12 UTC 15 MAR 2009"},
        {{1987, 1, 2, 0}, 0, 24, "00 UTC SAT  3 JAN 1987"},
        {{1987, 1, 2, 0}, 2, 0, "00 UTC  2 JAN 1987"},
        {{1987, 1, 5, 6}, 3, 0, " 5 JAN 1987"},
        {{2009, 12, 31, 18}, 0, 6, "00 UTC FRI  1 JAN 2010"},
        {{2008, 2, 28, 18}, 0, 12, "06 UTC FRI 29 FEB 2008"},
        {{2100, 2, 28, 0}, 0, 24, "00 UTC MON  1 MAR 2100"},
        {{2009, 1, 20, 0}, 0, 960, "00 UTC SUN  1 MAR 2009"},
        {{0, 0, 0, 0}, 0, 24, ""},  // no grid file opened yet
    };
    for (const auto& c : cases) {
        setRun(c.run.year, c.run.month, c.run.day, c.run.hour);
        std::string t = FMTDAT(c.mode, c.hour, 40);
        // Every text is padded with blanks to the 40 characters asked for.
        EXPECT_EQ(t.size(), 40u);
        EXPECT_EQ(t, std::string(c.text) + std::string(40 - std::string(c.text).size(), ' '))
            << c.run.year << "-" << c.run.month << "-" << c.run.day << " mode " << c.mode << " hour "
            << c.hour;
    }
}

TEST_F(DateTextTest, YearBeforeTheCalendarGivesTheUnavailableTextAndAMessage) {
    setRun(1899, 6, 1, 0);
    EXPECT_EQ(core::trimRight(FMTDAT(0, 0)), "DATE NOT AVAILABLE");
    const auto& rows = messagesState().messageArea.rows;
    ASSERT_FALSE(rows.empty());
    // The message row carries 1901 and the run's year 1899.
    EXPECT_NE(rows[0].find(" 1901 1899"), std::string::npos) << rows[0];
    // Without a day name the run date is still written.
    EXPECT_EQ(core::trimRight(FMTDAT(3, 0)), " 1 JUN 1899");
}

TEST_F(DateTextTest, MalformedWordTablesGiveTheUnavailableTextOnce) {
    // Day names of message 97 with one too many fields.
    std::vector<std::string> lines;
    ASSERT_TRUE(core::readLines(test::scratchDir() / "DATA/MESSAGES.FTN", lines));
    lines[96] = "SUN,MON,TUE,WED,THU,FRI,SAT,XXX";
    std::string all;
    for (auto& l : lines) all += l + "\n";
    test::writeText("DATA/MESSAGES.FTN", all);
    setRun(2009, 3, 15, 12);
    EXPECT_EQ(core::trimRight(FMTDAT(0, 24)), "DATE NOT AVAILABLE");
    // Later calls use what was loaded: the month names are there, day names not.
    EXPECT_EQ(core::trimRight(FMTDAT(3, 0)), "15 MAR 2009");
}

}  // namespace
}  // namespace kest
