// The TEMP decoder (FM 35), parts A and B.
//
// Part A: "TTAA YYGGId IIiii", the surface "99PPP TTTDD dddff", the standard
// isobaric surfaces "PPhhh TTTDD dddff" (1000 to 100 hPa; wind groups only
// down to the surface that Id names), the tropopause "88PPP TTTDD dddff"
// and the maximum wind "77PPP dddff (4vbvb)". Part B: "TTBB YYGGa IIiii",
// significant temperature levels "nnPPP TTTDD" (the first, 00, at the
// surface), then after "21212" significant wind levels "nnPPP dddff".
// Sections 31313 and beyond are not read. YY above 50 means winds in knots.
#include <cctype>
#include <sstream>

#include "reports.h"

namespace kest::brellok {
namespace {

constexpr float kTempKnot = 0.514444f;

bool allDigits(const std::string& g, size_t from = 0) {
    if (g.size() != 5 || from > 5) return false;
    for (size_t k = from; k < g.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(g[k]))) return false;
    return true;
}

// The figures at `from` (as many as stand there, up to n); -1 when the
// group holds none there, so that a garbled group gives no value and never
// stops the decoder.
int groupNumber(const std::string& g, size_t from, size_t n) {
    int v = 0;
    size_t k = from;
    for (; k < g.size() && k < from + n && std::isdigit(static_cast<unsigned char>(g[k])); ++k) v = v * 10 + (g[k] - '0');
    return k == from ? -1 : v;
}

bool slashes(const std::string& g, size_t from, size_t n) {
    for (size_t k = from; k < from + n; ++k)
        if (k >= g.size() || g[k] != '/') return false;
    return true;
}

// TTTDD: temperature in tenths, negative when the tenths figure is odd;
// dew-point depression 00-50 in tenths, 56-99 in whole degrees less 50.
bool temperatureGroup(const std::string& g, Level& l) {
    if (g.size() != 5) return false;
    if (!slashes(g, 0, 3)) {
        if (!std::isdigit(static_cast<unsigned char>(g[0])) || !std::isdigit(static_cast<unsigned char>(g[1])) ||
            !std::isdigit(static_cast<unsigned char>(g[2])))
            return false;
        const int ttt = groupNumber(g, 0, 3);
        l.temperature = float(ttt) / 10.0f * (ttt % 2 ? -1.0f : 1.0f);
    }
    if (!slashes(g, 3, 2)) {
        if (!std::isdigit(static_cast<unsigned char>(g[3])) || !std::isdigit(static_cast<unsigned char>(g[4])))
            return false;
        const int dd = groupNumber(g, 3, 2);
        if (dd > 50 && dd < 56) return false;
        if (!missing(l.temperature)) l.dewPoint = l.temperature - (dd <= 50 ? float(dd) / 10.0f : float(dd - 50));
    }
    return true;
}

// dddff: direction to 5 degrees, its units figure adding hundreds to ff.
bool tempWindGroup(const std::string& g, float unit, Level& l) {
    if (slashes(g, 0, 5)) return true;
    if (!allDigits(g)) return false;
    const int ddd = groupNumber(g, 0, 3), ff = groupNumber(g, 3, 2);
    const int direction = ddd - ddd % 5, speed = ff + 100 * (ddd % 5);
    if (direction > 360) return false;
    l.direction = float(direction);
    l.speed = float(speed) * unit;
    return true;
}

float partAHeight(int indicator, int hhh) {
    switch (indicator) {
        case 0: return float(hhh >= 500 ? 500 - hhh : hhh);
        case 92: return float(hhh);
        case 85: return float(1000 + hhh);
        case 70: return float(hhh < 500 ? 3000 + hhh : 2000 + hhh);
        case 50:
        case 40: return float(10 * hhh);
        case 30:
        case 25: return float(10 * (hhh < 500 ? hhh + 1000 : hhh));
        default: return float(10 * (hhh + 1000));  // 200, 150, 100
    }
}

float pressureOf(int ppp) { return float(ppp < 100 ? ppp + 1000 : ppp); }

}  // namespace

TempResult decodeTemp(std::string_view text) {
    TempResult r;
    std::istringstream in{std::string(text)};
    std::vector<std::string> w;
    for (std::string g; in >> g;) w.push_back(g);
    if (w.empty() || (w[0] != "TTAA" && w[0] != "TTBB")) {
        r.station = w.size() > 2 ? w[2] : "";
        // Parts C and D (above 100 hPa) and the parts of a PILOT report
        // (PPAA to PPDD, winds by pressure or by height) begin an upper-air
        // report but are not used.
        const bool part = !w.empty() && w[0].size() == 4 && w[0][2] >= 'A' && w[0][2] <= 'D' && w[0][2] == w[0][3];
        if (w.empty())
            r.reason = "EMPTY REPORT";
        else if (part && w[0].compare(0, 2, "TT") == 0)
            r.reason = std::string("PART ") + w[0][2] + " IS NOT USED";
        else if (part && w[0].compare(0, 2, "PP") == 0)
            r.reason = std::string("PART ") + w[0][2] + " OF A PILOT REPORT (" + w[0] + ", WINDS ALOFT) IS NOT USED";
        else
            r.reason = "NOT A TEMP REPORT";
        return r;
    }
    TempPart& t = r.part;
    t.part = w[0] == "TTAA" ? 'A' : 'B';
    if (w.size() < 3 || !allDigits(w[2])) {
        r.station = w.size() > 2 ? w[2] : "";
        r.reason = "NO STATION NUMBER";
        return r;
    }
    t.wmo = r.station = w[2];
    const std::string& when = w[1];
    if (when.size() != 5 || !allDigits(when.substr(0, 4) + "0")) {
        r.reason = "BAD DAY AND HOUR GROUP " + when;
        return r;
    }
    int yy = groupNumber(when, 0, 2);
    const float unit = yy > 50 ? kTempKnot : 1.0f;
    if (yy > 50) yy -= 50;
    t.day = yy;
    t.hour = groupNumber(when, 2, 2);
    if (t.day < 1 || t.day > 31 || t.hour > 23) {
        r.reason = "BAD DAY AND HOUR GROUP " + when;
        return r;
    }
    auto corrupt = [&](size_t k) {
        r.notes.push_back("GROUP " + w[k] + " NOT DECODED, REST OF THE REPORT PASSED OVER");
    };
    size_t k = 3;
    if (t.part == 'A') {
        const char id = when[4];
        const int top = id == '/' ? 10000 : id == '0' ? 1000 : (id - '0') * 100;
        float surface = kMissing;
        while (k < w.size()) {
            const std::string& g = w[k];
            if (g == "31313" || g == "51515" || g == "21212" || g == "41414") break;
            if (g.size() != 5 || !std::isdigit(static_cast<unsigned char>(g[0])) ||
                !std::isdigit(static_cast<unsigned char>(g[1]))) {
                corrupt(k);
                break;
            }
            const int ind = groupNumber(g, 0, 2);
            Level l;
            bool wind = true;
            if (ind == 99) {
                if (!allDigits(g)) {
                    r.reason = "BAD SURFACE GROUP " + g;
                    return r;
                }
                l.flag = 64;
                l.pressure = surface = pressureOf(groupNumber(g, 2, 3));
            } else if (ind == 88 || ind == 77 || ind == 66) {
                if (slashes(g, 2, 3) || groupNumber(g, 2, 3) == 999 || !allDigits(g)) {
                    ++k;
                    if (ind != 88) break;
                    continue;
                }
                if (ind != 88) {
                    // The maximum wind level: not a line of the file.
                    k += 2;
                    if (k < w.size() && w[k].size() == 5 && w[k][0] == '4') ++k;
                    continue;
                }
                l.flag = 16;
                l.pressure = float(groupNumber(g, 2, 3));
            } else {
                static const int kInd[] = {0, 92, 85, 70, 50, 40, 30, 25, 20, 15, 10};
                static const float kP[] = {1000, 925, 850, 700, 500, 400, 300, 250, 200, 150, 100};
                int at = -1;
                for (int n = 0; n < 11; ++n)
                    if (kInd[n] == ind) at = n;
                if (at < 0) {
                    corrupt(k);
                    break;
                }
                l.flag = 32;
                l.pressure = kP[at];
                wind = kP[at] >= float(top);
                if (!slashes(g, 2, 3)) {
                    if (!allDigits(g)) {
                        corrupt(k);
                        break;
                    }
                    l.height = partAHeight(ind, groupNumber(g, 2, 3));
                }
            }
            ++k;
            if (k < w.size() && !temperatureGroup(w[k], l)) {
                corrupt(k);
                break;
            }
            ++k;
            if (wind && k < w.size()) {
                if (!tempWindGroup(w[k], unit, l)) {
                    corrupt(k);
                    break;
                }
                ++k;
            }
            // Standard levels below the ground carry no values.
            if (l.flag == 32 && !missing(surface) && l.pressure > surface) continue;
            t.levels.push_back(l);
        }
    } else {
        bool winds = false;
        int expect = 0;
        while (k < w.size()) {
            const std::string& g = w[k];
            if (g == "21212") {
                winds = true;
                expect = 0;
                ++k;
                continue;
            }
            if (g == "31313" || g == "41414" || g == "51515" || g == "61616") break;
            if (!allDigits(g) || g[0] != g[1] || (g[0] - '0') != expect) {
                corrupt(k);
                break;
            }
            expect = expect == 9 ? 1 : expect + 1;
            Level l;
            l.pressure = pressureOf(groupNumber(g, 2, 3));
            l.flag = winds ? 2 : (t.levels.empty() ? 64 : 4);
            if (++k >= w.size()) break;
            const bool good = winds ? tempWindGroup(w[k], unit, l) : temperatureGroup(w[k], l);
            if (!good) {
                corrupt(k);
                break;
            }
            ++k;
            t.levels.push_back(l);
        }
    }
    if (t.levels.empty()) {
        r.reason = "NO LEVEL DECODED";
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace kest::brellok
