/*
 * Turns the open grid file's run time into date text. GTPLTTIM adds the forecast hour and carries
 * days into months and years with IDAYMON, DAYNAMID counts the weekday from 1 January 1901, and
 * FMTDAT joins hour, unit, day and month words with the day and year. The words come from messages
 * 95, 96, 97 and 101, loaded once per run into globals().output.dateTextTables.
 */
#include "output/date_text.h"

#include <vector>

#include "command/message_file.h"
#include "command/message_rows.h"
#include "command/state.h"
#include "command/text_utils.h"
#include "core/globals.h"
#include "core/textio.h"
#include "output/state.h"

namespace kest {
namespace {

bool loadTables() {
    auto& t = globals().output.dateTextTables;
    if (t.loaded) return true;
    std::vector<std::string> f;
    // Each message is split only if the one before it split; GETMSG(999) runs either way, and
    // since loaded is set even on failure, the words of a failed load stay partial.
    bool ok = PARSE1(GETMSG(101), 77, 3, 10, f) == '0';
    if (ok)
        for (int i = 0; i < 3; ++i) t.unitWords[size_t(i)] = trimRight(f[size_t(i)]);
    if (ok && (ok = PARSE1(GETMSG(95), 77, 6, 8, f) == '0'))
        for (int i = 0; i < 6; ++i) t.monthNames[size_t(i)] = trimRight(f[size_t(i)]);
    if (ok && (ok = PARSE1(GETMSG(96), 77, 6, 8, f) == '0'))
        for (int i = 0; i < 6; ++i) t.monthNames[size_t(6 + i)] = trimRight(f[size_t(i)]);
    if (ok && (ok = PARSE1(GETMSG(97), 77, 7, 8, f) == '0'))
        for (int i = 0; i < 7; ++i) t.dayNames[size_t(i)] = trimRight(f[size_t(i)]);
    GETMSG(999);
    t.loaded = true;  // not tried again in this run
    return ok;
}

std::string dateError(int width) {
    std::string m = trimRight(GETMSG(102));
    GETMSG(999);
    return fmtA(m, width);
}

// 1900 is not a leap year, 2000 is.
bool leap(int y) { return y % 4 == 0 && (y % 400 == 0 || y % 100 != 0); }

// Two digits for 0 to 99: 7 gives "07".
std::string i22(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

int IDAYMON(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An out-of-range month counts as 31 days.
    if (month < 1 || month > 12) return 31;
    return month == 2 && leap(year) ? 29 : days[month - 1];
}

// Run 28 February 2009 at 18 h plus 30 h: hh 48 gives day 30 and hour 0, then the month loop makes
// it 2 March.
void GTPLTTIM(int hour, int& year, int& month, int& day, int& hh) {
    const auto v = globals().command.links.gridFile();
    year = v.runYear;
    month = v.runMonth;
    day = v.runDay;
    hh = v.runHour;
    if (hour >= 0) hh += hour;
    if (hh > 23) {
        day += hh / 24;
        hh %= 24;
    }
    // With no valid month or year the day is left uncarried.
    if (month < 1 || month > 12 || year <= 0) return;
    // Carry whole months one at a time, so that any number of days crosses
    // month and year ends with their true lengths.
    while (day > IDAYMON(year, month)) {
        day -= IDAYMON(year, month);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

// Each year moves the weekday on by 1, a leap year by 2; 1 January 1901 gives d = 1 + 3 = 4, then
// ((4 - 2) mod 7) + 1 = 3, a Tuesday.
int DAYNAMID(int year, int month, int day) {
    if (year < 1901) {
        WTQAVLN(0, " " + trimRight(GETMSG(103)) + " " + fmtI(1901, 5) + fmtI(year, 5));
        TWAIT(-3);
        return 0;
    }
    int d = 3;  // 1 January 1901 was a Tuesday
    for (int y = 1901; y < year; ++y) {
        d += leap(y) ? 2 : 1;
        if (d > 7) d -= 7;
    }
    int s = 0;
    for (int m = 1; m < month; ++m) s += IDAYMON(year, m);
    d = (s + day) % 7 + d;
    return ((d - 2) % 7 + 7) % 7 + 1;
}

std::string FMTDAT(int mode, int hour, int width) {
    auto& t = globals().output.dateTextTables;
    const bool first = !t.loaded;
    // The error text is returned only on the call that tried the load; later calls go on with
    // whatever words loaded.
    if (!loadTables() && first) return dateError(width);
    int year = 0, month = 0, day = 0, hh = 0;
    GTPLTTIM(hour, year, month, day, hh);
    if (year <= 0 || month < 1 || month > 12) return std::string(size_t(width), ' ');
    const std::string monthName = t.monthNames[size_t(month - 1)];
    std::string timePart;
    if (mode == 0) {
        int dow = DAYNAMID(year, month, day);
        if (dow <= 0) return dateError(width);
        const std::string dayName = t.dayNames[size_t(dow - 1)];
        if (hour == -1) timePart = t.unitWords[0] + " " + i22(hh) + " " + t.unitWords[2];
        else if (hour < -1) timePart = fmtI(-hour, 1) + t.unitWords[1] + " " + i22(hh) + " " + t.unitWords[2];
        else timePart = i22(hh) + " " + t.unitWords[2] + " " + dayName;
    } else if (mode == 2) {
        timePart = i22(hh) + " " + t.unitWords[2];
    }
    std::string datePart = fmtI(day, 2) + " " + monthName + " " + fmtI(year, 4);
    std::string text = timePart.empty() ? datePart : trimRight(timePart) + " " + datePart;
    return fmtA(text, width);
}

}  // namespace kest
