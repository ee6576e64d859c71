// Date and time texts: the valid time of a display (run time plus forecast
// hour) or the run time of the grid file as readable text, and the calendar
// arithmetic behind them. Years are full Gregorian years (2009, not 09),
// except in YDDMY.
#pragma once
#include <array>
#include <string>

#include "output/label_inputs.h"

namespace kest {

namespace output {
// Gregorian leap year: divisible by 4 and either by 400 or not by 100.
bool isLeapYear(int year);
}  // namespace output
// Days in the month; 0 for a month outside 1 to 12.
int IDAYMON(int year, int month);
// The same with an error word (always 0).
int TI_DAYM(int year, int month, int& err);

// The run time plus hour hours (a negative hour adds nothing). The day is
// carried over any number of month and year ends, leap years included.
RunTime GTPLTTIM(int hour, const RunTime& run);

namespace output {
// Day of the week, 1 = Sunday to 7 = Saturday, for dates from 1 January 1901
// on; 0 for an earlier year or a month outside 1 to 12.
int dayOfWeek(int year, int month, int day);
}  // namespace output
// dayOfWeek, and for a year before 1901 a message line and a 3-second wait.
int DAYNAMID(int year, int month, int day);

// Year and day of the year (1 to 366) of a date.
void TI_ITOJ(const int idate[3], int& jyear, int& jday, int& err);
// Day, month and two-digit year of YYDDD = 1000 x two-digit year + day of
// year. A day of the year outside the year gives day and month 0.
void YDDMY(int yyddd, int& day, int& month, int& yy);

// The word tables of the date texts (index 0 unused) and the texts of the
// two failure messages.
struct DateWords {
    std::array<std::string, 4> unitWords{};  // W1 analysis, W2 multi-day, W3 time unit
    std::array<std::string, 13> monthNames{};
    std::array<std::string, 8> dayNames{};  // Sunday first
    std::string unavailableText;            // shown when no date can be made
};

namespace output {
// Composes the date text of mode (0 valid time with day name, 2 run time,
// any other value the date alone) for the run time plus hour, blank-padded or
// cut to width. beforeCalendar is set when mode 0 meets a year before 1901
// (the text is then unavailableText).
std::string composeDateText(int mode, int hour, const RunTime& run, const DateWords& words, int width,
                            bool* beforeCalendar = nullptr);
}  // namespace output

// The date text of the open grid file's run time plus hour, with the word
// tables of the message file (loaded on the first call of the run).
std::string FMTDAT(int mode, int hour, int width = 40);

}  // namespace kest
