// The METAR decoder (FM 15): identifier, day and time, wind, visibility,
// present weather, cloud, temperature and dew point, altimeter, and in the
// remarks the sea-level pressure (SLPppp), the tenths temperature group
// (Tsnnnsnnn) and the pressure tendency (5appp). The trend (BECMG, TEMPO,
// NOSIG, FM/TL/AT times) is a forecast: nothing after it up to the remarks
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

// A fraction "1/2", or a whole number.
bool miles(const std::string& s, float& v) {
    static const std::regex re("^([0-9]+)(/([0-9]+))?$");
    std::smatch m;
    if (!std::regex_match(s, m, re)) return false;
    if (m[3].length()) {
        const float d = float(std::stoi(m[3]));
        if (d == 0.0f) return false;
        v = float(std::stoi(m[1])) / d;
    } else {
        v = float(std::stoi(m[1]));
    }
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
// a change indicator (BECMG, TEMPO), "no significant change" (NOSIG), or a
// time of the change (FMhhmm, TLhhmm, AThhmm).
bool beginsTrend(const std::string& g) {
    static const std::regex time("^(FM|TL|AT)[0-9]{4}$");
    return g == "BECMG" || g == "TEMPO" || g == "NOSIG" || std::regex_match(g, time);
}

}  // namespace

MetarResult decodeMetar(std::string_view text) {
    MetarResult r;
    SurfaceReport& s = r.report;
    std::vector<std::string> w = words(text);
    size_t k = 0;
    if (k < w.size() && (w[k] == "METAR" || w[k] == "SPECI")) s.special = w[k++] == "SPECI";
    if (k < w.size() && w[k] == "COR") ++k;
    static const std::regex icao("^[A-Z][A-Z0-9]{3}$");
    if (k >= w.size() || !std::regex_match(w[k], icao)) {
        r.station = k < w.size() ? w[k] : "";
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
    static const std::regex wind("^([0-9]{3}|VRB)([0-9]{2,3})(G([0-9]{2,3}))?(KT|MPS|KMH)$");
    static const std::regex variable("^[0-9]{3}V[0-9]{3}$");
    static const std::regex cloud("^(FEW|SCT|BKN|OVC|VV)([0-9]{3}|///)(CB|TCU|///)?$");
    static const std::regex rvr("^R[0-9]{2}[LRC]?/.*$");
    static const std::regex temperatures("^(M?[0-9]{2}|//)/(M?[0-9]{2}|//)?$");
    bool values = false;
    int sky = -1, ww = -1;
    for (; k < w.size() && w[k] != "RMK"; ++k) {
        const std::string& g = w[k];
        std::smatch m;
        float a = 0.0f, b = 0.0f;
        if (beginsTrend(g)) {
            // What the trend says is forecast, not observed: on to the remarks.
            while (k < w.size() && w[k] != "RMK") ++k;
            break;
        }
        if (g == "AUTO" || g == "COR" || g == "$" || std::regex_match(g, rvr) ||
            std::regex_match(g, variable) || g == "/////KT" || g == "////" || g == "//////") {
            continue;
        } else if (std::regex_match(g, m, wind)) {
            const float unit = m[5] == "KT" ? kKnot : m[5] == "KMH" ? 1.0f / 3.6f : 1.0f;
            const int dir = m[1] == "VRB" ? -1 : std::stoi(m[1]);
            if (dir > 360) {
                r.notes.push_back("WIND GROUP " + g + " NOT DECODED");
                continue;
            }
            const int speed = std::stoi(m[2]);
            s.windSpeed = float(speed) * unit;
            s.windDirection = dir < 0 ? kMissing : speed == 0 ? 0.0f : float(dir == 0 ? 360 : dir);
            if (m[4].length()) s.gust = float(std::stoi(m[4])) * unit;
            values = true;
        } else if (g == "CAVOK") {
            s.visibility = 10.0f;
            sky = std::max(sky, 0);
        } else if (g.size() > 2 && g.compare(g.size() - 2, 2, "SM") == 0) {
            std::string v = g.substr(0, g.size() - 2);
            if (!v.empty() && v[0] == 'M') v.erase(0, 1);  // "less than": the bound is taken
            float whole = 0.0f;
            // "1 1/2SM": the whole miles are the group before.
            if (v.find('/') != std::string::npos && k > 0 && w[k - 1].size() <= 2 &&
                digits(w[k - 1], 0, w[k - 1].size()))
                whole = float(std::stoi(w[k - 1]));
            if (!miles(v, a)) {
                r.notes.push_back("VISIBILITY GROUP " + g + " NOT DECODED");
                continue;
            }
            s.visibility = (whole + a) * 1.609344f;
        } else if (g.size() <= 2 && digits(g, 0, g.size()) && k + 1 < w.size() &&
                   w[k + 1].size() > 2 && w[k + 1].find("/") != std::string::npos &&
                   w[k + 1].compare(w[k + 1].size() - 2, 2, "SM") == 0) {
            continue;  // whole miles of "1 1/2SM", read with the next group
        } else if (g.size() == 4 && digits(g, 0, 4) && missing(s.visibility)) {
            s.visibility = float(std::stoi(g)) / 1000.0f;  // metres; 9999 is 10 km or more
        } else if (std::regex_match(g, m, cloud)) {
            const std::string c = m[1];
            sky = std::max(sky, c == "FEW" ? 2 : c == "SCT" ? 4 : c == "BKN" ? 6 : c == "OVC" ? 8 : 9);
        } else if (g == "SKC" || g == "CLR" || g == "NSC" || g == "NCD") {
            sky = std::max(sky, 0);
        } else if (std::regex_match(g, temperatures)) {
            const size_t slash = g.find('/', g[0] == '/' ? 2 : 0);
            const std::string t = g.substr(0, slash), d = g.substr(slash + 1);
            if (signedTwo(t, a)) s.temperature = a, values = true;
            if (signedTwo(d, b)) s.dewPoint = b;
        } else if ((g[0] == 'A' || g[0] == 'Q') && g.size() == 5 && digits(g, 1, 4)) {
            const float v = float(std::stoi(g.substr(1)));
            s.altimeter = g[0] == 'A' ? v / 100.0f * 33.8639f : v;
            values = true;
        } else if (int code = weatherCode(g); code != kNotWeather) {
            ww = std::max(ww, code);
        } else {
            r.notes.push_back("GROUP " + g + " NOT DECODED");
        }
    }
    // Remarks.
    static const std::regex tenths("^T([01])([0-9]{3})(([01])([0-9]{3}))?$");
    for (++k; k < w.size(); ++k) {
        const std::string& g = w[k];
        std::smatch m;
        if (g.size() == 6 && g.compare(0, 3, "SLP") == 0 && digits(g, 3, 3)) {
            const float p = float(std::stoi(g.substr(3))) / 10.0f;
            s.seaLevelPressure = p + (p < 50.0f ? 1000.0f : 900.0f);
        } else if (std::regex_match(g, m, tenths)) {
            s.temperature = float(std::stoi(m[2])) / 10.0f * (m[1] == "1" ? -1.0f : 1.0f);
            if (m[3].length()) s.dewPoint = float(std::stoi(m[5])) / 10.0f * (m[4] == "1" ? -1.0f : 1.0f);
            values = true;
        } else if (g.size() == 5 && g[0] == '5' && digits(g, 1, 4) && g[1] <= '8') {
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
                return;
            }
            if (line == "METAR" || line == "SPECI") {
                kind_ = line;
                return;
            }
        }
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
    }

    void startOfMessage() {
        endReport("CUT OFF BY THE NEXT BULLETIN (NO \"=\")");
        kind_.clear();
        headingDue_ = sequenceDue_ = true;
    }

    // The end of a bulletin closes its last report, "=" or not; the next
    // bulletin begins with its heading, or with its sequence number when the
    // start-of-message byte is missing.
    void endOfMessage() {
        endReport({});
        kind_.clear();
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
        if (std::regex_search(head, m, heading)) text.erase(0, size_t(m.length(0)));
        if (text.empty()) return;
        if (!kind_.empty() && text.compare(0, 6, "METAR ") != 0 && text.compare(0, 6, "SPECI ") != 0)
            text = kind_ + " " + text;
        out_.reports.push_back({text, cutOff});
    }

    RawFile out_;
    std::string current_, kind_;
    bool blank_ = true;  // nothing but blanks in current_
    bool headingDue_ = false, sequenceDue_ = false;
    bool begun_ = false;  // a line of text has been read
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
