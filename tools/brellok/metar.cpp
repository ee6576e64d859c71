// The METAR decoder (FM 15): identifier, day and time, wind, visibility,
// present weather, cloud, temperature and dew point, altimeter, and in the
// remarks the sea-level pressure (SLPppp), the tenths temperature group
// (Tsnnnsnnn) and the pressure tendency (5appp). The trend (BECMG, TEMPO,
// INTER, NOSIG, FM/TL/AT times) is a forecast: nothing after it up to the remarks
// is taken. Groups it cannot read are passed over and named in the notes; a
// report without identifier, day and time, or without any value, is
// refused.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <sstream>

#include "reports.h"

namespace kest::brellok {
namespace {

constexpr float kKnot = 0.514444f;

std::vector<std::string> words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool digits(const std::string& s, size_t from, size_t n) {
    if (s.size() < from + n) return false;
    for (size_t k = from; k < from + n; ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    return true;
}

// "M05" is -5, "12" is 12.
bool signedTwo(const std::string& s, float& v) {
    static const std::regex re("^(M?)([0-9]{2})$");
    std::smatch m;
    if (!std::regex_match(s, m, re)) return false;
    v = float(std::stoi(m[2])) * (m[1].length() ? -1.0f : 1.0f);
    if (v == 0.0f) v = 0.0f;  // no negative zero
    return true;
}

constexpr int kNotWeather = -1;  // not a weather group
constexpr int kNoEntry = -2;     // a weather group that code table 4677 has no entry for

// WMO ww (code table 4677) of one weather group.
int weatherCode(const std::string& g) {
    static const std::regex re(
        "^(-|\\+|VC)?(MI|PR|BC|DR|BL|SH|TS|FZ)?((DZ|RA|SN|SG|IC|PL|GR|GS|UP)*)(BR|FG|FU|VA|DU|SA|HZ|PY|PO|SQ|FC|SS|"
        "DS)?$");
    std::smatch m;
    if (g.empty() || !std::regex_match(g, m, re)) return kNotWeather;
    const std::string in = m[1], de = m[2], pr = m[3], ob = m[5];
    if (de.empty() && pr.empty() && ob.empty()) return kNotWeather;
    const bool light = in == "-", heavy = in == "+";
    auto has = [&](const char* p) {
        for (size_t k = 0; k + 1 < pr.size(); k += 2)
            if (pr.compare(k, 2, p) == 0) return true;
        return false;
    };
    if (in == "VC") {
        if (de == "SH") return 16;
        if (de == "TS") return 17;
        if (ob == "FG") return 40;
        return kNotWeather;
    }
    if (de == "TS") {
        if (pr.empty()) return 17;
        if (has("GR") || has("GS")) return heavy ? 99 : 96;
        return heavy ? 97 : 95;
    }
    if (de == "FZ") {
        if (has("RA")) return light ? 66 : 67;
        if (has("DZ")) return light ? 56 : 57;
        if (ob == "FG") return 49;
    }
    // Showers: the table's "moderate or heavy" entries take METAR's "+";
    // 82 is "violent", which METAR does not report.
    if (de == "SH") {
        if (has("GR")) return light ? 89 : 90;
        if (has("GS")) return light ? 87 : 88;
        if (has("RA") && has("SN")) return light ? 83 : 84;
        if (has("SN")) return light ? 85 : 86;
        if (has("RA")) return light ? 80 : 81;
    }
    if (de == "BL") {
        if (has("SN")) return heavy ? 39 : 38;
        if (ob == "SA" || ob == "DU") return 7;
    }
    if (de == "DR" && has("SN")) return heavy ? 37 : 36;
    if (has("RA") && has("SN")) return light ? 68 : 69;
    if (has("GR")) return 90;
    if (has("PL") || has("GS")) return 79;
    if (has("SG")) return 77;
    if (has("IC")) return 76;
    if (has("SN")) return heavy ? 75 : light ? 71 : 73;
    if (has("RA") && has("DZ")) return light ? 58 : 59;
    if (has("RA")) return heavy ? 65 : light ? 61 : 63;
    if (has("DZ")) return heavy ? 55 : light ? 51 : 53;
    // Precipitation of unknown type (automatic stations): no entry.
    if (has("UP")) return kNoEntry;
    // Shallow fog (MI) is "more or less continuous" (12); patches (BC) and
    // partial fog (PR) are "patches" (11).
    if (ob == "FG") return de == "MI" ? 12 : de == "BC" || de == "PR" ? 11 : 45;
    if (ob == "BR") return 10;
    if (ob == "HZ") return 5;
    if (ob == "FU" || ob == "VA") return 4;
    if (ob == "DU") return 6;
    if (ob == "SA") return 7;
    if (ob == "PO") return 8;
    if (ob == "SQ") return 18;
    if (ob == "FC") return 19;
    if (ob == "SS" || ob == "DS") return heavy ? 34 : 31;
    return kNotWeather;
}

// The first group of the trend that follows the observed part of a report:
// a change indicator (BECMG, TEMPO, and INTER for changes within the
// period, as Australian reports give them), "no significant change"
// (NOSIG), or a time of the change (FMhhmm, TLhhmm, AThhmm).
bool beginsTrend(const std::string& g) {
    static const std::regex time("^(FM|TL|AT)[0-9]{4}$");
    return g == "BECMG" || g == "TEMPO" || g == "INTER" || g == "NOSIG" || std::regex_match(g, time);
}

const std::regex& windGroup() {
    static const std::regex wind("^([0-9]{3}|VRB)([0-9]{2,3})(G([0-9]{2,3}))?(KT|MPS|KMH)$");
    return wind;
}

enum class Visibility { None, Read, Unreadable };

// A visibility group: metres ("6000", "9999NDV" of automatic stations,
// "2500W" with a direction, "6000M"; "P" before the figure means at least,
// "M" at most, and the figure is taken), kilometres ("40KM") or statute
// miles ("10SM", "1/2SM", "P6SM", "M1/4SM", the whole miles of "1 1/2SM" in
// the group before, and "21/2SM" where the blank of "2 1/2SM" was lost).
Visibility visibilityGroup(const std::string& g, const std::string& before, float& km) {
    static const std::regex metres("^[PM]?([0-9]{4})(NDV|N|NE|E|SE|S|SW|W|NW|M)?$");
    static const std::regex kilometres("^([0-9]{1,2})KM$");
    static const std::regex statute("^[PM]?([0-9]+)(/([0-9]+))?SM$");
    std::smatch m;
    if (std::regex_match(g, m, metres)) {
        km = float(std::stoi(m[1])) / 1000.0f;  // 9999 is 10 km or more
        return Visibility::Read;
    }
    if (std::regex_match(g, m, kilometres)) {
        km = float(std::stoi(m[1]));
        return Visibility::Read;
    }
    if (!std::regex_match(g, m, statute)) return Visibility::None;
    if (!m[3].length()) {
        km = float(std::stoi(m[1])) * 1.609344f;
        return Visibility::Read;
    }
    std::string numerator = m[1];
    const int denominator = std::stoi(m[3]);
    float whole = 0.0f;
    if (before.size() <= 2 && digits(before, 0, before.size())) whole = float(std::stoi(before));
    const bool reportable = denominator == 2 || denominator == 4 || denominator == 8 || denominator == 16;
    if (!reportable) return Visibility::Unreadable;
    if (numerator.size() > 2 || std::stoi(numerator) >= denominator) {
        // "21/2": the whole mile and the fraction run together.
        if (whole > 0.0f || numerator.size() < 2) return Visibility::Unreadable;
        whole = float(numerator[0] - '0');
        numerator.erase(0, 1);
        if (std::stoi(numerator) >= denominator || numerator[0] == '0') return Visibility::Unreadable;
    }
    km = (whole + float(std::stoi(numerator)) / float(denominator)) * 1.609344f;
    return Visibility::Read;
}

// The whole miles of "1 1/2SM", read with the group after.
bool wholeMiles(const std::vector<std::string>& w, size_t k) {
    static const std::regex fraction("^[PM]?[0-9]+/[0-9]+SM$");
    return w[k].size() <= 2 && digits(w[k], 0, w[k].size()) && k + 1 < w.size() &&
           std::regex_match(w[k + 1], fraction);
}

bool pressureGroup(const std::string& g) {
    return (g[0] == 'A' || g[0] == 'Q') && g.size() == 5 && digits(g, 1, 4);
}

}  // namespace

// The groups of the body stand in a fixed order: the wind right after the
// time (and AUTO, COR, CCx or RTD), then visibility, runway visual range, weather,
// cloud, temperature and dew point, and the pressure. Each value comes from
// the first group of its kind. What follows the pressure group before the
// trend or the remarks (recent weather, wind shear, runway state, national
// appendices such as "WIND 1119FT 07003KT", runway winds or colour states)
// gives no value, and neither does a wind-shaped group out of the wind's
// place.
MetarResult decodeMetar(std::string_view text) {
    MetarResult r;
    SurfaceReport& s = r.report;
    std::vector<std::string> w = words(text);
    size_t k = 0;
    if (k < w.size() && (w[k] == "METAR" || w[k] == "SPECI")) s.special = w[k++] == "SPECI";
    if (k < w.size() && w[k] == "COR") s.correction = true, ++k;
    static const std::regex icao("^[A-Z][A-Z0-9]{3}$");
    if (k >= w.size() || !std::regex_match(w[k], icao)) {
        r.reason = "NO STATION IDENTIFIER";
        return r;
    }
    s.station = r.station = w[k++];
    if (k >= w.size() || w[k].size() != 7 || !digits(w[k], 0, 6) || w[k][6] != 'Z') {
        r.reason = "NO DAY AND TIME GROUP";
        return r;
    }
    s.day = std::stoi(w[k].substr(0, 2));
    s.hour = std::stoi(w[k].substr(2, 2));
    s.minute = std::stoi(w[k].substr(4, 2));
    if (s.day < 1 || s.day > 31 || s.hour > 23 || s.minute > 59) {
        r.reason = "BAD DAY AND TIME GROUP " + w[k];
        return r;
    }
    ++k;
    // Between the time and the wind: AUTO, a correction (COR, or CCA, CCB
    // as Canadian reports give it) and RTD, a report sent late.
    for (; k < w.size(); ++k) {
        const std::string& g = w[k];
        const bool cc = g.size() == 3 && g[0] == 'C' && g[1] == 'C' && std::isupper(static_cast<unsigned char>(g[2]));
        if (g == "COR" || cc)
            s.correction = true;
        else if (g != "AUTO" && g != "RTD")
            break;
    }
    bool values = false;
    std::smatch m;
    // The wind, in its place or not at all.
    if (k < w.size() && std::regex_match(w[k], m, windGroup())) {
        const float unit = m[5] == "KT" ? kKnot : m[5] == "KMH" ? 1.0f / 3.6f : 1.0f;
        const int dir = m[1] == "VRB" ? -1 : std::stoi(m[1]);
        if (dir > 360) {
            r.notes.push_back("WIND GROUP " + w[k] + " NOT DECODED");
        } else {
            const int speed = std::stoi(m[2]);
            s.windSpeed = float(speed) * unit;
            s.windDirection = dir < 0 ? kMissing : speed == 0 ? 0.0f : float(dir == 0 ? 360 : dir);
            if (m[4].length()) s.gust = float(std::stoi(m[4])) * unit;
            values = true;
        }
        ++k;
    } else if (k < w.size() && w[k] == "/////KT") {
        ++k;
    }
    static const std::regex variable("^[0-9]{3}V[0-9]{3}$");
    static const std::regex cloud("^(FEW|SCT|BKN|OVC|VV)([0-9]{3}|///)(CB|TCU|///)?$");
    static const std::regex rvr("^R[0-9]{2}[LRC]?/.*$");
    static const std::regex temperatures("^(M?[0-9]{2}|//)/(M?[0-9]{2}|//)?$");
    int sky = -1, ww = -1;
    bool pressure = false, temperature = false;
    std::string appendix;  // the groups after the pressure group
    for (; k < w.size() && w[k] != "RMK"; ++k) {
        const std::string& g = w[k];
        float a = 0.0f, b = 0.0f;
        if (beginsTrend(g)) {
            // What the trend says is forecast, not observed: on to the remarks.
            while (k < w.size() && w[k] != "RMK") ++k;
            break;
        }
        if (pressure) {
            appendix += (appendix.empty() ? "" : " ") + g;
            continue;
        }
        if (g == "AUTO" || g == "COR" || g == "$" || std::regex_match(g, rvr) ||
            std::regex_match(g, variable) || g == "/////KT" || g == "////" || g == "//////") {
            continue;
        } else if (std::regex_match(g, windGroup())) {
            r.notes.push_back("WIND GROUP " + g + " OUT OF THE WIND'S PLACE, PASSED OVER");
        } else if (g == "CAVOK") {
            if (missing(s.visibility)) s.visibility = 10.0f;
            sky = std::max(sky, 0);
        } else if (wholeMiles(w, k)) {
            continue;
        } else if (const Visibility v = visibilityGroup(g, k > 0 ? w[k - 1] : "", a); v != Visibility::None) {
            // A second visibility group is the lowest visibility beside the
            // prevailing one.
            if (v == Visibility::Unreadable)
                r.notes.push_back("VISIBILITY GROUP " + g + " NOT DECODED");
            else if (missing(s.visibility))
                s.visibility = a;
        } else if (std::regex_match(g, m, cloud)) {
            const std::string c = m[1];
            sky = std::max(sky, c == "FEW" ? 2 : c == "SCT" ? 4 : c == "BKN" ? 6 : c == "OVC" ? 8 : 9);
        } else if (g == "SKC" || g == "CLR" || g == "NSC" || g == "NCD") {
            sky = std::max(sky, 0);
        } else if (std::regex_match(g, temperatures)) {
            if (temperature) {
                r.notes.push_back("SECOND TEMPERATURE GROUP " + g + " PASSED OVER");
                continue;
            }
            temperature = true;
            const size_t slash = g.find('/', g[0] == '/' ? 2 : 0);
            const std::string t = g.substr(0, slash), d = g.substr(slash + 1);
            if (signedTwo(t, a)) s.temperature = a, values = true;
            if (signedTwo(d, b)) s.dewPoint = b;
        } else if (pressureGroup(g)) {
            const float figure = float(std::stoi(g.substr(1)));
            s.altimeter = g[0] == 'A' ? figure / 100.0f * 33.8639f : figure;
            values = pressure = true;
        } else if (int code = weatherCode(g); code != kNotWeather) {
            ww = std::max(ww, code);
        } else {
            r.notes.push_back("GROUP " + g + " NOT DECODED");
        }
    }
    if (!appendix.empty()) r.notes.push_back("GROUPS AFTER THE PRESSURE GROUP PASSED OVER: " + appendix);
    // Remarks: the first group of each kind.
    static const std::regex tenths("^T([01])([0-9]{3})(([01])([0-9]{3}))?$");
    bool slp = false, precise = false, tendency = false;
    for (++k; k < w.size(); ++k) {
        const std::string& g = w[k];
        if (!slp && g.size() == 6 && g.compare(0, 3, "SLP") == 0 && digits(g, 3, 3)) {
            slp = true;
            const float p = float(std::stoi(g.substr(3))) / 10.0f;
            s.seaLevelPressure = p + (p < 50.0f ? 1000.0f : 900.0f);
        } else if (!precise && std::regex_match(g, m, tenths)) {
            precise = true;
            s.temperature = float(std::stoi(m[2])) / 10.0f * (m[1] == "1" ? -1.0f : 1.0f);
            if (m[3].length()) s.dewPoint = float(std::stoi(m[5])) / 10.0f * (m[4] == "1" ? -1.0f : 1.0f);
            values = true;
        } else if (!tendency && g.size() == 5 && g[0] == '5' && digits(g, 1, 4) && g[1] <= '8') {
            tendency = true;
            const int a = g[1] - '0', p = std::stoi(g.substr(2));
            s.tendencyCode = float(a * 1000 + p);
            s.pressureChange = float(p) / 10.0f * (a >= 5 ? -1.0f : 1.0f);
            if (a == 4) s.pressureChange = 0.0f;
        }
    }
    if (sky >= 0) s.skyCover = float(sky);
    if (ww >= 0) s.presentWeather = float(ww);
    if (!values) {
        r.reason = "NO TEMPERATURE, WIND OR PRESSURE";
        return r;
    }
    r.ok = true;
    return r;
}

namespace {

constexpr char kStartOfMessage = '\x01', kEndOfMessage = '\x03';

std::string squeezed(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// "SAUS70 KWBC 010000", with a correction or amendment indicator
// ("RRA", "CCA", "AAB") or none.
bool isHeading(const std::string& line) {
    static const std::regex heading("^[A-Z]{4}[0-9]{2} [A-Z]{4} [0-9]{6}( [A-Z]{3})?$");
    return std::regex_match(line, heading);
}

bool isSequenceNumber(const std::string& line) {
    return line.size() >= 3 && line.size() <= 5 &&
           std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A line that begins a report or ends one, where a heading was due.
bool looksLikeReport(const std::string& line) {
    static const std::regex start("^(METAR |SPECI |TT(AA|BB) |[A-Z][A-Z0-9]{3} [0-9]{6}Z( |$))");
    return line.find('=') != std::string::npos || std::regex_search(line, start);
}

// A line that begins a report: a station identifier and a group that
// begins with the day and time ("KJFK 171151Z"; also when the time group is
// garbled, "MKJS 1712000Z" or "SPJL 171200KT", so that it cannot add its
// groups to the report before; "AUTO 270105KT" goes on with a report).
bool beginsReport(const std::string& line) {
    static const std::regex start("^((METAR|SPECI) )?(COR )?(?!AUTO )[A-Z][A-Z0-9]{3} [0-9]{6}");
    return std::regex_search(line, start);
}

// No report runs longer (the longest real ones, with long remarks, hold
// about 400).
constexpr size_t kLongestReport = 1000;

class BulletinReader {
  public:
    RawFile read(std::string_view text) {
        size_t lineNumber = 0;
        for (size_t from = 0; from < text.size();) {
            size_t to = text.find('\n', from);
            if (to == std::string_view::npos) to = text.size();
            ++lineNumber;
            line(text.substr(from, to - from), lineNumber);
            from = to + 1;
        }
        endReport("CUT OFF BY THE END OF THE FILE (NO \"=\")");
        return std::move(out_);
    }

  private:
    void line(std::string_view text, size_t number) {
        if (!text.empty() && text[0] == '#') return;  // a comment
        // The framing bytes stand apart from the text around them.
        size_t from = 0;
        for (size_t k = 0; k <= text.size(); ++k) {
            if (k < text.size() && text[k] != kStartOfMessage && text[k] != kEndOfMessage) continue;
            segment(text.substr(from, k - from), number);
            if (k < text.size()) text[k] == kStartOfMessage ? startOfMessage() : endOfMessage();
            from = k + 1;
        }
        current_ += ' ';
    }

    void segment(std::string_view text, size_t number) {
        const std::string line = squeezed(text);
        if (line.empty()) return;
        const bool first = !begun_;
        begun_ = true;
        if (line == "NNNN") {
            endOfMessage();
            return;
        }
        // The teleprinter's start of a bulletin, "ZCZC" and the channel's
        // sequence number, stands for the start-of-message byte.
        if (line == "ZCZC" || line.compare(0, 5, "ZCZC ") == 0) {
            startOfMessage();
            sequenceDue_ = line == "ZCZC";
            return;
        }
        if (blank_) {
            // A file may begin with the first bulletin's sequence number,
            // without the start-of-message byte before it.
            if (first && isSequenceNumber(line)) {
                headingDue_ = true;
                sequenceDue_ = false;
                return;
            }
            // Between reports: the bulletin's framing lines.
            if (headingDue_) {
                if (sequenceDue_ && isSequenceNumber(line)) {
                    sequenceDue_ = false;
                    return;
                }
                headingDue_ = sequenceDue_ = false;
                if (isHeading(line)) {
                    ++out_.bulletins;
                    correction_ = correctionHeading(line);
                    return;
                }
                const bool report = looksLikeReport(line);
                const std::string at = "BULLETIN AT LINE " + std::to_string(number);
                out_.problems.push_back(report ? at + " HAS NO HEADING, ITS REPORTS ARE READ"
                                               : at + ": HEADING \"" + line + "\" CANNOT BE READ, PASSED OVER");
                if (!report) return;
            }
            if (isHeading(line)) {
                ++out_.bulletins;
                kind_.clear();
                correction_ = correctionHeading(line);
                return;
            }
            if (line == "METAR" || line == "SPECI") {
                kind_ = line;
                return;
            }
        }
        // A line that begins a report ends the one before, "=" or not; a
        // line longer than any report, with no report in it, stands alone.
        const bool alone = line.size() > kLongestReport && line.find('=') == std::string::npos &&
                           reportsRunTogether(line).size() == 1 && !beginsReport(line);
        if (!blank_ && (alone || beginsReport(line))) endReport({});
        for (char c : text) {
            if (c == '=') {
                endReport({});
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                current_ += ' ';
            } else {
                current_ += c;
                blank_ = false;
            }
        }
        if (alone) endReport({});
    }

    void startOfMessage() {
        endReport("CUT OFF BY THE NEXT BULLETIN (NO \"=\")");
        kind_.clear();
        correction_ = false;
        headingDue_ = sequenceDue_ = true;
    }

    // The end of a bulletin closes its last report, "=" or not; the next
    // bulletin begins with its heading, or with its sequence number when the
    // start-of-message byte is missing.
    void endOfMessage() {
        endReport({});
        kind_.clear();
        correction_ = false;
        headingDue_ = sequenceDue_ = true;
    }

    void endReport(const std::string& cutOff) {
        std::string text = squeezed(current_);
        current_.clear();
        blank_ = true;
        // A heading run together with the first report on one line.
        static const std::regex heading("^[A-Z]{4}[0-9]{2} [A-Z]{4} [0-9]{6}( [A-Z]{3})? ");
        std::smatch m;
        const std::string head = text.substr(0, 24);
        if (std::regex_search(head, m, heading)) {
            correction_ = correctionHeading(m.str(0).substr(0, m.length(0) - 1));
            text.erase(0, size_t(m.length(0)));
        }
        if (text.empty()) return;
        const std::vector<std::string> pieces = reportsRunTogether(text);
        for (size_t k = 0; k < pieces.size(); ++k) {
            std::string piece = pieces[k];
            if (!kind_.empty() && piece.compare(0, 6, "METAR ") != 0 && piece.compare(0, 6, "SPECI ") != 0)
                piece = kind_ + " " + piece;
            out_.reports.push_back({piece, k + 1 == pieces.size() ? cutOff : std::string(), correction_});
        }
    }

    // "SAUS70 KWBC 171200 CCA": a correction of bulletins sent before.
    static bool correctionHeading(const std::string& line) {
        return line.size() == 22 && line.compare(19, 2, "CC") == 0;
    }

    // The reports of a text that runs several together: each begins at a
    // station identifier followed by its day-time group, with the words
    // "METAR" or "SPECI" and "COR" that stand before it.
    static std::vector<std::string> reportsRunTogether(const std::string& text) {
        static const std::regex icao("^[A-Z][A-Z0-9]{3}$");
        std::vector<std::string> w;
        std::istringstream in(text);
        for (std::string g; in >> g;) w.push_back(g);
        auto dayTime = [](const std::string& g) {
            return g.size() == 7 && g[6] == 'Z' &&
                   std::all_of(g.begin(), g.end() - 1, [](unsigned char c) { return std::isdigit(c); });
        };
        std::vector<size_t> starts = {0};
        for (size_t k = 1; k + 1 < w.size(); ++k) {
            if (!std::regex_match(w[k], icao) || !dayTime(w[k + 1])) continue;
            size_t from = k;
            if (from > starts.back() && w[from - 1] == "COR") --from;
            if (from > starts.back() && (w[from - 1] == "METAR" || w[from - 1] == "SPECI")) --from;
            if (from > starts.back()) starts.push_back(from);
        }
        std::vector<std::string> out;
        for (size_t s = 0; s < starts.size(); ++s) {
            std::string piece;
            const size_t end = s + 1 < starts.size() ? starts[s + 1] : w.size();
            for (size_t k = starts[s]; k < end; ++k) piece += (piece.empty() ? "" : " ") + w[k];
            out.push_back(piece);
        }
        return out;
    }

    RawFile out_;
    std::string current_, kind_;
    bool blank_ = true;  // nothing but blanks in current_
    bool headingDue_ = false, sequenceDue_ = false;
    bool begun_ = false;  // a line of text has been read
    bool correction_ = false;  // the bulletin's heading ends in CCx
};

}  // namespace

RawFile readBulletins(std::string_view text) { return BulletinReader().read(text); }

std::vector<std::string> splitReports(std::string_view text) {
    std::vector<std::string> out;
    for (auto& r : readBulletins(text).reports)
        if (r.cutOff.empty()) out.push_back(std::move(r.text));
    return out;
}

}  // namespace kest::brellok
