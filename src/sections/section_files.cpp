/*
 * Reads and writes the saved cross- and time-section definitions as free-format text, and builds
 * the level and hour lists a section set-up chooses from. A definition is written whole, three
 * lines in a fixed order. It is read back line by line through tokens, stopping at the first line
 * that does not parse, so earlier fields are updated and later ones are left as they were. List
 * files go through readRecords, which skips leading lines of a LineFile and hands the rest to
 * RDPLTM. timeAxis turns an hour list into the forecast-hour axis of a time section.
 */
#include "sections/section_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "core/binio.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/level_lists.h"
#include "griddata/level_order.h"
#include "griddata/line_file.h"
#include "sections/state.h"

namespace kest::sections {
namespace {

constexpr const char* kCrossFile = "XSCT.INF";
constexpr const char* kTimeFile = "TSCT.INF";

// Free-format tokens of a line: numbers and words, a text in apostrophes
// kept whole (blanks included).
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    size_t k = 0;
    // Runs of blanks, commas, tabs and CRs produce no empty tokens. An apostrophe only opens a
    // quote at the start of a token, and an unclosed quote takes the rest of the line. Example:
    // "1.5, 'A B' X" gives "1.5", "A B", "X".
    while (k < line.size()) {
        const char c = line[k];
        if (c == ' ' || c == ',' || c == '\t' || c == '\r') {
            ++k;
        } else if (c == '\'') {
            const size_t end = line.find('\'', k + 1);
            if (end == std::string::npos) {
                out.push_back(line.substr(k + 1));
                break;
            }
            out.push_back(line.substr(k + 1, end - k - 1));
            k = end + 1;
        } else {
            size_t end = k;
            while (end < line.size() && line[end] != ' ' && line[end] != ',' && line[end] != '\t' &&
                   line[end] != '\r')
                ++end;
            out.push_back(line.substr(k, end - k));
            k = end;
        }
    }
    return out;
}

// The whole token must be consumed and the value finite, so "1.5x" and "inf" are refused.
bool toFloat(const std::string& t, float& v) {
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0' || !std::isfinite(d)) return false;
    v = float(d);
    return true;
}
// Only 16-bit values pass, so a count such as 40000 makes the line unreadable.
bool toInt(const std::string& t, int& v) {
    char* end = nullptr;
    const long d = std::strtol(t.c_str(), &end, 10);
    if (end == t.c_str() || *end != '\0' || d < -32768 || d > 32767) return false;
    v = int(d);
    return true;
}

// A single leading blank keeps consecutive values apart once the trimmed number is written.
std::string real(float v) { return " " + core::trim(core::fmtF(v, 12, 4)); }
// The apostrophes let tokens read back a word containing blanks as one value.
std::string quoted(Word w) { return " '" + w.str() + "'"; }

bool readAll(const char* name, std::vector<std::string>& lines) {
    return core::readLines(core::mapPath(name), lines);
}

// Reads the level record (and, with hours, the hour record) after skipping
// `skip` lines.
bool readRecords(const std::string& name, int skip, int mode, std::vector<Word>& codes,
                 std::vector<int16_t>& hours, int& increment) {
    LineFile f;
    if (f.open(name) != kIoOk) return false;
    std::string line;
    for (int k = 0; k < skip; ++k)
        if (f.read(line) != kIoOk) return false;
    int levelCount = 0, hourCount = 0, status = 0;
    std::vector<Word> levels;
    RDPLTM(mode, f, levelCount, levels, hourCount, hours, increment, status);
    f.close();
    if (status != kIoOk) return false;
    // Only the level mode keeps codes, clamped to the words actually read: a level count of 12
    // with 10 words keeps 10, and a negative count keeps none.
    if (mode == 1)
        codes.assign(levels.begin(), levels.begin() + std::clamp(levelCount, 0, int(levels.size())));
    // A record giving an increment of 0 or less still yields steps of 1.
    increment = std::max(increment, 1);
    return true;
}

}  // namespace

Word listWord(Word w) { return Word(core::fmtA(core::trim(w.str()), 4)); }

// Lower-case letters, a dot or a backslash refuse the word, so it cannot lead listFileName outside
// USER.
bool isListWord(Word w) {
    const std::string t = core::trim(w.str());
    if (t.empty()) return false;
    for (const char c : t)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::string listFileName(Word w, const char* ext) { return "USER\\" + core::trim(w.str()) + "." + ext; }

bool writeCrossDefinition(const CrossDefinition& d) {
    std::vector<std::string> lines;
    lines.push_back(real(d.ends[0]) + real(d.ends[1]) + real(d.ends[2]) + real(d.ends[3]));
    lines.push_back(" " + std::to_string(d.levelChoice) + " " + std::to_string(d.levelCount) +
                    quoted(d.levelListWord));
    lines.push_back(quoted(d.stations[0]) + quoted(d.stations[1]));
    return core::writeLinesAtomic(core::mapPath(kCrossFile), lines);
}

bool writeTimeDefinition(const TimeDefinition& d) {
    std::vector<std::string> lines;
    lines.push_back(real(d.point[0]) + real(d.point[1]));
    lines.push_back(" " + std::to_string(d.levelChoice) + " " + std::to_string(d.hourChoice) + " " +
                    std::to_string(d.levelCount) + quoted(d.levelListWord) + quoted(d.hourListWord));
    lines.push_back(quoted(d.station));
    return core::writeLinesAtomic(core::mapPath(kTimeFile), lines);
}

// The result counts whole lines: a bad first line returns 0, and a bad second line returns 1 with
// only the ends changed.
int readCrossDefinition(CrossDefinition& d) {
    std::vector<std::string> lines;
    if (!readAll(kCrossFile, lines)) return 0;
    int whole = 0;
    if (lines.size() >= 1) {
        const auto t = tokens(lines[0]);
        // The values are parsed into a copy, so a line that fails partway leaves d.ends untouched.
        std::array<float, 4> v = d.ends;
        bool ok = t.size() >= 4;
        for (size_t k = 0; ok && k < 4; ++k) ok = toFloat(t[k], v[k]);
        if (!ok) return 0;
        d.ends = v;
        whole = 1;
    }
    if (lines.size() >= 2) {
        const auto t = tokens(lines[1]);
        int choice = 0, count = 0;
        if (t.size() < 2 || !toInt(t[0], choice) || !toInt(t[1], count)) return whole;
        d.levelChoice = int16_t(choice);
        d.levelCount = count;
        // If the list word is absent, the field is set to four blanks rather than kept.
        d.levelListWord = Word(t.size() >= 3 ? t[2] : "    ");
        whole = 2;
    }
    if (lines.size() >= 3) {
        const auto t = tokens(lines[2]);
        if (t.size() < 2) return whole;
        d.stations = {Word(t[0]), Word(t[1])};
        whole = 3;
    }
    return whole;
}

int readTimeDefinition(TimeDefinition& d) {
    std::vector<std::string> lines;
    if (!readAll(kTimeFile, lines)) return 0;
    int whole = 0;
    if (lines.size() >= 1) {
        const auto t = tokens(lines[0]);
        std::array<float, 2> v = d.point;
        // As for the cross file, both coordinates must parse before d.point changes.
        if (t.size() < 2 || !toFloat(t[0], v[0]) || !toFloat(t[1], v[1])) return 0;
        d.point = v;
        whole = 1;
    }
    if (lines.size() >= 2) {
        const auto t = tokens(lines[1]);
        int lc = 0, hc = 0, count = 0;
        // Three integers are required; the two list words are optional and fall back to blanks.
        if (t.size() < 3 || !toInt(t[0], lc) || !toInt(t[1], hc) || !toInt(t[2], count)) return whole;
        d.levelChoice = int16_t(lc);
        d.hourChoice = int16_t(hc);
        d.levelCount = count;
        d.levelListWord = Word(t.size() >= 4 ? t[3] : "    ");
        d.hourListWord = Word(t.size() >= 5 ? t[4] : "    ");
        whole = 2;
    }
    if (lines.size() >= 3) {
        const auto t = tokens(lines[2]);
        // A blank third line returns 2 and keeps the old station.
        if (t.empty()) return whole;
        d.station = Word(t[0]);
        whole = 3;
    }
    return whole;
}

void isentropicLevels(std::vector<Word>& codes, std::vector<float>& values) {
    codes.clear();
    values.clear();
    // There are fourteen levels, 270 to 400 in steps of 10, each valued at the number in its code.
    for (int t = 270; t <= 400; t += 10) {
        codes.emplace_back("I" + std::to_string(t));
        values.push_back(float(t));
    }
}

void heightLevels(bool feet, std::vector<Word>& codes, std::vector<float>& values) {
    codes.clear();
    values.clear();
    auto add = [&](int v) {
        std::string digits = std::to_string(v);
        while (digits.size() < 3) digits.insert(digits.begin(), '0');
        codes.emplace_back("H" + digits);
        // The code is padded to three digits and the value is a tenth of it: H020 is 2.0, and in
        // feet H005 is 0.5 and H650 is 65.0.
        values.push_back(float(v) / 10.0f);
    };
    if (!feet) {
        for (int v = 20; v <= 240; v += 20) add(v);
    } else {
        add(5);
        for (int v = 50; v <= 650; v += 50) add(v);
    }
}

bool presetLevels(std::vector<Word>& codes) {
    std::vector<int16_t> hours;
    int inc = 1;
    if (!readRecords("USER\\INITGRID.SPC", 1, 1, codes, hours, inc)) return false;
    std::string text = "NPLVL,PLVL= " + std::to_string(codes.size());
    // The log breaks the codes ten to a line, so 12 codes appear as a line of 10 and a line of 2.
    for (size_t k = 0; k < codes.size(); ++k) text += (k % 10 == 0 ? "\n " : " ") + codes[k].str();
    core::logLine(text);
    return true;
}

bool presetHours(std::vector<int16_t>& hours, int& increment) {
    std::vector<Word> codes;
    return readRecords("USER\\INITGRID.SPC", 2, 2, codes, hours, increment);
}

bool userLevels(const std::string& fileName, std::vector<Word>& codes) {
    std::vector<int16_t> hours;
    int inc = 1;
    return readRecords(fileName, 0, 1, codes, hours, inc);
}

bool userHours(const std::string& fileName, std::vector<int16_t>& hours, int& increment) {
    std::vector<Word> codes;
    return readRecords(fileName, 0, 2, codes, hours, increment);
}

bool allPressureLevels(std::vector<Word>& codes, int displayKind) {
    std::vector<Word> raw;
    char written = '0';
    SAVLVTM(written);  // the lists of the open file and hour
    if (!griddata::readDisplayLevels(raw)) return false;
    std::vector<LevelCode> in(kLevelListSize), ordered(kLevelListSize);
    std::vector<int32_t> pressures(kLevelListSize, 0);
    const int n = std::min<int>(int(raw.size()), kLevelListSize);
    // At most kLevelListSize codes are ordered; any further codes are dropped.
    for (int k = 0; k < n; ++k) in[size_t(k)] = raw[size_t(k)];
    int count = 0;
    ORDERLEVELNONBL(in, n, ordered, pressures, count, displayKind);
    codes.clear();
    // Only all-digit codes above 29 among the first 100 ordered are kept: "500" stays, while "20"
    // and "I300" are skipped.
    for (int k = 0; k < std::min(count, 100); ++k) {
        const std::string t = core::trim(ordered[size_t(k)].str());
        if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (std::stoi(t) > 29) codes.push_back(ordered[size_t(k)]);
    }
    return true;
}

bool allHours(std::vector<int16_t>& hours) {
    std::vector<uint8_t> bytes;
    hours.clear();
    // CURRTIM.DSP is read only after SAVLVTM has run. The hours vector is cleared first, so a
    // failed read can leave it holding the hours parsed so far.
    char written = '0';
    SAVLVTM(written);
    if (!core::readWholeFile(core::mapPath("CURRTIM.DSP"), bytes)) return false;
    // The file holds 4-byte text fields, read up to kDisplayListLimit. Trailing bytes short of a
    // full field are ignored: "   0   6  12" gives 0, 6, 12.
    const size_t n = std::min(bytes.size() / 4, size_t(kDisplayListLimit));
    for (size_t k = 0; k < n; ++k) {
        const std::string text(reinterpret_cast<const char*>(bytes.data()) + 4 * k, 4);
        const std::string t = core::trim(text);
        int v = 0;
        if (t.empty() || !toInt(t, v)) {
            core::logLine(" ****ERROR READING PARMETERS FROM CURRTIM.DSP");
            return false;
        }
        hours.push_back(int16_t(v));
    }
    return true;
}

std::vector<int16_t> presetHourSelection(const std::vector<int16_t>& hours, int increment) {
    std::vector<int16_t> taken;
    const size_t step = size_t(std::max(increment, 1));
    for (size_t k = 0; k < hours.size(); k += step) {
        // k indexes the input, so with an increment above 1 only the hours stepped onto are
        // checked for 0. Example: {0, 3, 6, 9, 0} gives {0, 3, 6, 9}, which ascends; {24, 18, 12,
        // 0} gives {24, 18, 12} plus a closing 0.
        if (k > 0 && hours[k] == 0) {
            const bool ascends = taken.size() >= 2 && taken[1] > taken[0];
            if (!ascends) taken.push_back(0);
            return taken;
        }
        taken.push_back(hours[k]);
    }
    return taken;
}

HourAxis timeAxis(const std::vector<int16_t>& L, int hourChoice, int levelCount) {
    HourAxis a;
    auto refuse = [&](const std::string& text) {
        a.hours.clear();
        a.status = 2;
        a.message = text;
        core::logLine("TIME SECTION: " + text);
        return a;
    };
    if (L.empty()) return refuse("TIME SECTION HAS NO HOURS");
    const int first = L[0];
    const int second = L.size() >= 2 ? L[1] : L[0];
    const int last = L.back();
    int step = std::abs(second - first);
    // When every hour is used, the step comes from the largest hour: above 85 it is 6, otherwise 2
    // with 11 or more levels and 3 with fewer.
    if (hourChoice == kHoursAll) {
        const int largest = *std::max_element(L.begin(), L.end());
        step = largest > 85 ? 6 : levelCount >= 11 ? 2 : 3;
    }
    // A single hour has no second hour to set the step, so its step of 0 is raised to 1.
    if (L.size() == 1) step = std::max(step, 1);
    if (step == 0) return refuse("TIME SECTION HOUR STEP IS 0 - HOURS NOT USABLE");
    std::vector<int> axis;
    const size_t limit = 1001;
    // An ascending list builds the axis from hour 0, not from its first hour, up to the last hour;
    // 1001 entries bound the loop.
    if (second > first) {
        for (int h = 0; h <= last && axis.size() < limit; h += step) axis.push_back(h);
    } else {
        // A descending or single-hour list counts down from the first hour until reaching or
        // passing the last: {12, 9, 6, 3, 0} with step 3 gives 12, 9, 6, 3, 0.
        int h = first;
        axis.push_back(h);
        while (h > last && axis.size() < limit) {
            h -= step;
            axis.push_back(h);
        }
    }
    const int R = levelCount + 1;
    // Each column holds levelCount + 1 cells, so with 1000 cells and 10 levels at most 90 hours
    // fit.
    const int columns = R > 0 ? kSectionCells / R : 0;
    const int n = int(axis.size());
    if (n == 0) return refuse("TIME SECTION HAS NO HOURS");
    if (n > kSectionPathPoints || n > columns)
        return refuse("TIME SECTION OF " + std::to_string(n) + " HOURS IS TOO LONG - AT MOST " +
                      std::to_string(std::min(kSectionPathPoints, columns)));
    // The axis is stored reversed, so the descending example becomes 0, 3, 6, 9, 12.
    for (auto it = axis.rbegin(); it != axis.rend(); ++it) a.hours.push_back(int16_t(*it));
    a.step = int16_t(step);
    return a;
}

}  // namespace kest::sections
