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
#include <cstddef>
#include <cstdio>
#include <sstream>

#include "groups.h"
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

bool digits(const std::string& s, size_t from, size_t n) { return digitsAt(s, from, n); }

// "M05" is -5, "12" is 12.
bool signedTwo(std::string_view s, float& v) {
    const bool minus = !s.empty() && s[0] == 'M';
    if (s.size() != (minus ? 3u : 2u) || !digitsAt(s, minus ? 1 : 0, 2)) return false;
    v = float(figures(s, minus ? 1 : 0, 2)) * (minus ? -1.0f : 1.0f);
    if (v == 0.0f) v = 0.0f;  // no negative zero
    return true;
}

// The two letters at `k` when they are one of `codes` (pairs run together).
bool pairOf(std::string_view g, size_t k, std::string_view codes) {
    if (k + 2 > g.size()) return false;
    for (size_t c = 0; c + 1 < codes.size(); c += 2)
        if (g[k] == codes[c] && g[k + 1] == codes[c + 1]) return true;
    return false;
}

constexpr int kNotWeather = -1;  // not a weather group
constexpr int kNoEntry = -2;     // a weather group that code table 4677 has no entry for

// WMO ww (code table 4677) of one weather group.
// A group reads: an intensity ("-" or "+") or the vicinity (VC; "-VC" and
// "+VC" are read as VC), a descriptor, precipitation codes run together,
// and an obscuration or other phenomenon, each part in that order.
int weatherCode(const std::string& g) {
    size_t k = 0;
    std::string in;
    if (k < g.size() && (g[k] == '-' || g[k] == '+')) in = g.substr(k++, 1);
    if (g.compare(k, 2, "VC") == 0) in = "VC", k += 2;
    std::string de, pr, ob;
    if (pairOf(g, k, "MIPRBCDRBLSHTSFZ")) de = g.substr(k, 2), k += 2;
    while (pairOf(g, k, "DZRASNSGICPLGRGSUP")) pr += g.substr(k, 2), k += 2;
    if (pairOf(g, k, "BRFGFUVADUSAHZPYPOSQFCSSDS")) ob = g.substr(k, 2), k += 2;
    if (k != g.size() || (de.empty() && pr.empty() && ob.empty())) return kNotWeather;
    const bool light = in == "-", heavy = in == "+";
    auto has = [&](const char* p) {
        for (size_t j = 0; j + 1 < pr.size(); j += 2)
            if (pr.compare(j, 2, p) == 0) return true;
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
    // Dust or sand raised by the wind at the station, drifting or blowing.
    if (de == "DR" && (ob == "SA" || ob == "DU")) return 7;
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
    const bool time = g.size() == 6 && (g.compare(0, 2, "FM") == 0 || g.compare(0, 2, "TL") == 0 ||
                                        g.compare(0, 2, "AT") == 0) && digitsAt(g, 2, 4);
    return g == "BECMG" || g == "TEMPO" || g == "INTER" || g == "NOSIG" || time;
}

// The figures from `k` on, when there are from `least` to `most` of them.
bool figuresAt(std::string_view g, size_t& k, size_t least, size_t most, int& value) {
    size_t n = 0;
    while (k + n < g.size() && isDigit(g[k + n]) && n <= most) ++n;
    if (n < least || n > most) return false;
    value = figures(g, k, n);
    k += n;
    return true;
}

// "29010KT", "VRB03KT", "07026G35KT", "05005MPS", "18020KMH": direction
// (-1 for VRB), speed and gust (-1 for none) in the group's unit;
// "///05KT", a speed measured without its direction: direction -2.
constexpr int kDirectionNotMeasured = -2;

struct Wind {
    int direction = -1, speed = 0, gust = -1;
    float unit = 1.0f;  // metres a second of one unit of the group
};

bool windGroup(std::string_view g, Wind& w) {
    size_t k = 3;
    if (g.compare(0, 3, "VRB") == 0)
        w.direction = -1;
    else if (g.compare(0, 3, "///") == 0)
        w.direction = kDirectionNotMeasured;
    else if (digitsAt(g, 0, 3))
        w.direction = figures(g, 0, 3);
    else
        return false;
    if (!figuresAt(g, k, 2, 3, w.speed)) return false;
    w.gust = -1;
    if (k < g.size() && g[k] == 'G' && !figuresAt(g, ++k, 2, 3, w.gust)) return false;
    const std::string_view unit = g.substr(k);
    if (unit != "KT" && unit != "MPS" && unit != "KMH") return false;
    w.unit = unit == "KT" ? kKnot : unit == "KMH" ? 1.0f / 3.6f : 1.0f;
    return true;
}

enum class Visibility { None, Read, Unreadable };

// A visibility group: metres ("6000", "9999NDV" of automatic stations,
// "2500W" with a direction, "6000M"; "P" before the figure means at least,
// "M" at most, and the figure is taken), kilometres ("40KM") or statute
// miles ("10SM", "1/2SM", "P6SM", "M1/4SM", the whole miles of "1 1/2SM" in
// the group before, and "21/2SM" where the blank of "2 1/2SM" was lost).
Visibility visibilityGroup(const std::string& g, const std::string& before, float& km) {
    const size_t p = !g.empty() && (g[0] == 'P' || g[0] == 'M') ? 1 : 0;
    if (digitsAt(g, p, 4)) {
        const std::string_view direction = std::string_view(g).substr(p + 4);
        for (const char* d : {"", "NDV", "N", "NE", "E", "SE", "S", "SW", "W", "NW", "M"})
            if (direction == d) {
                km = float(figures(g, p, 4)) / 1000.0f;  // 9999 is 10 km or more
                return Visibility::Read;
            }
    }
    if ((g.size() == 3 || g.size() == 4) && g.compare(g.size() - 2, 2, "KM") == 0 && digitsAt(g, 0, g.size() - 2)) {
        km = float(figures(g, 0, g.size() - 2));
        return Visibility::Read;
    }
    // Statute miles: figures, a fraction perhaps, and "SM"; a group of that
    // shape too long for any visibility is named.
    if (g.size() < p + 3 || g.compare(g.size() - 2, 2, "SM") != 0) return Visibility::None;
    const std::string_view body = std::string_view(g).substr(p, g.size() - p - 2);
    const size_t slash = body.find('/');
    const std::string_view top = body.substr(0, slash);
    const std::string_view bottom = slash == std::string_view::npos ? std::string_view() : body.substr(slash + 1);
    if (!allDigits(top) || (slash != std::string_view::npos && !allDigits(bottom))) return Visibility::None;
    if (top.size() > 3 || bottom.size() > 2) return Visibility::Unreadable;
    if (slash == std::string_view::npos) {
        km = float(figures(top, 0, top.size())) * 1.609344f;
        return Visibility::Read;
    }
    std::string numerator(top);
    const int denominator = figures(bottom, 0, bottom.size());
    float whole = 0.0f;
    if (!before.empty() && before.size() <= 2 && digits(before, 0, before.size())) whole = float(std::stoi(before));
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
    if (w[k].size() > 2 || !digits(w[k], 0, w[k].size()) || k + 1 >= w.size()) return false;
    const std::string& next = w[k + 1];
    const size_t p = !next.empty() && (next[0] == 'P' || next[0] == 'M') ? 1 : 0;
    const size_t slash = next.find('/');
    return slash != std::string::npos && slash > p && next.size() > slash + 3 &&
           next.compare(next.size() - 2, 2, "SM") == 0 && digitsAt(next, p, slash - p) &&
           digitsAt(next, slash + 1, next.size() - slash - 3);
}

// A cloud group: its amount (FEW, SCT, BKN, OVC, or VV for a sky obscured)
// in oktas, or -1 when the group is none. The height is three figures or
// "///"; a cloud type may follow (CB, TCU, or the genus of other
// cloud: CU, SC, ST, AC, AS, NS, CI, CC, CS, ACC), or "///".
int cloudGroup(std::string_view g) {
    struct Amount {
        const char* code;
        int oktas;
    };
    for (const Amount a : {Amount{"FEW", 2}, {"SCT", 4}, {"BKN", 6}, {"OVC", 8}, {"VV", 9}}) {
        const std::string_view code = a.code;
        if (g.substr(0, code.size()) != code) continue;
        const std::string_view height = g.substr(code.size(), 3);
        if (height.size() != 3 || (!digitsAt(height, 0, 3) && height != "///")) return -1;
        const std::string_view type = g.substr(code.size() + 3);
        for (const char* t : {"", "CB", "TCU", "///", "CU", "SC", "ST", "AC", "AS", "NS", "CI", "CC", "CS", "ACC"})
            if (type == t) return a.oktas;
        return -1;
    }
    return -1;
}

// A runway visual range ("R24/P2000", "R06L/0800V1200FT/U").
bool runwayGroup(std::string_view g) {
    if (g.size() < 4 || g[0] != 'R' || !digitsAt(g, 1, 2)) return false;
    const size_t slash = g[3] == 'L' || g[3] == 'R' || g[3] == 'C' ? 4 : 3;
    return slash < g.size() && g[slash] == '/';
}

// The wind's variation "280V350".
bool variationGroup(std::string_view g) {
    return g.size() == 7 && digitsAt(g, 0, 3) && g[3] == 'V' && digitsAt(g, 4, 3);
}

// Temperature and dew point "M03/M05", "12/", "M30/", "18/XX" (a dew point
// not given), "///12" read as no temperature; a group of slashes only is
// no temperature group but a value not measured.
bool temperatureGroup(std::string_view g, std::string_view& t, std::string_view& d) {
    if (allSlashes(g)) return false;
    const size_t slash = g.find('/', g.compare(0, 2, "//") == 0 ? 2 : 0);
    if (slash == std::string_view::npos) return false;
    t = g.substr(0, slash);
    d = g.substr(slash + 1);
    auto value = [](std::string_view v) {
        const size_t m = !v.empty() && v[0] == 'M' ? 1 : 0;
        return v.size() == m + 2 && digitsAt(v, m, 2);
    };
    return (value(t) || t == "//") && (d.empty() || value(d) || d == "//" || d == "XX");
}

// The remark "T01100103": temperature and dew point in tenths; "T0171////"
// gives the temperature alone (its dew point not measured).
bool tenthsGroup(std::string_view g) {
    auto part = [&](size_t k) { return (g[k] == '0' || g[k] == '1') && digitsAt(g, k + 1, 3); };
    return (g.size() == 5 || g.size() == 9) && g[0] == 'T' && part(1) &&
           (g.size() == 5 || part(5) || g.substr(5) == "////");
}

// "R///////", "R24/////": a runway visual range not measured.
bool runwayNotMeasured(std::string_view g) {
    return g.size() >= 4 && g[0] == 'R' && g.find("///") != std::string_view::npos &&
           g.find_first_not_of("/0123456789LRC", 1) == std::string_view::npos;
}

bool pressureGroup(const std::string& g) {
    return (g[0] == 'A' || g[0] == 'Q') && g.size() == 5 && digits(g, 1, 4);
}

}  // namespace

// The groups of the body stand in a fixed order: the wind right after the
// time (and AUTO, COR, CCx or RTD), then visibility, runway visual range, weather,
// cloud, temperature and dew point, and the pressure. Each value comes from
// the first group of its kind; a group of slashes stands for a group an
// automatic station could not measure and gives no value. What follows the
// pressure group before the trend or the remarks (recent weather, wind
// shear, runway state, national appendices such as "WIND 1119FT 07003KT",
// runway winds or colour states) gives no value, and neither does a
// wind-shaped group out of the wind's place.
MetarResult decodeMetar(std::string_view text) {
    MetarResult r;
    SurfaceReport& s = r.report;
    std::vector<std::string> w = words(text);
    size_t k = 0;
    if (k < w.size() && (w[k] == "METAR" || w[k] == "SPECI")) s.special = w[k++] == "SPECI";
    if (k < w.size() && w[k] == "COR") s.correction = true, ++k;
    // "WZR SA 1400 AUTO8 ...": a Canadian report of the older SA form.
    if (k + 1 < w.size() && (w[k + 1] == "SA" || w[k + 1] == "SP") && w[k].size() <= 4) {
        r.station = w[k];
        r.reason = "A REPORT OF THE SA FORM, NOT A METAR";
        return r;
    }
    if (k >= w.size() || !isIcao(w[k])) {
        r.reason = "NO STATION IDENTIFIER";
        return r;
    }
    s.station = r.station = w[k++];
    // "MRLB COR 262100Z": the correction between identifier and time.
    if (k < w.size() && w[k] == "COR") s.correction = true, ++k;
    if (k < w.size() && w[k] == "NIL") {
        r.reason = "NIL REPORT";
        return r;
    }
    // "MGTU 272200Z32004KT": the day-time group run into the group after it
    // is read as the two groups it holds, and the log says so.
    if (k < w.size() && w[k].size() > 7 && isDayTime(std::string_view(w[k]).substr(0, 7))) {
        std::string rest = w[k].substr(7);
        r.notes.push_back("DAY AND TIME GROUP RUN INTO THE NEXT GROUP: " + w[k] + " READ AS " + w[k].substr(0, 7) +
                          " " + rest);
        w[k].resize(7);
        w.insert(w.begin() + std::ptrdiff_t(k) + 1, std::move(rest));
    }
    if (k >= w.size() || !isDayTime(w[k])) {
        r.reason = "NO DAY AND TIME GROUP";
        return r;
    }
    s.day = figures(w[k], 0, 2);
    s.hour = figures(w[k], 2, 2);
    s.minute = figures(w[k], 4, 2);
    if (s.day < 1 || s.day > 31 || s.hour > 23 || s.minute > 59) {
        r.reason = "BAD DAY AND TIME GROUP " + w[k];
        return r;
    }
    ++k;
    if (k < w.size() && w[k] == "NIL") {
        r.reason = "NIL REPORT";
        return r;
    }
    // Between the time and the wind: AUTO, a correction (COR, or CCA, CCB
    // as Canadian reports give it) and RTD, a report sent late.
    for (; k < w.size(); ++k) {
        const std::string& g = w[k];
        const bool cc = g.size() == 3 && g[0] == 'C' && g[1] == 'C' && isUpper(g[2]);
        if (g == "COR" || cc)
            s.correction = true;
        else if (g == "NIL") {
            // "SVMC 141500Z AUTO NIL": an automatic station that sent nothing.
            r.reason = "NIL REPORT";
            return r;
        } else if (g != "AUTO" && g != "RTD")
            break;
    }
    // "DNAK 091555Z 0918/1024 ...": a forecast's period of validity after
    // the time; its groups are no observation.
    if (k < w.size() && w[k].size() == 9 && digitsAt(w[k], 0, 4) && w[k][4] == '/' && digitsAt(w[k], 5, 4)) {
        r.reason = "A FORECAST (TAF), NOT A METAR";
        return r;
    }
    bool values = false;
    // The wind, in its place or not at all.
    Wind wind;
    if (k < w.size() && windGroup(w[k], wind)) {
        if (wind.direction > 360) {
            r.notes.push_back("WIND GROUP " + w[k] + " NOT DECODED");
        } else {
            // A speed without its direction ("///05KT") keeps the speed.
            s.windSpeed = float(wind.speed) * wind.unit;
            s.windDirection = wind.direction < 0 ? kMissing
                              : wind.speed == 0  ? 0.0f
                                                 : float(wind.direction == 0 ? 360 : wind.direction);
            if (wind.gust >= 0) s.gust = float(wind.gust) * wind.unit;
            values = true;
        }
        ++k;
    } else if (k < w.size() && w[k].compare(0, 3, "///") == 0) {
        ++k;
    }
    int sky = -1, ww = -1;
    bool pressure = false, temperature = false;
    std::string appendix;  // the groups after the pressure group
    for (; k < w.size() && w[k] != "RMK"; ++k) {
        const std::string& g = w[k];
        float a = 0.0f, b = 0.0f;
        std::string_view t, d;
        if (beginsTrend(g)) {
            // What the trend says is forecast, not observed: on to the remarks.
            while (k < w.size() && w[k] != "RMK") ++k;
            break;
        }
        if (pressure) {
            appendix += (appendix.empty() ? "" : " ") + g;
            continue;
        }
        // "/////", "////SM", "/////KT", "///TCU": a group not measured.
        if (g == "AUTO" || g == "COR" || g == "$" || allSlashes(g) || g.compare(0, 3, "///") == 0 ||
            runwayGroup(g) || runwayNotMeasured(g) || variationGroup(g)) {
            continue;
        } else if ((g[0] == 'Q' || g[0] == 'A') && g.size() == 5 && g.substr(1) == "////") {
            // The pressure group of a station that could not measure it.
            pressure = true;
        } else if (windGroup(g, wind)) {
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
        } else if (const int oktas = cloudGroup(g); oktas >= 0) {
            sky = std::max(sky, oktas);
        } else if (g == "SKC" || g == "CLR" || g == "NSC" || g == "NCD") {
            sky = std::max(sky, 0);
        } else if (temperatureGroup(g, t, d)) {
            if (temperature) {
                r.notes.push_back("SECOND TEMPERATURE GROUP " + g + " PASSED OVER");
                continue;
            }
            temperature = true;
            if (signedTwo(t, a)) s.temperature = a, values = true;
            if (signedTwo(d, b)) s.dewPoint = b;
        } else if (pressureGroup(g)) {
            const float figure = float(figures(g, 1, 4));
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
    bool slp = false, precise = false, tendency = false;
    for (++k; k < w.size(); ++k) {
        const std::string& g = w[k];
        if (!slp && g.size() == 6 && g.compare(0, 3, "SLP") == 0 && digits(g, 3, 3)) {
            slp = true;
            const float p = float(figures(g, 3, 3)) / 10.0f;
            s.seaLevelPressure = p + (p < 50.0f ? 1000.0f : 900.0f);
        } else if (!precise && tenthsGroup(g)) {
            // Each value of the tenths group refines the body's; one that
            // lies more than a degree from the body's is a garbled figure
            // ("15/12 ... T01451272") and is not taken.
            precise = true;
            auto refine = [&](size_t at, float& value, const char* what) {
                const float tenths = float(figures(g, at + 1, 3)) / 10.0f * (g[at] == '1' ? -1.0f : 1.0f);
                if (!missing(value) && std::abs(tenths - value) > 1.0f) {
                    char b[160];
                    std::snprintf(b, sizeof b, "TENTHS GROUP %s GIVES THE %s %.1f AGAINST THE BODY'S %.0f, NOT TAKEN",
                                  g.c_str(), what, double(tenths), double(value));
                    r.notes.push_back(b);
                    return;
                }
                value = tenths;
                values = true;
            };
            refine(1, s.temperature, "TEMPERATURE");
            if (g.size() == 9 && g[5] != '/') refine(5, s.dewPoint, "DEW POINT");
        } else if (!tendency && g.size() == 5 && g[0] == '5' && digits(g, 1, 4) && g[1] <= '8') {
            tendency = true;
            const int a = g[1] - '0', p = figures(g, 2, 3);
            s.tendencyCode = float(a * 1000 + p);
            s.pressureChange = float(p) / 10.0f * (a >= 5 ? -1.0f : 1.0f);
            if (a == 4) s.pressureChange = 0.0f;
        }
    }
    if (sky >= 0) s.skyCover = float(sky);
    if (ww >= 0) s.presentWeather = float(ww);
    // A report with any value is written: cloud, visibility or weather
    // alone too ("CWIL 141500Z FEW004 OVC012", "KMRH 141455Z AUTO VCTS").
    values = values || sky >= 0 || ww >= 0 || !missing(s.visibility) || !missing(s.seaLevelPressure);
    if (!values) {
        r.reason = "NO OBSERVED VALUE";
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace kest::brellok
