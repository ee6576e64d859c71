// Contour colour scheme files and key labels.
#include "planview/colour_scheme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "platform/dialogs.h"

namespace kest::planview {

namespace {

constexpr size_t kMaxLevels = 100;
constexpr size_t kMaxColours = 50;

// Clips to 12 characters and pads with blanks to exactly 12, so s[0] exists even for an empty
// line, which then reads as a comment.
std::string first12(std::string_view line) {
    std::string s(line.substr(0, std::min<size_t>(12, line.size())));
    s.resize(12, ' ');
    return s;
}

// Blank text, infinities and NaN read as 0.0; strtod stops at the first character it cannot use,
// so "1.5x" gives 1.5.
double readReal(const std::string& text) {
    const std::string t = core::trim(text);
    if (t.empty()) return 0.0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    return std::isfinite(v) ? v : 0.0;
}

// Only the first 3 characters count: "1234" reads as 123, "-12" as -12, and non-numeric text as 0.
int readInteger(std::string_view token) {
    const std::string t = core::trim(token.substr(0, std::min<size_t>(3, token.size())));
    if (t.empty()) return 0;
    return int(std::strtol(t.c_str(), nullptr, 10));
}

// The blank-delimited tokens of the first 12 characters.
std::vector<std::string> tokens(std::string_view line) {
    const std::string s = first12(line);
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = s.find_first_not_of(' ', at)) != std::string::npos) {
        const size_t end = s.find(' ', at);
        out.push_back(s.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return out;
}

// Walks the data lines of a form: comment lines are skipped, "*" ends.
class FormReader {
  public:
    // Holds a reference, so the lines must outlive the reader; at_ carries over between calls, so
    // each next resumes after the last line it returned.
    explicit FormReader(const std::vector<std::string>& lines) : lines_(lines) {}
    // The next data line; false at "*" or the end of the file. A "!" line
    // is handed back when listEnd is set (the caller ends its list there).
    bool next(std::string& line, bool listEnd = false) {
        while (at_ < lines_.size()) {
            const std::string l = first12(lines_[at_++]);
            if (l[0] == '*') {
                at_ = lines_.size();
                return false;
            }
            if (l[0] == '!' && listEnd) {
                line = l;
                return true;
            }
            if (l[0] == '!' || l[0] == ' ') continue;
            line = l;
            return true;
        }
        return false;
    }

  private:
    const std::vector<std::string>& lines_;
    size_t at_ = 0;
};

}  // namespace

// Example: "1.5E3" reads mantissa "1.5" and exponent 3 and returns 1500; "-2e-1" returns -0.2 with
// exponent -1.
double schemeValue(std::string_view line, int& exponent, bool& hasExponent) {
    const std::string s = first12(line);
    const size_t e = s.find_first_of("Ee");
    exponent = 0;
    hasExponent = e != std::string::npos;
    if (!hasExponent) return readReal(s);
    // An E past the eighth character drops the digits between: "123456789E2" uses the mantissa
    // 12345678.
    const std::string mantissa = s.substr(0, std::min<size_t>(e, 8));
    exponent = int(std::strtol(core::trim(s.substr(e + 1, 5)).c_str(), nullptr, 10));
    return readReal(mantissa) * std::pow(10.0, exponent);
}

int schemeInteger(std::string_view line) {
    const auto t = tokens(line);
    return t.empty() ? 0 : readInteger(t[0]);
}

// Tokens past the third are ignored; a channel without a token keeps RgbColour's default.
RgbColour schemeColour(std::string_view line) {
    const auto t = tokens(line);
    RgbColour c;
    if (t.size() > 0) c.red = readInteger(t[0]);
    if (t.size() > 1) c.green = readInteger(t[1]);
    if (t.size() > 2) c.blue = readInteger(t[2]);
    return c;
}

// On failure it writes the log line and shows the box, then returns false.
bool readSchemeFile(const std::string& name, std::vector<std::string>& lines) {
    const std::string file = "USER\\" + name + ".DAT";
    if (core::readLines(core::mapPath(file), lines)) return true;
    core::logLine("ERROR - CONTOUR CONFIGURATION FILE " + core::fmtA(file, 20) + " NOT FOUND");
    platform::messageBox(platform::MessageKind::Error, "Error",
                         "ERROR - CONTOUR CONFIGURATION FILE NOT FOUND");
    return false;
}

// Fields are filled in file order (lower, upper, start, end); the first missing data line stops
// reading and leaves the later fields unchanged.
void readGradientScheme(const std::vector<std::string>& lines, GradientScheme& g) {
    FormReader r(lines);
    std::string l;
    int e = 0;
    bool x = false;
    if (!r.next(l)) return;
    g.lower = schemeValue(l, e, x);
    if (!r.next(l)) return;
    g.upper = schemeValue(l, e, x);
    if (!r.next(l)) return;
    g.start = schemeColour(l);
    if (!r.next(l)) return;
    g.end = schemeColour(l);
}

// The first two data lines are skipped; style changes only when a third data line exists.
void readPatternScheme(const std::vector<std::string>& lines, int& style) {
    FormReader r(lines);
    std::string l;
    for (int k = 0; k < 2; ++k)
        if (!r.next(l)) return;
    if (r.next(l)) style = schemeInteger(l);
}

ColourFillScheme readColourFillScheme(const std::vector<std::string>& lines) {
    ColourFillScheme c;
    FormReader r(lines);
    std::string l;
    if (!r.next(l)) {
        c.fault = "IT ENDS BEFORE ITS FILL MODE";
        return c;
    }
    c.fillMode = schemeInteger(l);
    if (c.fillMode < 1 || c.fillMode > 3) {
        c.fault = "FILL MODE " + std::to_string(c.fillMode) + " IS NOT 1, 2 OR 3";
        return c;
    }
    // The first of these two lines is discarded and the second gives keyCount; if either is
    // missing, keyCount stays 0.
    if (r.next(l) && r.next(l)) c.keyCount = schemeInteger(l);
    // The level list, ended by a "!" line after at least one level.
    bool cut = false;
    // Before the first level a "!" line is skipped as a comment; after it, a "!" line ends the
    // list.
    while (r.next(l, !c.levels.empty())) {
        if (l[0] == '!') break;
        int e = 0;
        bool x = false;
        const double v = schemeValue(l, e, x);
        // Set by each level written with an exponent, even one past the cap: "1E2", "5", "2E-3"
        // leave 3.
        if (x) c.lastExponent = std::abs(e);
        // Levels past the cap are still read, so the colour list starts after this list's closing
        // "!".
        if (c.levels.size() < kMaxLevels)
            c.levels.push_back(v);
        else
            cut = true;
    }
    if (cut) core::logLine("CTOURFILL: MORE THAN 100 LEVELS IN THE SCHEME - THE REST ARE NOT USED");
    cut = false;
    while (r.next(l, !c.colours.empty())) {
        if (l[0] == '!') break;
        if (c.colours.size() < kMaxColours)
            c.colours.push_back(schemeColour(l));
        else
            cut = true;
    }
    if (cut) core::logLine("CTOURFILL: MORE THAN 50 KEY COLOURS IN THE SCHEME - THE REST ARE NOT USED");
    if (c.keyCount > int(kMaxColours)) {
        core::logLine("CTOURFILL: KEY COLOUR COUNT " + std::to_string(c.keyCount) + " CUT TO 50");
        c.keyCount = int(kMaxColours);
    }
    // Only fill mode 3 needs key colours; modes 1 and 2 are usable with keyCount 0.
    if (c.fillMode == 3 && c.keyCount < 1) {
        c.fault = "FILL MODE 3 WITHOUT KEY COLOURS";
        return c;
    }
    c.usable = true;
    return c;
}

// m above 1 always gives exponent form, m of 1 only at or below -10000 or at or above 100000, and
// m of 0 or less only when fmtF marks overflow with "*". Example: 1234.5 with m 0 gives "1234.50";
// 123456 with m 1 gives "1.23E+05".
std::string keyLabel(double value, int m) {
    const bool exponentForm = m > 0 && (m > 1 || value <= -10000.0 || value >= 100000.0);
    std::string f = core::fmtF(value, 9, 2);
    if (!exponentForm && f.find('*') == std::string::npos) return core::trim(f);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%9.2E", value);
    return core::trim(buf);
}

}  // namespace kest::planview
