// Calendar arithmetic and the date texts of labels, titles and the
// specification line.
#include "output/date_texts.h"

#include <cstdlib>

#include "core/textio.h"
#include "messages/message_rows.h"
#include "output/state.h"

namespace kest {

namespace {
// Non-leap lengths; IDAYMON supplies the leap February.
constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Iw.m: at least m digits, right-justified in w columns.
std::string fmtIm(long long v, int w, int m) {
    // v -5, w 3, m 2 gives "05", then "-05"; a value too wide for w gives w asterisks.
    std::string digits = std::to_string(std::llabs(v));
    if (int(digits.size()) < m) digits = std::string(size_t(m) - digits.size(), '0') + digits;
    if (v < 0) digits = "-" + digits;
    if (int(digits.size()) > w) return std::string(size_t(w), '*');
    return std::string(size_t(w) - digits.size(), ' ') + digits;
}

// Places text from column col (1-based) into buf, growing it with blanks.
void putAt(std::string& buf, size_t col, const std::string& text) {
    // col must be at least 1; blanks fill any gap, and characters already under the text are
    // overwritten.
    if (buf.size() < col - 1 + text.size()) buf.resize(col - 1 + text.size(), ' ');
    buf.replace(col - 1, text.size(), text);
}
}  // namespace

bool output::isLeapYear(int year) { return year % 4 == 0 && (year % 400 == 0 || year % 100 != 0); }

int IDAYMON(int year, int month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && output::isLeapYear(year)) return 29;
    return kMonthLengths[month - 1];
}

int TI_DAYM(int year, int month, int& err) {
    err = 0;
    return IDAYMON(year, month);
}

// Returns the run with only the hour changed while it stays within 23, and carries the day without
// month handling when the month or day is not valid.
RunTime GTPLTTIM(int hour, const RunTime& run) {
    RunTime t = run;
    // Summed as long long so a large hour cannot overflow before the division.
    long long hh = t.hour;
    if (hour >= 0) hh += hour;
    t.hour = int(hh);
    if (hh <= 23) return t;
    long long day = t.day + hh / 24;
    t.hour = int(hh % 24);
    if (t.month < 1 || t.month > 12 || day < 1) {
        t.day = int(day);
        return t;
    }
    // Whole 400-year cycles first (146097 days each), then month by month,
    // so that any offset lands on a real date of the calendar.
    constexpr long long kCycleDays = 146097;
    // The Gregorian calendar repeats every 400 years, so whole cycles move the year alone: day
    // 146100 gives one cycle, day 3 and year + 400, and keeps the month loop short.
    if (day > kCycleDays) {
        long long cycles = (day - 1) / kCycleDays;
        day -= cycles * kCycleDays;
        t.year += int(cycles * 400);
    }
    while (day > IDAYMON(t.year, t.month)) {
        day -= IDAYMON(t.year, t.month);
        if (++t.month > 12) {
            t.month = 1;
            ++t.year;
        }
    }
    t.day = int(day);
    return t;
}

int output::dayOfWeek(int year, int month, int day) {
    if (year < 1901 || month < 1 || month > 12) return 0;
    int d = 3;  // 1 January 1901 is a Tuesday
    for (int y = 1901; y < year; ++y) {
        d += isLeapYear(y) ? 2 : 1;
        if (d > 7) d -= 7;
    }
    int s = 0;
    for (int m = 1; m < month; ++m) s += IDAYMON(year, m);
    // 1 March 1904: d starts at 6 after three plain years, s = 31 + 29, d = (61 mod 7) + 6 = 11,
    // and ((11 - 2) mod 7) + 1 = 3, a Tuesday.
    d = (s + day) % 7 + d;
    return ((d - 2) % 7 + 7) % 7 + 1;
}

int DAYNAMID(int year, int month, int day) {
    if (year < 1901) {
        WTQAVLN(0, " " + core::trimRight(output::labelMessage(103)) + " " + core::fmtI(1901, 5) +
                       core::fmtI(year, 5));
        TWAIT(-3);
        return 0;
    }
    return output::dayOfWeek(year, month, day);
}

void TI_ITOJ(const int idate[3], int& jyear, int& jday, int& err) {
    // idate is year, month, day; 1 March 2008 gives jday 31 + 29 + 1 = 61, and err always ends 0.
    jyear = idate[0];
    jday = idate[2];
    for (int m = 1; m < idate[1] && m <= 12; ++m) jday += TI_DAYM(idate[0], m, err);
    err = 0;
}

void YDDMY(int yyddd, int& day, int& month, int& yy) {
    static constexpr int kEnds[2][12] = {{31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                         {31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
    yy = (yyddd / 1000) % 100;
    int ddd = yyddd % 1000;
    // Leap only by the two-digit year divisible by 4, so 00 counts as leap.
    const int* ends = kEnds[yy % 4 == 0 ? 1 : 0];
    day = 0;
    month = 0;
    if (ddd < 1) return;
    // 09060: day 60 passes February's end 59 and lands in March at day 60 - 59 = 1; a day past the
    // year's last end leaves both 0.
    for (int m = 0; m < 12; ++m) {
        if (ends[m] >= ddd) {
            month = m + 1;
            day = (m == 0) ? ddd : ddd - ends[m - 1];
            return;
        }
    }
}

std::string output::composeDateText(int mode, int hour, const RunTime& run, const DateWords& w, int width,
                                    bool* beforeCalendar) {
    // Year 0 or less gives a blank text; a bad month or day gives unavailableText.
    if (beforeCalendar) *beforeCalendar = false;
    auto finish = [width](std::string s) { return core::fmtA(s, width); };
    RunTime t = GTPLTTIM(hour, run);
    if (t.year <= 0) return finish("");
    if (t.month < 1 || t.month > 12 || t.day < 1) return finish(core::trimRight(w.unavailableText));
    std::string monthName = core::trimRight(w.monthNames[size_t(t.month)]);

    std::string time;
    const std::string hh = fmtIm(t.hour, 2, 2);
    if (mode == 0) {
        int dow = dayOfWeek(t.year, t.month, t.day);
        if (dow <= 0) {
            if (beforeCalendar) *beforeCalendar = true;
            return finish(core::trimRight(w.unavailableText));
        }
        std::string dayName = core::trimRight(w.dayNames[size_t(dow)]);
        // Hour -1 shows unit word 1 and the hour, hour -3 shows "3" joined to word 2, any other
        // hour the hour, word 3 and the day name.
        if (hour == -1)
            time = core::trimRight(w.unitWords[1]) + " " + hh + " " + core::trimRight(w.unitWords[3]);
        else if (hour < -1)
            time = core::fmtI(-(long long)hour, 1) + core::trimRight(w.unitWords[2]) + " " + hh + " " +
                   core::trimRight(w.unitWords[3]);
        else
            time = hh + " " + core::trimRight(w.unitWords[3]) + " " + dayName;
    } else if (mode == 2) {
        time = hh + " " + core::trimRight(w.unitWords[3]);
    }
    std::string text = core::trimRight(time);
    std::string date = core::fmtI(t.day, 2) + " " + monthName + " " + core::fmtI(t.year, 4);
    // The date starts one blank after the time: a 12-character time puts it at column 14.
    putAt(text, text.empty() ? 1 : text.size() + 2, date);
    return finish(text);
}

namespace {
// Loads the word tables on the first call of the run. Returns false when a
// message did not split into its fields.
bool loadDateWords(DateTextState& st) {
    // Set first so a failed load is not retried; the unavailable text is read before any split so
    // it exists on failure.
    st.loaded = true;
    st.unavailableText = core::trimRight(output::labelMessage(102));
    std::string f[7];
    if (output::labelSplitFields(output::labelMessage(101), 3, 10, f) != '0') return false;
    for (int i = 0; i < 3; ++i) st.unitWords[size_t(i + 1)] = f[i];
    if (output::labelSplitFields(output::labelMessage(95), 6, 8, f) != '0') return false;
    for (int i = 0; i < 6; ++i) st.monthNames[size_t(i + 1)] = f[i];
    if (output::labelSplitFields(output::labelMessage(96), 6, 8, f) != '0') return false;
    for (int i = 0; i < 6; ++i) st.monthNames[size_t(i + 7)] = f[i];
    if (output::labelSplitFields(output::labelMessage(97), 7, 8, f) != '0') return false;
    for (int i = 0; i < 7; ++i) st.dayNames[size_t(i + 1)] = f[i];
    output::labelMessage(999);
    return true;
}
}  // namespace

std::string FMTDAT(int mode, int hour, int width) {
    auto& st = outputState().dateTexts;
    // Only the call that loads can return the failure text; later calls compose with whatever
    // words were stored.
    if (!st.loaded && !loadDateWords(st)) {
        output::labelMessage(999);
        return core::fmtA(st.unavailableText, width);
    }
    DateWords w;
    w.unitWords = st.unitWords;
    w.monthNames = st.monthNames;
    w.dayNames = st.dayNames;
    w.unavailableText = st.unavailableText;
    RunTime run = output::labelRunTime();
    bool before = false;
    std::string text = output::composeDateText(mode, hour, run, w, width, &before);
    // The message and wait for a pre-1901 year come from DAYNAMID here, so composeDateText itself
    // shows nothing.
    if (before) {
        RunTime t = GTPLTTIM(hour, run);
        DAYNAMID(t.year, t.month, t.day);  // the message and the wait
    }
    return text;
}

}  // namespace kest
