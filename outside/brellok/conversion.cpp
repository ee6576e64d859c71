/*
 * Turns a BRELLOK request into an observation file and its gridded analysis. readRequest checks
 * the arguments. Then either an edited observation file is read back (R), or the raw METAR and
 * TEMP files of the day and hour are found, read as bulletins and decoded. Surface reports are cut
 * to one per station, and upper-air reports are gathered into a block per station. fieldSamples
 * turns the contents into eight fields of samples. Each field with at least three samples is
 * Barnes-analysed onto the grid, and the grid file and observation file are committed together.
 * LogFile keeps the log, moving it aside past its limit.
 */
#include "conversion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "analysis.h"
#include "core/file_writer.h"
#include "core/textio.h"
#include "groups.h"
#include "observation_writer.h"
#include "qavwrite.h"
#include "reports.h"
#include "settings_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kest::brellok {
namespace {

namespace fs = std::filesystem;

// Added to every Celsius temperature in fieldSamples so the analysed fields are in kelvin: 15 C
// becomes 288.15.
constexpr float kKelvin = 273.15f;
// Indexed by month minus one, both to name output files and, in editedFile, to read a month back
// from a file name.
const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// -1 marks a number that was not given; readRequest fills the fields, and convertObservations
// reads the hours to choose the file hour.
struct Request {
    int day = -1, surfaceHour = -1, upperHour = -1, gridNumber = -1;
    std::string octants;
    bool reanalyse = false;
};

// Only exactly two ASCII digits pass, so "7" and "+7" are refused and "07" gives 7; the caller
// checks the range.
bool twoDigits(const std::string& s, int& v) {
    if (s.size() != 2 || !std::isdigit(static_cast<unsigned char>(s[0])) ||
        !std::isdigit(static_cast<unsigned char>(s[1])))
        return false;
    v = std::stoi(s);
    return true;
}

// Returns an empty string when the request is whole, else the first complaint. A repeated argument
// is reported before its value is checked, so "D05 D05" says it repeats rather than anything about
// its value.
std::string readRequest(const std::vector<std::string>& args, Request& r) {
    // Each argument is given once; the grid once, by number or by octants.
    std::map<char, std::string> given;
    for (const auto& a : args) {
        if (!a.empty()) {
            // A W argument is filed under N so that a grid is given once, by number or by octants,
            // never both.
            const char kind = a[0] == 'W' ? 'N' : a[0];
            if (given.count(kind))
                return "ARGUMENT " + a + " REPEATS " + given[kind] + ": GIVE EACH ONCE";
            given[kind] = a;
        }
        // An argument of one letter leaves rest empty, which every branch but R refuses.
        const std::string rest = a.size() > 1 ? a.substr(1) : "";
        bool good = true;
        if (a.empty()) {
            good = false;
        } else if (a == "R") {
            r.reanalyse = true;
        } else if (a[0] == 'D') {
            good = twoDigits(rest, r.day) && r.day >= 1 && r.day <= 31;
        } else if (a[0] == 'S') {
            good = twoDigits(rest, r.surfaceHour) && r.surfaceHour <= 23;
        } else if (a[0] == 'U') {
            good = twoDigits(rest, r.upperHour) && r.upperHour <= 23;
        } else if (a[0] == 'N') {
            good = rest.size() == 3 && std::all_of(rest.begin(), rest.end(), [](unsigned char c) {
                       return std::isdigit(c);
                   });
            // The three digits are read as a number, so N003 and a bare 3 in the grid table are
            // the same grid.
            if (good) r.gridNumber = std::stoi(rest);
        } else if (a[0] == 'W') {
            r.octants = rest;
            good = !rest.empty();
        } else {
            good = false;
        }
        if (!good) return "UNREADABLE ARGUMENT " + a;
    }
    // The required arguments are checked only after every argument has been read, so an unreadable
    // one is reported first.
    if (r.day < 0) return "NO DAY (Ddd) GIVEN";
    if (r.gridNumber < 0 && r.octants.empty()) return "NO GRID (Nnnn OR Wletters) GIVEN";
    if (r.surfaceHour < 0 && r.upperHour < 0) return "NEITHER SURFACE (Shh) NOR UPPER-AIR (Uhh) HOUR GIVEN";
    return {};
}

// Upper-cased byte by byte through unsigned char, so bytes above 127 do not reach toupper as
// negative values.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// A sub-folder of any case.
fs::path subFolder(const fs::path& folder, const std::string& name) {
    // An unreadable folder or no match falls back to folder/name as written; that path may not
    // exist, and the caller's later reads report it.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_directory() && upper(e.path().filename().string()) == upper(name)) return e.path();
    return folder / name;
}

// A file with the year, month, day and hour read from its name.
struct Dated {
    fs::path file;
    int year = 0, month = 0, day = 0, hour = 0;
};

// The system's reason why a file or folder cannot be read.
std::string readFailureReason(int error) {
    // The common errors get short words; any other gets the C library's text for it in capitals.
    switch (error) {
    case EACCES:
    case EPERM: return "PERMISSION DENIED";
    case ENOENT: return "IT DOES NOT EXIST";
    case ENOTDIR: return "A PART OF THE PATH IS NOT A FOLDER";
    case ELOOP: return "TOO MANY LINKS";
    case EIO: return "INPUT/OUTPUT ERROR";
    default: break;
    }
    std::string s = std::strerror(error);
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The file <prefix>_<yyyymmddhh>.TXT of the day and hour; the latest month.
// Nothing, with the system's reason in `why`, when the folder cannot be read.
std::optional<Dated> rawFile(const fs::path& folder, const std::string& prefix, int day, int hour,
                             std::string& why) {
    // The name must be prefix, '_', ten digits yyyymmddhh and ".TXT": n + 15 characters, year at
    // n+1, month at n+5, day at n+7, hour at n+9.
    std::optional<Dated> best;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A missing folder is not a failure here: it returns nothing with why empty, and the caller
    // logs that no file was found.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        why = folder.string() + " CANNOT BE READ: " + readFailureReason(ec.value());
        return best;
    }
    for (const auto& e : it) {
        const std::string name = upper(e.path().filename().string());
        const size_t n = prefix.size();
        if (name.size() != n + 15 || name.compare(0, n, prefix) != 0 || name[n] != '_' ||
            !digitsAt(name, n + 1, 10) || name.compare(n + 11, 4, ".TXT") != 0)
            continue;
        Dated d{e.path(), figures(name, n + 1, 4), figures(name, n + 5, 2), figures(name, n + 7, 2),
                figures(name, n + 9, 2)};
        if (d.day != day || d.hour != hour || d.month < 1 || d.month > 12) continue;
        // year * 100 + month orders by year, then month. Of two files with the same year and month
        // the first listed is kept, in directory order.
        if (!best || d.year * 100 + d.month > best->year * 100 + best->month) best = d;
    }
    return best;
}

// The observation file of the day and hour in OBS\ (the latest written).
std::optional<Dated> editedFile(const fs::path& folder, int day, int hour) {
    // Among the observation files of the day and hour, the one written last wins, whatever year or
    // month its name holds.
    std::optional<Dated> best;
    fs::file_time_type bestTime{};
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        // "DEC1505S12.DAT"
        const std::string name = upper(e.path().filename().string());
        // Fourteen characters: three month letters, day at 3, two-figure year at 5, 'S', hour at
        // 8, ".DAT".
        if (name.size() != 14 || !digitsAt(name, 3, 4) || name[7] != 'S' || !digitsAt(name, 8, 2) ||
            name.compare(10, 4, ".DAT") != 0)
            continue;
        const auto month = std::find(std::begin(kMonths), std::end(kMonths), name.substr(0, 3));
        if (month == std::end(kMonths)) continue;
        // The two-figure year is taken as 2000 plus it.
        Dated d{e.path(), 2000 + figures(name, 5, 2), int(month - std::begin(kMonths)) + 1, figures(name, 3, 2),
                figures(name, 8, 2)};
        if (d.day != day || d.hour != hour) continue;
        const auto t = fs::last_write_time(e.path(), ec);
        if (!best || t > bestTime) best = d, bestTime = t;
    }
    return best;
}

// The text of a raw report file. Only a regular file is read (a named pipe
// would wait for a writer for ever); false with the system's reason for
// anything else or a file that cannot be read.
bool readReportFile(const fs::path& p, std::string& text, std::string& why) {
    // O_NONBLOCK lets open return at once on a named pipe so that fstat can refuse it; it changes
    // nothing for a regular file.
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        std::error_code ec;
        // ENOENT for a path that is itself a link means the link points at nothing, which is said
        // plainly.
        why = error == ENOENT && fs::is_symlink(fs::symlink_status(p, ec)) ? "A LINK TO A FILE THAT DOES NOT EXIST"
                                                                            : readFailureReason(error);
        return false;
    }
    struct stat st {};
    // If fstat fails, st stays zeroed, so the reason given is the general one, not a folder or
    // pipe.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode)    ? "IT IS A FOLDER, NOT A FILE"
              : S_ISFIFO(st.st_mode) ? "IT IS A NAMED PIPE, NOT A FILE"
                                     : "IT IS NOT A REGULAR FILE";
        ::close(fd);
        return false;
    }
    text.clear();
    // Read in 64 KiB pieces until end of file; a read broken by a signal (EINTR) is tried again.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = readFailureReason(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
    }
    ::close(fd);
    return true;
}

// Whether a raw report file is not ASCII text, and why: a UTF-16 or UTF-32
// file (with its byte-order mark, or without it a NUL in every other byte)
// would otherwise be read as reports of letters parted by blanks
// ("M E T A R"), and a file of which a tenth of the bytes are NULs holds no
// text at all.
bool notAsciiText(const std::string& text, std::string& why) {
    // The UTF-32 little-endian mark begins with the UTF-16 one, so the four-byte marks are tested
    // first.
    auto starts = [&](std::string_view mark) { return text.compare(0, mark.size(), mark) == 0; };
    using namespace std::string_view_literals;
    if (starts("\xFF\xFE\0\0"sv) || starts("\0\0\xFE\xFF"sv)) {
        why = "IT IS UTF-32 TEXT, NOT ASCII TEXT";
        return true;
    }
    if (starts("\xFF\xFE"sv) || starts("\xFE\xFF"sv)) {
        why = "IT IS UTF-16 TEXT, NOT ASCII TEXT";
        return true;
    }
    // Only the first 64 KiB are counted: NULs at even and at odd offsets separately.
    const size_t n = std::min<size_t>(text.size(), 65536);
    size_t nul[2] = {0, 0};
    for (size_t k = 0; k < n; ++k) nul[k % 2] += text[k] == '\0';
    const size_t half = n / 2;
    // UTF-16 without a mark: one parity at least nine-tenths NUL and the other at most a tenth.
    // With 100 bytes, half is 50; 48 NULs at odd offsets (480 >= 450) and none at even ones
    // qualifies. Sixteen bytes are needed before this is judged.
    if (half >= 8 && std::max(nul[0], nul[1]) * 10 >= half * 9 && std::min(nul[0], nul[1]) * 10 <= half) {
        why = "IT IS UTF-16 TEXT, NOT ASCII TEXT";
        return true;
    }
    // Any text of at least 16 bytes with a tenth or more NULs is refused, whatever their
    // positions.
    if (n >= 16 && (nul[0] + nul[1]) * 10 >= n) {
        why = "IT IS NOT ASCII TEXT";
        return true;
    }
    return false;
}

// Two figures with a leading zero: 5 gives "05".
std::string two(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // (month + 11) % 12 maps months 1 to 12 onto indexes 0 to 11.
    return month == 2 && leapYear(year) ? 29 : days[(month + 11) % 12];
}

// Minutes from the hour asked for, in the month of the file. On day 1 a
// report stamped with the last day of the month before is of the evening
// before; any other day is taken as it stands.
int minutesFrom(const Dated& file, int day, int hour, int repDay, int repHour, int repMinute) {
    // Day 1, hour 00, a non-leap March file: a report stamped 28 2350 gets repDay 0, so ((0 - 1) *
    // 24 + 23) * 60 + 50 = -10 minutes. On day 15, hour 12, 151151Z gives -9.
    if (day == 1 && repDay == daysInMonth(file.year, file.month == 1 ? 12 : file.month - 1)) repDay = 0;
    return ((repDay - day) * 24 + (repHour - hour)) * 60 + repMinute;
}

// Values not set here stay missing, value 13 among them. Latitude, longitude and elevation come
// from the station table, not the report.
SurfaceLine surfaceLine(const SurfaceReport& r, const Station& st) {
    SurfaceLine s;
    s.identifier = r.station;
    s.wmo = st.wmo;
    s.values.fill(kMissing);
    s.values[0] = st.latitude;
    s.values[1] = st.longitude;
    s.values[2] = st.elevation;
    s.values[3] = r.temperature;
    s.values[4] = r.dewPoint;
    s.values[5] = r.visibility;
    s.values[6] = r.altimeter;
    if (!missing(r.seaLevelPressure))
        s.values[7] = float(std::lround(r.seaLevelPressure * 10.0f) % 1000);
    s.values[8] = r.windDirection;
    s.values[9] = r.windSpeed;
    s.values[10] = r.pressureChange;
    s.values[11] = r.tendencyCode;
    s.values[12] = r.skyCover;
    s.values[14] = r.presentWeather;
    return s;
}

// The sea-level pressure of a surface line's value 8.
float seaLevelOf(float coded) {
    // The inverse of surfaceLine's coding: 132 gives 13.2, below 50, so 1013.2; 987 gives 98.7, so
    // 998.7. Decoded pressures thus fall in 950.0 to 1049.9.
    if (missing(coded)) return kMissing;
    const float p = coded / 10.0f;
    return p + (p < 50.0f ? 1000.0f : 900.0f);
}

// The decoded contents, with the file whose date names the output and dates the grid file.
struct Decode {
    ObservationContents contents;
    Dated date;
    bool any = false;
};

// The day-time group as logged, "SPECI 171151Z" for a special report.
std::string stamp(const SurfaceReport& r) {
    return (r.special ? "SPECI " : "") + two(r.day) + two(r.hour) + two(r.minute) + "Z";
}

// Every surface report read is either written or passed over with its
// reason; one report a station is written. A correction (COR, or a bulletin
// whose heading ends in CCx) replaces the report of its station and time,
// the later correction an earlier one; a SPECI gives way to a routine
// report of the hour; of the rest the report nearest the hour is kept (the
// first read of two as near).
bool decodeSurface(const Dated& file, const Request& rq, const StationTable& table, Decode& out,
                   const Log& log) {
    // Each reason indexes both whyNames and the passed counts; kWhys is their number.
    enum Why { kNotDecoded, kNil, kNotInTable, kNotOfHour, kCorrected, kSpeci, kCloser, kWhys };
    static const char* const whyNames[kWhys] = {"NOT DECODED", "NIL REPORT", "STATION NOT IN DATA\\STNID.DAT",
                                                "NOT OF THE HOUR", "REPLACED BY A CORRECTION",
                                                "SPECI BESIDE A ROUTINE REPORT", "A CLOSER REPORT KEPT"};
    int passed[kWhys] = {};
    // off is minutes from the hour, unsigned; out marks a report already passed over.
    struct Candidate {
        SurfaceReport report;
        int off = 0;
        bool correction = false, out = false;
    };
    // The map finds a station's list; order keeps stations in first-read order, which is the order
    // of the written lines.
    std::map<std::string, std::vector<Candidate>> candidates;  // by station, as read
    std::vector<std::string> order;
    std::string whole, unreadable;
    if (!readReportFile(file.file, whole, unreadable) || notAsciiText(whole, unreadable)) {
        log(file.file.filename().string() + " CANNOT BE READ: " + unreadable + ": NO SURFACE REPORTS");
        return false;
    }
    const RawFile raw = readBulletins(whole);
    for (const auto& p : raw.problems) log(file.file.filename().string() + ": " + p);
    for (const auto& [text, cutOff, correctionBulletin] : raw.reports) {
        const MetarResult m = decodeMetar(text);
        const std::string name = m.station.empty() ? "(NO IDENTIFIER)" : m.station;
        // The report is decoded first only to name its station; one cut off by its bulletin's end
        // is counted as not decoded.
        if (!cutOff.empty()) {
            log(name + ": NOT DECODED, " + cutOff + ": " + text);
            ++passed[kNotDecoded];
            continue;
        }
        for (const auto& n : m.notes) log(name + ": " + n);
        if (!m.ok) {
            log(name + ": NOT DECODED, " + m.reason + ": " + text);
            // A NIL report is told apart from other failures only by the decoder's reason text.
            ++passed[m.reason == "NIL REPORT" ? kNil : kNotDecoded];
            continue;
        }
        const SurfaceReport& r = m.report;
        if (!table.byIdentifier(r.station)) {
            log(name + ": NOT DECODED, STATION NOT IN DATA\\STNID.DAT");
            ++passed[kNotInTable];
            continue;
        }
        const int off = minutesFrom(file, rq.day, rq.surfaceHour, r.day, r.hour, r.minute);
        // Thirty minutes either side of the hour: for hour 12, 1130Z to 1230Z are kept and 1231Z
        // is passed over.
        if (off < -30 || off > 30) {
            log(name + ": " + two(r.day) + two(r.hour) + two(r.minute) + "Z IS NOT OF DAY " + two(rq.day) +
                " HOUR " + two(rq.surfaceHour) + ", PASSED OVER");
            ++passed[kNotOfHour];
            continue;
        }
        auto& list = candidates[r.station];
        if (list.empty()) order.push_back(r.station);
        // A report counts as a correction by its own COR or by its bulletin's CCx heading.
        list.push_back({r, std::abs(off), correctionBulletin || r.correction, false});
    }
    for (const auto& id : order) {
        auto& list = candidates[id];
        auto sameTime = [](const SurfaceReport& a, const SurfaceReport& b) {
            return a.day == b.day && a.hour == b.hour && a.minute == b.minute;
        };
        // Corrections: the last correction of a time replaces every other
        // report of that time.
        for (size_t k = 0; k < list.size(); ++k) {
            // For each report, last ends on the last correction in reading order with the same
            // time. If there is none, or the report is that correction, it stays.
            size_t last = k;
            for (size_t j = 0; j < list.size(); ++j)
                if (list[j].correction && sameTime(list[j].report, list[k].report)) last = j;
            if (last == k || list[k].out) continue;
            list[k].out = true;
            log(id + ": " + stamp(list[k].report) + " REPLACED BY ITS CORRECTION");
            ++passed[kCorrected];
        }
        // Once corrections are out, any routine report left makes every remaining SPECI give way.
        const bool routine = std::any_of(list.begin(), list.end(),
                                         [](const Candidate& c) { return !c.out && !c.report.special; });
        const Candidate* kept = nullptr;
        for (auto& c : list) {
            if (c.out) continue;
            if (routine && c.report.special) {
                c.out = true;
                log(id + ": " + stamp(c.report) + " PASSED OVER BESIDE A ROUTINE REPORT OF THE HOUR");
                ++passed[kSpeci];
            } else if (!kept || c.off < kept->off) {
                kept = &c;
            }
        }
        // kept is never null here: a station's list is not empty, the last correction of each time
        // survives, and when SPECIs were dropped a routine report remained to be kept.
        for (auto& c : list) {
            if (c.out || &c == kept) continue;
            c.out = true;
            log(id + ": " + stamp(c.report) + " PASSED OVER, " + stamp(kept->report) +
                (c.off == kept->off ? " IS AS NEAR THE HOUR AND CAME FIRST" : " IS NEARER THE HOUR"));
            ++passed[kCloser];
        }
        // The station was found at the table check above, so byIdentifier does not return null
        // here.
        out.contents.surface.push_back(surfaceLine(kept->report, *table.byIdentifier(id)));
    }
    int all = 0;
    std::string why;
    for (int k = 0; k < kWhys; ++k) {
        all += passed[k];
        if (passed[k] > 0) why += (why.empty() ? " (" : ", ") + std::to_string(passed[k]) + " " + whyNames[k];
    }
    const size_t written = order.size();
    // Each report read is counted exactly once, written or passed over, so the first number equals
    // the reports the bulletins gave.
    log(std::to_string(written + size_t(all)) + " SURFACE REPORTS IN " + file.file.filename().string() + ": " +
        std::to_string(written) + " WRITTEN, " + std::to_string(all) + " PASSED OVER" + (why.empty() ? "" : why + ")") +
        "; " + std::to_string(raw.bulletins) + " BULLETIN HEADINGS READ");
    return written > 0;
}

// Every upper-air report read is either written (a part A or B of its
// station's block) or passed over with its reason, so that the counts line
// adds up as the surface line does. A later report of a station's part
// replaces the earlier one.
bool decodeUpperAir(const Dated& file, const Request& rq, const StationTable& table, Decode& out,
                    const Log& log) {
    enum Why { kNotDecoded, kNotUsed, kNotInTable, kNotOfHour, kReplaced, kWhys };
    static const char* const whyNames[kWhys] = {"NOT DECODED", "PARTS NOT USED", "STATION NOT IN DATA\\STNID.DAT",
                                                "NOT OF THE HOUR", "REPLACED BY A LATER REPORT OF ITS PART"};
    int passed[kWhys] = {};
    std::map<std::string, UpperAirBlock> blocks;
    std::vector<std::string> order;
    std::string whole, unreadable;
    if (!readReportFile(file.file, whole, unreadable) || notAsciiText(whole, unreadable)) {
        log(file.file.filename().string() + " CANNOT BE READ: " + unreadable + ": NO UPPER-AIR REPORTS");
        return false;
    }
    const RawFile raw = readBulletins(whole, ReportKind::UpperAir);
    for (const auto& p : raw.problems) log(file.file.filename().string() + ": " + p);
    for (const auto& [text, cutOff, correction] : raw.reports) {
        const TempResult t = decodeTemp(text);
        const std::string name = t.station.empty() ? "(NO STATION NUMBER)" : t.station;
        if (!cutOff.empty()) {
            log(name + ": NOT DECODED, " + cutOff + ": " + text);
            ++passed[kNotDecoded];
            continue;
        }
        for (const auto& n : t.notes) log(name + ": " + n);
        if (!t.ok) {
            log(name + ": NOT DECODED, " + t.reason + ": " + text);
            // A reason ending " IS NOT USED" is a part that was read but is not kept, counted
            // apart from true failures.
            const bool notUsed = t.reason.size() > 12 && t.reason.compare(t.reason.size() - 12, 12, " IS NOT USED") == 0;
            ++passed[notUsed ? kNotUsed : kNotDecoded];
            continue;
        }
        const Station* st = table.byWmo(t.part.wmo);
        if (!st) {
            log(name + ": NOT DECODED, STATION NOT IN DATA\\STNID.DAT");
            ++passed[kNotInTable];
            continue;
        }
        // Unlike surface reports, upper-air parts must match the day and hour exactly.
        if (t.part.day != rq.day || t.part.hour != rq.upperHour) {
            log(name + ": PART " + t.part.part + " OF DAY " + two(t.part.day) + " HOUR " + two(t.part.hour) +
                " IS NOT OF DAY " + two(rq.day) + " HOUR " + two(rq.upperHour) + ", PASSED OVER");
            ++passed[kNotOfHour];
            continue;
        }
        // A station's block is made at its first usable part, with position and elevation from the
        // station table.
        auto it = blocks.find(t.part.wmo);
        if (it == blocks.end()) {
            order.push_back(t.part.wmo);
            UpperAirBlock b;
            b.identifier = st->identifier;
            b.wmo = t.part.wmo;
            b.latitude = st->latitude;
            b.longitude = st->longitude;
            b.elevation = st->elevation;
            it = blocks.emplace(t.part.wmo, b).first;
        }
        std::vector<Level> levels = t.part.levels;
        for (auto& l : levels)
            if (l.flag == 64) l.height = st->elevation;
        // Part A fills ttaa; any other part letter fills ttbb.
        std::vector<Level>& section = t.part.part == 'A' ? it->second.ttaa : it->second.ttbb;
        if (!section.empty()) {
            log(name + ": PART " + t.part.part + " REPLACED BY A LATER REPORT OF IT");
            ++passed[kReplaced];
        }
        // The later part of a station overwrites the earlier whole, not level by level.
        section = levels;
    }
    size_t written = 0;
    for (const auto& w : order) {
        // written counts parts, zero to two a station, so written plus passed over adds up to the
        // parts read, as the surface count does.
        written += !blocks[w].ttaa.empty() + !blocks[w].ttbb.empty();
        out.contents.upperAir.push_back(blocks[w]);
    }
    int all = 0;
    std::string why;
    for (int k = 0; k < kWhys; ++k) {
        all += passed[k];
        if (passed[k] > 0) why += (why.empty() ? " (" : ", ") + std::to_string(passed[k]) + " " + whyNames[k];
    }
    log(std::to_string(written + size_t(all)) + " UPPER-AIR REPORTS IN " + file.file.filename().string() + ": " +
        std::to_string(written) + " WRITTEN FOR " + std::to_string(order.size()) + " STATIONS, " +
        std::to_string(all) + " PASSED OVER" + (why.empty() ? "" : why + ")") + "; " +
        std::to_string(raw.bulletins) + " BULLETIN HEADINGS READ");
    return !order.empty();
}

// param and level are four-character words; a leading blank is part of the level.
struct FieldSpec {
    const char* param;
    const char* level;
    std::vector<Sample> samples;
};

std::vector<FieldSpec> fieldSamples(const ObservationContents& c) {
    // The order is fixed: surface temperature at 0, sea-level pressure at 1, then temperature and
    // height pairs for 850, 700 and 500. The code relies on each height following its temperature
    // (at + 1).
    std::vector<FieldSpec> f = {{"TEMP", " SFC", {}}, {"PMSL", " MSL", {}}, {"TEMP", " 850", {}},
                                {"HGHT", " 850", {}}, {"TEMP", " 700", {}}, {"HGHT", " 700", {}},
                                {"TEMP", " 500", {}}, {"HGHT", " 500", {}}};
    for (const auto& s : c.surface) {
        // values[0] and values[1] are the station's latitude and longitude, values[3] its Celsius
        // temperature.
        if (!missing(s.values[3])) f[0].samples.push_back({s.values[0], s.values[1], s.values[3] + kKelvin});
        const float p = seaLevelOf(s.values[7]);
        if (!missing(p)) f[1].samples.push_back({s.values[0], s.values[1], p});
    }
    for (const auto& u : c.upperAir)
        for (const auto& l : u.ttaa) {
            // Only levels flagged 32 are sampled, and only at exactly 850, 700 or 500 hPa.
            if (l.flag != 32) continue;
            // Index 0, the surface field, never stands for a pressure level, so 0 means none.
            const size_t at = l.pressure == 850.0f ? 2 : l.pressure == 700.0f ? 4 : l.pressure == 500.0f ? 6 : 0;
            if (at == 0) continue;
            if (!missing(l.temperature)) f[at].samples.push_back({u.latitude, u.longitude, l.temperature + kKelvin});
            if (!missing(l.height)) f[at + 1].samples.push_back({u.latitude, u.longitude, l.height});
        }
    return f;
}

}  // namespace

// Returns 2 for a request that cannot be read, 1 for any other failure and 0 when a file was
// written; every outcome is logged through log.
int convertObservations(const fs::path& home, const std::vector<std::string>& args, const Log& log) {
    std::string joined;
    for (const auto& a : args) joined += (joined.empty() ? "" : " ") + a;
    // The arguments are logged before anything is checked, so each run's log starts with what was
    // asked.
    log("ARGUMENTS " + joined);
    Request rq;
    if (const std::string why = readRequest(args, rq); !why.empty()) {
        log(why);
        return 2;
    }
    AnalysisGrid grid;
    std::string why;
    // Octants win when given; readRequest has already refused both together.
    if (!(rq.octants.empty() ? nwsGrid(rq.gridNumber, grid, why) : wafsGrid(rq.octants, grid, why))) {
        log(why + ": NO FILE WRITTEN");
        return 1;
    }
    const fs::path gridFolder = kest::outside::settingsFolder(home, 5);
    const fs::path rawFolder = kest::outside::settingsFolder(home, 4);
    if (gridFolder.empty() || rawFolder.empty()) {
        log("USER\\KESTCFG.DAT NAMES NO RAW OBSERVATION OR GRID DATA FOLDER: NO FILE WRITTEN");
        return 1;
    }
    const fs::path obsFolder = subFolder(gridFolder, "OBS");
    // The surface hour names the files and dates the grid when both hours are given; the upper-air
    // hour does so only alone.
    const int hour = rq.surfaceHour >= 0 ? rq.surfaceHour : rq.upperHour;
    Decode d;
    if (rq.reanalyse) {
        // A reanalysis reads the edited file and takes its date from its name; no station table or
        // raw file is read.
        auto edited = editedFile(obsFolder, rq.day, hour);
        if (!edited) {
            log("NO OBSERVATION FILE OF DAY " + two(rq.day) + " HOUR " + two(hour) + " IN " + obsFolder.string() +
                " TO REANALYSE: NO FILE WRITTEN");
            return 1;
        }
        d.date = *edited;
        if (!readObservationFile(edited->file, d.contents, why)) {
            log(edited->file.filename().string() + ": " + why + ": NO FILE WRITTEN");
            return 1;
        }
        log("REANALYSING " + edited->file.filename().string());
    } else {
        StationTable table;
        // The station table is needed only to decode; it places stations and refuses unknown ones.
        if (!table.load(home / "DATA" / "STNID.DAT")) {
            log("DATA\\STNID.DAT CANNOT BE READ: NO FILE WRITTEN");
            return 1;
        }
        bool dated = false;
        if (rq.surfaceHour >= 0) {
            std::string unreadable;
            if (auto f = rawFile(subFolder(rawFolder, "Surface"), "METAR", rq.day, rq.surfaceHour, unreadable)) {
                d.date = *f;
                dated = true;
                decodeSurface(*f, rq, table, d, log);
            } else if (!unreadable.empty()) {
                log("NO SURFACE REPORTS: " + unreadable);
            } else {
                log("NO SURFACE REPORTS: NO FILE METAR_??????" + two(rq.day) + two(rq.surfaceHour) +
                    ".TXT (OF ANY YEAR AND MONTH) IN " + subFolder(rawFolder, "Surface").string());
            }
        }
        if (rq.upperHour >= 0) {
            std::string unreadable;
            if (auto f = rawFile(subFolder(rawFolder, "Upper"), "TEMP", rq.day, rq.upperHour, unreadable)) {
                // With both kinds, the surface file's year and month stay the grid's date.
                if (!dated) d.date = *f;
                dated = true;
                decodeUpperAir(*f, rq, table, d, log);
            } else if (!unreadable.empty()) {
                log("NO UPPER-AIR REPORTS: " + unreadable);
            } else {
                log("NO UPPER-AIR REPORTS: NO FILE TEMP_??????" + two(rq.day) + two(rq.upperHour) +
                    ".TXT (OF ANY YEAR AND MONTH) IN " + subFolder(rawFolder, "Upper").string());
            }
        }
    }
    if (d.contents.surface.empty() && d.contents.upperAir.empty()) {
        log("NO REPORT DECODED: NO FILE WRITTEN");
        return 1;
    }
    // The analysis.
    qav::QavFile file;
    file.version = 2;
    file.modelId = qav::modelWord("OBS", grid.gridNumber);
    file.ixest = int16_t(grid.nx);
    file.iynth = int16_t(grid.ny);
    file.year = int16_t(d.date.year);
    file.month = int16_t(d.date.month);
    file.day = int16_t(rq.day);
    file.hour = int16_t(hour);
    file.gds = grid.gds;
    // Records what the observations held: 1 with surface lines, plus 2 with upper-air blocks.
    file.gds[98] = (d.contents.surface.empty() ? 0 : 1) + (d.contents.upperAir.empty() ? 0 : 2);
    int analysed = 0;
    for (auto& f : fieldSamples(d.contents)) {
        // A field of fewer than three samples is logged and left out; the others still go into the
        // grid.
        if (f.samples.size() < 3) {
            log(std::string(f.param) + f.level + " NOT ANALYSED: " + std::to_string(f.samples.size()) +
                " OBSERVATIONS");
            continue;
        }
        const double kappa = barnesKappa(f.samples);
        qav::Field q;
        q.param = Word(f.param);
        q.level = Word(f.level);
        q.values = barnesAnalysis(f.samples, grid.lat, grid.lon, kappa);
        file.fields.push_back(std::move(q));
        char b[160];
        // kappa is in square kilometres, so its square root is the first pass's radius in
        // kilometres. The second uses 0.3, as barnesAnalysis does by default: kappa 40000 gives
        // 200 and about 110 km.
        std::snprintf(b, sizeof b, "%s%s ANALYSED FROM %zu OBSERVATIONS, BARNES RADII %.0f AND %.0f KM", f.param,
                      f.level, f.samples.size(), std::sqrt(kappa), std::sqrt(0.3 * kappa));
        log(b);
        ++analysed;
    }
    if (analysed == 0) {
        log("NO FIELD HAS 3 OBSERVATIONS, THE GRID CANNOT BE MADE: NO FILE WRITTEN");
        return 1;
    }
    qav::Field alat, alon;
    alat.param = Word("ALAT");
    alon.param = Word("ALON");
    alat.level = alon.level = Word(" SFC");
    for (size_t k = 0; k < grid.lat.size(); ++k) {
        alat.values.push_back(float(grid.lat[k]));
        // Longitudes are written west positive in (-180, 180]: 250 east gives -250, then 110; 75
        // west (-75) gives 75; 180 east gives -180, then 180.
        double w = -std::fmod(grid.lon[k], 360.0);  // west positive
        if (w > 180.0) w -= 360.0;
        if (w <= -180.0) w += 360.0;
        alon.values.push_back(float(w));
    }
    // ALAT and ALON go before the analysed fields.
    file.fields.insert(file.fields.begin(), {alat, alon});
    const qav::BuildResult built = qav::buildQav(file);
    if (!built.ok) {
        log("THE GRID CANNOT BE MADE (" + built.error + "): NO FILE WRITTEN");
        return 1;
    }
    // Both files are written beside their targets first, then put in place
    // together: a failure leaves neither.
    const std::string name = std::string(kMonths[d.date.month - 1]) + two(rq.day) + two(d.date.year % 100) +
                             "S" + two(hour);
    std::error_code ec;
    // An existing folder is no error; only a failure to make it stops the run.
    if (fs::create_directories(obsFolder, ec); ec) {
        log("CANNOT MAKE THE FOLDER " + obsFolder.string() + ": " + core::writeFailureReason(ec.value()) +
            ": NO FILE WRITTEN");
        return 1;
    }
    const fs::path qavPath = gridFolder / (name + ".QAV"), obsPath = obsFolder / (name + ".DAT");
    // A grid file or an observation file (perhaps edited) of that name is
    // the user's: it is never replaced without a word, not even one that
    // appears while these are written. A reanalysis is the user's request
    // to redo the grid file of the edited observations: it replaces that
    // file and says so, and only reads the observation file.
    const std::pair<fs::path, std::string> targets[] = {{qavPath, name + ".QAV"},
                                                        {obsPath, "OBS\\" + name + ".DAT"}};
    // Worked out before anything is written, so the last message can say whether a grid file was
    // replaced.
    const bool replacing = rq.reanalyse && fs::exists(qavPath, ec);
    for (const auto& [kept, shown] : targets) {
        // Without R, an existing grid file or observation file stops the run. With R, the grid
        // file may be replaced and the observation file is not written.
        if (!rq.reanalyse && fs::exists(kept, ec)) {
            log(shown + " EXISTS ALREADY - DELETE OR RENAME IT: NO FILE WRITTEN");
            return 1;
        }
    }
    // The mode carries the rule above into the write: Replace only for a reanalysis, Keep
    // otherwise.
    const core::Existing existing = rq.reanalyse ? core::Existing::Replace : core::Existing::Keep;
    core::PendingFile qavFile(qavPath, existing);
    qavFile.write(std::string_view(reinterpret_cast<const char*>(built.bytes.data()), built.bytes.size()));
    std::optional<core::PendingFile> obsFile;
    if (!rq.reanalyse) {
        obsFile.emplace(obsPath, core::Existing::Keep);
        obsFile->write(observationText(d.contents));
    }
    const core::WriteOutcome written =
        obsFile ? core::commitTogether({&*obsFile, &qavFile}) : core::commitTogether({&qavFile});
    if (!written) {
        log(written.message + ": NO FILE WRITTEN");
        return 1;
    }
    if (replacing) {
        log("REPLACED " + name + ".QAV WITH THE ANALYSIS OF THE EDITED OBS\\" + d.date.file.filename().string());
        return 0;
    }
    if (!rq.reanalyse) log("WROTE " + obsPath.string());
    log("WROTE " + qavPath.string());
    return 0;
}

LogFile::LogFile(fs::path file, std::uintmax_t limit) : file_(std::move(file)), limit_(limit) {
    std::error_code ec;
    // The size counted towards the limit starts at the existing log's size, or 0 when it cannot be
    // found.
    size_ = fs::exists(file_, ec) ? fs::file_size(file_, ec) : 0;
    if (ec) size_ = 0;
    out_.open(file_, std::ios::binary | std::ios::app);
}

void LogFile::write(const std::string& line) {
    const std::string text = printable(line) + "\n";
    // Only a non-empty log is moved aside, so a single line longer than the limit still goes into
    // a fresh log.
    if (size_ > 0 && size_ + text.size() > limit_) {
        out_.close();
        fs::path old = file_;
        old += ".OLD";
        std::error_code ec;
        fs::rename(file_, old, ec);
        // If the rename fails, lines go on being appended to the same log, its size still counted;
        // if it succeeds, the log is emptied and starts with a note pointing to the old one.
        out_.open(file_, std::ios::binary | (ec ? std::ios::app : std::ios::trunc));
        size_ = ec ? size_ : 0;
        if (!ec) {
            const std::string note = "EARLIER LINES ARE IN " + old.filename().string() + "\n";
            out_ << note;
            size_ += note.size();
        }
    }
    // Flushed line by line, so the log is complete up to the last line even if the program stops.
    out_ << text << std::flush;
    size_ += text.size();
}

std::string LogFile::printable(const std::string& line) {
    constexpr size_t kLongest = 1000;
    std::string out = core::printableText(std::string_view(line).substr(0, kLongest));
    std::replace(out.begin(), out.end(), '\n', ' ');
    // Only the first 1000 bytes are shown; a longer line gets its full length: a 1500-byte line
    // ends "... (1500 BYTES)".
    if (line.size() > kLongest) out += "... (" + std::to_string(line.size()) + " BYTES)";
    return out;
}

}  // namespace kest::brellok
