/*
 * Parses command text: upper-casing, blank-separated tokens, plain numbers, latitude and longitude
 * positions, comma-separated fields and family number words. It also builds a few fixed-width
 * texts. IN2RL reads positions using the hemisphere letters in messagesState() and hands each
 * lettered token to DEG2RL. latLonFault reruns IN2RL on a copy to say why it failed. PARSE1
 * reports its flags through PARSERR, which logs message-file headings and shows the text with
 * WRTMSG.
 */
#include "messages/text_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/log.h"
#include "core/textio.h"
#include "messages/degree_text.h"
#include "messages/message_file.h"
#include "messages/state.h"

namespace kest {

// This is ASCII only: each lower-case letter is 32 above its capital.
char messages::upperChar(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

void UPRCS1(std::string& text, int n) {
    for (int i = 0; i < n && size_t(i) < text.size(); ++i)
        text[size_t(i)] = messages::upperChar(text[size_t(i)]);
}

void UPRCAS(Word* words, int count) {
    for (int k = 0; k < count; ++k) {
        char c[4];
        for (int i = 0; i < 4; ++i) c[i] = messages::upperChar(words[k].at(i));
        words[k] = Word::fromBytes(c);
    }
}

namespace {

int trimmedLength(std::string_view s) {
    size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? 0 : int(e + 1);
}

// Splits on blanks only, and runs of blanks give no empty tokens.
std::vector<std::string> tokens(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        size_t b = i;
        while (i < s.size() && s[i] != ' ') ++i;
        if (i > b) out.emplace_back(s.substr(b, i - b));
    }
    return out;
}

// A number in up to seven columns; a decimal point may stand anywhere.
bool readNumber(const std::string& t, float& v) {
    // A sign is accepted only in the first column, with at least one digit and at most one point:
    // "-.5" gives -0.5, while "+" and "1.2.3" fail.
    if (t.empty() || t.size() > 7) return false;
    int digits = 0, points = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else if ((c == '-' || c == '+') && i == 0)
            continue;
        else
            return false;
    }
    if (digits == 0 || points > 1) return false;
    v = float(std::strtod(t.c_str(), nullptr));
    return true;
}

}  // namespace

char IN2RL(std::string& text, int n, float* values) {
    const auto letters = messagesState().hemisphereLetters;  // N, S, E, W
    // Only the trimmed part is upper-cased and read, so trailing blanks are ignored.
    const int len = trimmedLength(text);
    UPRCS1(text, len);
    if (n < 1) return '1';
    std::string_view t(text.data(), size_t(len));
    auto toks = tokens(t);
    if (toks.empty() || int(toks.size()) > n) return '1';

    bool degreeMode = false;
    // One direction letter anywhere in the text switches the whole text to positions.
    for (char c : t)
        if (c == letters[0] || c == letters[1] || c == letters[2] || c == letters[3]) degreeMode = true;

    if (!degreeMode) {
        for (size_t i = 0; i < toks.size(); ++i) {
            float v = 0.0f;
            if (!readNumber(toks[i], v)) return '1';
            values[i] = v;
        }
        // Fewer numbers than n fail, but the numbers already read stay in values.
        return int(toks.size()) == n ? '0' : '1';
    }

    int lats = 0, lons = 0, plains = 0;
    for (const auto& tok : toks) {
        const char last = tok.back();
        const bool lat = last == letters[0] || last == letters[1];
        const bool lon = last == letters[2] || last == letters[3];
        float v = 0.0f;
        char err = '1';
        if (lat || lon) {
            std::string body = tok.substr(0, tok.size() - 1);
            if (body.empty() || body.size() > 6) return '1';
            int& count = lat ? lats : lons;
            // n 4 allows two tokens of each kind; any other n allows one.
            if (count >= (n == 4 ? 2 : 1)) return '1';
            const int l = lat ? 5 : 6;
            if (body.size() < size_t(l))
                body = std::string(size_t(l) - body.size(), ' ') + body;  // right-justified
            // Bodies are right-justified to DEG2RL's field, 5 for a latitude and 6 for a
            // longitude, and read with kind 1. For n 2, "45N 100W" gives 45 from "   45" in
            // values[0] and 100 from "   100" in values[1]; the order of the tokens does not
            // matter.
            DEG2RL(int16_t(l), body, last, 1, v, err);
            if (err != '0') return '1';
            // Latitudes go to even indexes and longitudes to odd ones, with the second pair at 2
            // and 3.
            values[(lat ? 0 : 1) + 2 * count] = v;
            ++count;
        } else if ((last >= '0' && last <= '9') || last == '.') {
            if (n != 3 || plains > 0 || tok.size() > 6) return '1';
            std::string body = std::string(6 - tok.size(), ' ') + tok;
            // A negative length reads six characters as a signed number, with no letter check.
            DEG2RL(-6, body, ' ', 1, v, err);
            if (err != '0') return '1';
            values[2] = v;
            ++plains;
        } else {
            return '1';
        }
    }
    const bool ok = (n == 2 && lats == 1 && lons == 1 && plains == 0) ||
                    (n == 3 && lats == 1 && lons == 1 && plains == 1) ||
                    (n == 4 && lats == 2 && lons == 2 && plains == 0);
    return ok ? '0' : '1';
}

std::string messages::latLonFault(std::string text, int n) {
    // IN2RL upper-cases this copy in place, so the tokens quoted below are upper-case; the scratch
    // vector only receives values.
    std::vector<float> values(size_t(std::max(n, 1)));
    if (IN2RL(text, n, values.data()) == '0') return {};
    const auto toks = tokens(text);
    if (toks.empty()) return "NONE GIVEN";
    const auto letters = messagesState().hemisphereLetters;
    const bool degreeMode =
        text.find_first_of(std::string(letters.begin(), letters.end())) != std::string::npos;
    if (!degreeMode) {
        float v = 0.0f;
        for (const auto& tok : toks)
            if (!readNumber(tok, v)) return tok + " IS NOT A NUMBER";
        // Example: "1 2" with n 4 gives "2 NUMBERS GIVEN, 4 NEEDED".
        return std::to_string(toks.size()) + (toks.size() == 1 ? " NUMBER" : " NUMBERS") + " GIVEN, " +
               std::to_string(n) + " NEEDED";
    }
    // Every n other than 2 gets the two-pair text.
    return n == 2 ? "IT IS NOT ONE LATITUDE AND ONE LONGITUDE"
                  : "THEY ARE NOT TWO LATITUDES AND TWO LONGITUDES";
}

// Example with "AB CD": start 1 gives start 1, end 2 and status 0; start 3 skips the blank to 4
// and reaches the end, giving end 5 and status 1.
int SUBSTR(std::string& text, int& start, int& end) {
    const int len = trimmedLength(text);
    UPRCS1(text, len);
    if (start < 1) start = 1;
    int i = start;
    while (i <= len && text[size_t(i - 1)] == ' ') ++i;
    if (i > len) return 2;
    start = i;
    int j = i;
    while (j <= len && text[size_t(j - 1)] != ' ') ++j;
    if (j > len) {
        end = len;
        return 1;
    }
    end = j - 1;
    return 0;
}

char PARSE1(std::string_view text, int length, int nf, int w, std::vector<std::string>& fields) {
    char flag = '0';
    // Every field starts as w blanks, so any field that is not reached stays blank.
    fields.assign(size_t(std::max(nf, 0)), std::string(size_t(std::max(w, 0)), ' '));
    std::string_view t = text.substr(0, size_t(std::clamp(length, 0, int(text.size()))));
    size_t b = t.find_first_not_of(' ');
    size_t e = t.find_last_not_of(' ');
    // Outer blanks of the whole text are dropped; blanks inside a field, including those before a
    // comma, are kept.
    std::string_view s = b == std::string_view::npos ? std::string_view() : t.substr(b, e - b + 1);

    int field = 1;  // the field being filled
    int used = 0;   // characters copied into it
    bool begun = false;
    bool cut = false;
    bool tooMany = false;
    // Example: "A, BC,D" with nf 3 and w 1 gives the fields "A", "B" and "D"; C does not fit, so
    // the flag is '1'.
    for (char c : s) {
        if (c == ',') {
            // A comma after the last field stops the scan, so the rest is neither stored nor
            // checked for cutting.
            if (field == nf) {
                tooMany = true;
                break;
            }
            ++field;
            used = 0;
            begun = false;
            continue;
        }
        if (!begun && c == ' ') continue;
        begun = true;
        if (used < w) {
            if (field <= nf) fields[size_t(field - 1)][size_t(used)] = c;
        } else {
            cut = true;
        }
        ++used;
    }
    if (cut) flag = '1';
    // Too many or too few outranks a cut alone; an empty text with nf above 1 gives '2'.
    if (tooMany)
        flag = cut ? '5' : '3';
    else if (field < nf)
        flag = cut ? '4' : '2';
    if (flag != '0') PARSERR(flag, text.substr(0, size_t(std::clamp(length, 0, int(text.size())))));
    return flag;
}

void PARSERR(char flag, std::string_view text) {
    // The heading and the kind of failure go to the log; the failed text is
    // shown on the message rows.
    core::logLine(core::trimRight(GETMSG(16)));
    // Message 16 heads every report; 17 marks a cut, 18 too few and 19 too many, so flags '4' and
    // '5' log two lines.
    if (flag == '1' || flag == '4' || flag == '5') core::logLine(core::trimRight(GETMSG(17)));
    if (flag == '2' || flag == '4') core::logLine(core::trimRight(GETMSG(18)));
    if (flag == '3' || flag == '5') core::logLine(core::trimRight(GETMSG(19)));
    std::string t = core::trimRight(text);
    // The text is shown as message 325 on row 3 with a beep and no wait; WRTMSG's closing request
    // also releases the file that the GETMSG calls above kept open.
    WRTMSG(3, 325, 12, 1, 0, t, int(t.size()));
}

std::string RDERR(std::string_view routine, std::string_view file, int ioStatus) {
    // The file (20), a blank, the routine (8), a blank and four digits fill the 34 columns.
    std::string report = core::fmtA(core::trim(file).substr(0, 20), 20) + " " + core::fmtA(routine, 8);
    if (ioStatus != -1) {
        std::string d = std::to_string(std::abs(ioStatus));
        // Examples: 29 gives "0029"; -5 gives "0005" and then "-005"; 12345 keeps its last four
        // digits, "2345".
        if (d.size() < 4) d = std::string(4 - d.size(), '0') + d;
        if (ioStatus < 0) d = "-" + d.substr(d.size() - 3);
        report += " " + d.substr(d.size() - 4);
    }
    report = core::fmtA(report, 34);
    if (core::tracing()) {
        core::logLine("rderr start");
        core::logLine("rderr end");
        core::logLine(std::string(ioStatus == -1 ? "245 " : "98 ") + report);
    }
    return report;
}

std::optional<double> messages::familyNumberWord(Word w) {
    const char c1 = w.at(0), c2 = w.at(1), c3 = w.at(2), c4 = w.at(3);
    double dflt = 0.0;
    // The first character picks the family and its default; any other first character means the
    // word is not a number word.
    if (c1 == 'C')
        dflt = 0.0;
    else if (c1 == 'G')
        dflt = -9.0E31;
    else if (c1 == 'L')
        dflt = 9.0E31;
    else
        return std::nullopt;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const int d2 = c2 - '0', d3 = c3 - '0', d4 = c4 - '0';
    // Traced: "CIN5" gives 5, "CI.5" gives 0.5, "C5+3" gives 5 x 1000, and "C250" gives 250. A
    // non-digit fourth character, as in "CINH", leaves the default.
    const bool named = (c1 == 'C' && c2 == 'I') || (c1 == 'G' && c2 == 'T') || (c1 == 'L' && c2 == 'T');
    double v = dflt;
    if (named && c3 == 'N') {
        if (digit(c4)) v = d4;
    } else if (named || c2 == '-') {
        if (!digit(c4))
            v = dflt;
        else if (c3 == '+')
            v = std::pow(10.0, d4);
        else if (c3 == '-')
            v = std::pow(10.0, -d4);
        else if (c3 == '.')
            v = d4 * 0.1;
        else if (digit(c3))
            v = 10.0 * d3 + d4;
    } else if (digit(c2)) {
        // Without a digit in the fourth place the word carries no number.
        if (!digit(c4))
            v = dflt;
        else if (digit(c3))
            v = 100.0 * d2 + 10.0 * d3 + d4;
        else if (c3 == '+')
            v = d2 * std::pow(10.0, d4);
        else if (c3 == '-')
            v = d2 * std::pow(10.0, -d4);
    } else {
        return std::nullopt;
    }
    // A "-" in the second place negates only a value that differs from the default: "C-25" gives
    // -25.
    if (c2 == '-' && v != dflt) v = -v;
    return v;
}

std::string IN2CHR(int value) {
    if (value == 0) return "    ";
    const bool negative = value < 0;
    // The magnitude is taken as a long long, so negating the lowest int does not overflow.
    std::string s = std::to_string(negative ? -(long long)value : (long long)value);
    if (s.size() > 4) s = s.substr(s.size() - 4);
    // The sign is kept only when fewer than four digits remain: -12 gives " -12", and -12345 gives
    // "2345".
    if (negative && s.size() < 4) s = "-" + s;
    return std::string(4 - s.size(), ' ') + s;
}

}  // namespace kest
