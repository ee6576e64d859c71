/*
 * Formats numbers and text into fixed columns in the Fortran style and reads numbers back from
 * 1-based column ranges. Every formatter right-justifies in exactly w columns, except fmtA, which
 * left-justifies. A formatted number that cannot fit becomes w asterisks; a read that cannot parse
 * becomes nullopt. Whole files are read as lines. They are written by building the full text and
 * handing it to writeWhole, which replaces the target.
 */
#include "core/textio.h"

#include "core/file_writer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace kest {

// A negative w fails the size test and gives an empty string. Example: fmtI(12345, 4) gives
// "****", and fmtI(-5, 3) gives " -5".
std::string core::fmtI(long long v, int w) {
    std::string s = std::to_string(v);
    if (int(s.size()) > w) return std::string(size_t(std::max(w, 0)), '*');
    return std::string(size_t(w) - s.size(), ' ') + s;
}

// snprintf does the rounding. Example: fmtF(-0.001, 5, 2) first gives "-0.00", which becomes "
// 0.00".
std::string core::fmtF(double v, int w, int d) {
    if (!std::isfinite(v)) return std::string(size_t(std::max(w, 0)), '*');
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    std::string s = buf;
    if (s == "-0" || (s.rfind("-0.", 0) == 0 && s.find_first_not_of("-0.") == std::string::npos))
        s.erase(0, 1);  // no negative zero
    // A leading zero is dropped when that makes the number fit, as Fortran does.
    if (int(s.size()) > w) {
        // Example: fmtF(0.5, 3, 2) gives "0.50", four characters, which shrinks to ".50".
        if (s.rfind("0.", 0) == 0)
            s.erase(0, 1);
        else if (s.rfind("-0.", 0) == 0)
            s.erase(1, 1);
    }
    if (int(s.size()) > w) return std::string(size_t(std::max(w, 0)), '*');
    return std::string(size_t(w) - s.size(), ' ') + s;
}

// The mantissa is kept in 0.1..1, so 1234.5 with d=3 has e=4 and m=0.12345, which rounds to
// "0.123E+04".
std::string core::fmtE(double v, int w, int d) {
    if (!std::isfinite(v)) return std::string(size_t(std::max(w, 0)), '*');
    int e = 0;
    double m = 0.0;
    if (v != 0.0) {
        e = int(std::floor(std::log10(std::fabs(v)))) + 1;
        m = std::fabs(v) / std::pow(10.0, e);
        // Rounding may carry the mantissa to 1.0.
        double r = std::round(m * std::pow(10.0, d)) / std::pow(10.0, d);
        // Example: 999.96 with d=3 has e=3, and m=0.99996 rounds to 1.000. It is rescaled to 0.100
        // with e=4, giving "0.100E+04" rather than "1.000E+03".
        if (r >= 1.0) {
            m = r / 10.0;
            ++e;
        } else if (r < 0.1 && r > 0) {
            m = r * 10.0;
            --e;
        } else {
            m = r;
        }
    }
    char mant[64];
    std::snprintf(mant, sizeof mant, "%.*f", d, m);
    std::string ms = mant;  // "0.ddd"
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    std::string s = (v < 0 ? "-" : "") + ms + ex;
    // As in fmtF, the leading zero of the mantissa is dropped only when the text is too wide.
    if (int(s.size()) > w && s.rfind("0.", 0) == 0) s.erase(0, 1);
    if (int(s.size()) > w && s.rfind("-0.", 0) == 0) s.erase(1, 1);
    if (int(s.size()) > w) return std::string(size_t(std::max(w, 0)), '*');
    return std::string(size_t(w) - s.size(), ' ') + s;
}

// A negative w yields an empty string.
std::string core::fmtA(std::string_view s, int w) {
    std::string out(s.substr(0, size_t(std::max(w, 0))));
    out.resize(size_t(std::max(w, 0)), ' ');
    return out;
}

// Example: columns("AB", 2, 4) gives "B  ". A first column below 1 also reads as a blank.
std::string core::columns(std::string_view line, int first, int last) {
    std::string out;
    for (int c = first; c <= last; ++c)
        out.push_back(c >= 1 && size_t(c) <= line.size() ? line[size_t(c - 1)] : ' ');
    return out;
}

std::string core::trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// Unlike trim, this also strips trailing NUL bytes, as found in padded binary records.
std::string core::trimRight(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && (std::isspace(static_cast<unsigned char>(s[e - 1])) || s[e - 1] == '\0')) --e;
    return std::string(s.substr(0, e));
}

std::string core::upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::optional<long long> core::readI(std::string_view line, int first, int last) {
    std::string t = trim(columns(line, first, last));
    // A blank field counts as zero, not as bad text.
    if (t.empty()) return 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    // Any character left after the number fails the read, so "12 3" gives nullopt.
    if (!end || *end != '\0') return std::nullopt;
    return v;
}

std::optional<double> core::readF(std::string_view line, int first, int last, int impliedDecimals) {
    std::string t = trim(columns(line, first, last));
    if (t.empty()) return 0.0;
    // Each D or d anywhere in the field becomes an exponent E, for Fortran double-precision text.
    for (auto& c : t)
        if (c == 'D' || c == 'd') c = 'E';
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    // Example: "12345" with impliedDecimals 2 reads as 123.45. "123.4" and "1E2" keep their
    // written value.
    if (impliedDecimals > 0 && t.find('.') == std::string::npos && t.find_first_of("Ee") == std::string::npos)
        v /= std::pow(10.0, impliedDecimals);
    return v;
}

bool core::readLines(const std::filesystem::path& p, std::vector<std::string>& lines) {
    std::ifstream in(p, std::ios::binary);
    // The output is cleared only after the open succeeds, so a missing file leaves lines as they
    // were.
    if (!in) return false;
    lines.clear();
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(std::move(l));
    }
    // Reaching end of file is success; only a stream error fails.
    return !in.bad();
}

bool core::writeFileAtomic(const std::filesystem::path& p, std::string_view content, Durability durability) {
    // Reports only the ok flag of writeWhole.
    return writeWhole(p, content, Existing::Replace, durability).ok;
}

bool core::writeLinesAtomic(const std::filesystem::path& p, const std::vector<std::string>& lines,
                            Durability durability) {
    std::string all;
    // Every line gets a '\n', the last one included. An empty vector writes an empty file.
    for (const auto& l : lines) {
        all += l;
        all += '\n';
    }
    return writeFileAtomic(p, all, durability);
}

std::string core::printableText(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        // Tab and carriage return become blanks too; only '\n' survives.
        if ((b < 32 || b > 126) && c != '\n') c = ' ';
    }
    return out;
}

}  // namespace kest
