// The point of a sounding command, read from its argument text, and the
// observed upper-air report of a station read from the observation file.
#include "soundings/sounding_point.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <vector>

#include "core/log.h"
#include "core/textio.h"
#include "maps/state.h"
#include "maps/wind_turn.h"
#include "observations/observation_file.h"
#include "thermo/profile_utilities.h"
#include "thermo/thermo_functions.h"

namespace kest::soundings {
namespace {

// Every observed wind speed is multiplied by this factor. In the mandatory levels it is applied
// without a missing check, so a missing speed there becomes the missing value times this factor.
constexpr float kKnotsPerMs = 1.9425f;

// 1-based position of s in text (0 when absent).
int position(const std::string& text, std::string_view s, size_t from = 0) {
    // find gives a 0-based index, and the +1 turns it into a column, which leaves 0 free to mean
    // absent; callers therefore test > 0. Example: "LAT" in "  LAT" gives 3.
    const size_t p = text.find(s, from);
    return p == std::string::npos ? 0 : int(p) + 1;
}

// The text of 1-based columns first..last (empty when first > last).
std::string field(const std::string& text, int first, int last) {
    // Columns outside the text are clamped, so callers may pass columns such as pLON - 1 or L
    // without checking. With a text of 10 characters, field(text, 8, 15) gives columns 8 to 10.
    if (first < 1) first = 1;
    if (last > int(text.size())) last = int(text.size());
    return first > last ? std::string() : text.substr(size_t(first - 1), size_t(last - first + 1));
}

// The whole trimmed text must be consumed, and the value must be finite. "12.5X" fails because
// stof uses 4 of its 5 characters. A throw from stof (no digits, out of range) becomes false.
bool readReal(const std::string& s, float& v) {
    const std::string t = core::trim(s);
    if (t.empty()) return false;
    try {
        size_t used = 0;
        v = std::stof(t, &used);
        return used == t.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}

// At most 5 characters of digits and signs are accepted, so the value always fits an int. A throw
// from stoi, for example on "+-", becomes false, and "12a" is refused by the character check.
bool readInteger(const std::string& s, int& v) {
    const std::string t = core::trim(s);
    if (t.empty() || t.size() > 5) return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+') return false;
    try {
        v = std::stoi(t);
        return true;
    } catch (...) {
        return false;
    }
}

// A refusal that waits a second after its message.
PointText refusal(std::string message) {
    // Only message and wait are set; the latitude and longitude fields stay empty.
    PointText r;
    r.message = std::move(message);
    r.wait = true;
    return r;
}

}  // namespace

// out is reset first, so a false return leaves it blank. Example: " 97.50 W" trims to "97.50 W",
// giving letter W and number "97.50". A lone "N" leaves the number empty and returns false. The
// letter test is case-sensitive; readPointText upper-cases the text before calling this.
bool splitDegreeField(std::string_view field, std::string_view letters, DegreeField& out) {
    std::string t = core::trim(field);
    out = {};
    if (t.empty()) return false;
    const char last = t.back();
    if (std::isalpha(static_cast<unsigned char>(last))) {
        if (letters.find(last) == std::string_view::npos) return false;
        out.letter = last;
        t = core::trim(t.substr(0, t.size() - 1));
    }
    out.number = t;
    return !t.empty();
}

// When no blank follows the word, find gives npos and substr keeps the whole rest. Example: "  OUN
// 5" gives "OUN".
std::string stationText(std::string_view afterStid) {
    const std::string t = core::trim(afterStid);
    return t.substr(0, t.find(' '));
}

// The station is blanked rather than erased, so the result keeps the text's length and every
// column of it matches the same column of the original. Example: in "STID KLAX X" only the X
// survives.
std::string withoutStation(std::string_view text) {
    std::string t(text);
    const size_t stid = t.find("STID");
    if (stid == std::string::npos) return t;
    size_t end = t.find_first_not_of(' ', stid + 4);
    // When no word follows "STID", the blanking runs to the end of the text; when the word is the
    // last thing, find gives npos and min turns that into the text's size.
    end = end == std::string::npos ? t.size() : std::min(t.find(' ', end), t.size());
    std::fill(t.begin() + long(stid), t.begin() + long(end), ' ');
    return t;
}

PointText readPointText(std::string& text, std::string_view routineWord, SoundingPointRequest& point) {
    // S1: the request starts blank.
    point.identifier = "     ";
    point.wmo = "      ";
    point.locationKind = 0;
    point.byLatLon = false;
    point.byGridPoint = false;
    point.tropopausePressure = kProfileMissing;

    // S2.
    text = core::upper(text);
    // The text from the "&" onward is blanked rather than cut, so the text keeps its length and
    // all columns stay valid.
    if (const size_t amp = text.find('&'); amp != std::string::npos)
        std::fill(text.begin() + long(amp), text.end(), ' ');
    // L is the last non-blank column; it ends the longitude, station and Y fields.
    const int L = int(core::trimRight(text).size());
    // The other words of the point are looked for beside the station, not
    // in its identifier.
    const std::string others = withoutStation(text);
    // The STID position comes from the full text, while the others come from the blanked copy.
    // Because withoutStation keeps every column in place, positions found in the copy can index
    // text directly.
    const int pLAT = position(others, "LAT"), pLON = position(others, "LON"), pSTID = position(text, "STID");
    const int pX = position(others, "X"), pY = position(others, "Y");

    // S3: the command word alone (with at most its delimiter) names no point.
    if (L <= 5) return refusal(std::string(routineWord) + " - NO LOCATION INFORMATION ENTERED");
    if (pLAT > 0 && pLON == 0) return refusal("MISSING PROPER LONGITUDE");
    if (pLAT == 0 && pLON > 0) return refusal("MISSING PROPER LATITUDE");
    if (pX > 0 && pY == 0) return refusal("MISSING PROPER Y GRID POINT");
    if (pY > 0 && pX == 0) return refusal("MISSING PROPER X GRID POINT");

    // S4.1 latitude and longitude: each a number and its hemisphere letter,
    // wherever the blanks fall.
    if (pLAT > 0 && pLON > 0) {
        DegreeField la, lo;
        float lat = 0.0f, lon = 0.0f;
        // LON must follow LAT, and the latitude field is every column between them. Example:
        // "SKEWT LAT 35.2N LON 97.4W" has LAT at 7 and LON at 17, so columns 10 to 16 give " 35.2N
        // " (35.2, N) and columns 20 to 25 give " 97.4W" (97.4, W).
        if (pLON <= pLAT || !splitDegreeField(field(text, pLAT + 3, pLON - 1), "NS", la) ||
            !readReal(la.number, lat))
            return refusal("MISSING PROPER LATITUDE");
        if (!splitDegreeField(field(text, pLON + 3, L), "EW", lo) || !readReal(lo.number, lon))
            return refusal("MISSING PROPER LONGITUDE");
        // Latitude is positive north and longitude positive west; S and E flip the sign, and a
        // missing letter counts as N or W.
        if (la.letter == 'S') lat = -lat;
        if (lo.letter == 'E') lon = -lon;
        point.latitude = lat;
        point.longitude = lon;
        point.locationKind = 1;
        point.byLatLon = true;
        // A read latitude/longitude point carries its typed fields and an empty message.
        PointText read;
        read.latitudeField = la.number;
        read.longitudeField = lo.number;
        return read;
    }
    // S4.2 station identifier or WMO number.
    if (pSTID > 0) {
        const std::string id = stationText(field(text, pSTID + 4, L));
        // A three-letter identifier gets a K in front: "OUN" becomes "KOUN", formatted to width 5
        // as the file search expects.
        if (id.size() == 3) {
            point.identifier = core::fmtA("K" + id, 5);
            point.locationKind = 2;
        } else if (id.size() == 4) {
            point.identifier = core::fmtA(id, 5);
            point.locationKind = 2;
        } else if (id.size() == 5) {
            // A five-character station is taken as a WMO number and kept at width 6; the number
            // 99999 is refused outright.
            if (id == "99999") return refusal("UNABLE TO LOCATE STATION ID 99999");
            point.wmo = core::fmtA(id, 6);
            point.locationKind = 3;
        } else {
            return refusal(std::string(routineWord) + " - NO LOCATION INFORMATION ENTERED");
        }
        // An empty PointText means the point was read.
        return {};
    }
    // S4.3 grid column and row.
    int i = 0, j = 0;
    if (pX > 0 && pY > 0) {
        // X must come before Y; the X number is every column between them, and the Y number runs
        // to L.
        if (pY <= pX || !readInteger(field(text, pX + 1, pY - 1), i))
            return refusal("MISSING PROPER X GRID POINT");
        if (!readInteger(field(text, pY + 1, L), j)) return refusal("MISSING PROPER Y GRID POINT");
        point.x = float(i);
        point.y = float(j);
        // Grid points share kind 1 with latitude/longitude points; byGridPoint tells them apart.
        point.locationKind = 1;
        point.byGridPoint = true;
        return {};
    }
    // This is reached when no complete pair of LAT/LON or X/Y was found and there is no STID.
    return refusal(std::string(routineWord) + " - NO LOCATION INFORMATION ENTERED");
}

float levelVirtualTemperature(float t, float td, float p) {
    // The test !(p > 0) also treats a NaN pressure as dry air.
    if (t == kProfileMissing) return kProfileMissing;
    if (td == kProfileMissing || !(p > 0.0f)) return t;  // dry air
    return TMKC(TVRK(t, td, p));
}

void fillAnalysisColumn(const ProfileColumn& P, ProfileColumn& c, int32_t N) {
    // N is clamped to the column size. Index 0 is never filled, and a value filled at index k+1
    // becomes the base for index k+2, so a run of gaps fills upward one level at a time.
    N = std::min<int32_t>(N, kProfileLevels);
    for (int k = 0; k + 1 < N; ++k) {  // level k+2 (index k+1) from the level below (index k)
        if (c[size_t(k + 1)] != kProfileMissing || c[size_t(k)] == kProfileMissing) continue;
        int above = -1;
        // The search looks only 2 to 4 indices up and stays below N.
        for (int a = k + 2; a <= k + 4 && a < N; ++a)
            if (c[size_t(a)] != kProfileMissing) {
                above = a;
                break;
            }
        if (above < 0) {
            c[size_t(k + 1)] = c[size_t(k)] + 1.0f;
            continue;
        }
        const double l0 = std::log(double(P[size_t(k)])), l1 = std::log(double(P[size_t(above)]));
        // Interpolation is linear in ln p. Example: P 1000, 900, 800 with values 10, missing, 2
        // gives f = ln(0.9)/ln(0.8) ≈ 0.472, so the gap becomes 10 + (2 - 10) × 0.472 ≈ 6.22.
        const double f = (std::log(double(P[size_t(k + 1)])) - l0) / (l1 - l0);
        c[size_t(k + 1)] = float(c[size_t(k)] + (double(c[size_t(above)]) - c[size_t(k)]) * f);
    }
}

void earthRelativeWind(float lon, float& u, float& v) {
    const MapProjection& mp = mapsState().mapProjection;
    // The turn angle comes from the open map projection's working parameters and the longitude. A
    // zero turn leaves u and v unchanged; otherwise turnWind rewrites them in place.
    const float turn =
        maps::gridToEarthTurn(mp.ProjectionCode, mp.workOrient, mp.workTrulat, mp.workXmeshl, lon);
    if (turn == 0.0f) return;
    maps::turnWind(u, v, turn, u, v);
}

// ---- The observation file ----
namespace {

struct ObsLevel {
    // Every field starts missing, so a value a section does not supply stays missing in the merged
    // profile.
    float p = kProfileMissing, z = kProfileMissing, t = kProfileMissing, td = kProfileMissing;
    float dir = kProfileMissing, spd = kProfileMissing;
};

// A level line, in the observation file's own layout.
bool readLevelLine(const std::string& line, int& flag, ObsLevel& l) {
    observations::LevelLine read;
    // flag is the level's kind as used below: 64 for the surface, 32 for a mandatory level and 16
    // for the tropopause in TTAA; 4 for temperature and 2 for wind in the significant sections.
    if (!observations::readLevelLine(line, read)) return false;
    flag = read.flag;
    l.p = read.pressure;
    l.z = read.height;
    l.t = read.temperature;
    l.td = read.dewPoint;
    l.dir = read.direction;
    l.spd = read.speed;
    return true;
}

// Reads a section: header (1X,A10) already in hand, then a count and that many
// level lines.
bool readSection(const std::vector<std::string>& lines, size_t& at,
                 std::vector<std::pair<int, ObsLevel>>& out) {
    if (at >= lines.size()) return false;
    // The count is read from columns 2 to 12 of the line at `at`. On return, `at` is past the
    // count and the level lines. A file that ends early stops the loop and still returns true with
    // fewer levels. A bad level line returns false but keeps the levels already pushed.
    const auto count = core::readI(lines[at], 2, 12);
    ++at;
    if (!count || *count < 0) return false;
    for (long long k = 0; k < *count && at < lines.size(); ++k, ++at) {
        int flag = 0;
        ObsLevel l;
        if (!readLevelLine(lines[at], flag, l)) return false;
        out.emplace_back(flag, l);
    }
    return true;
}

}  // namespace

bool readObservedProfile(const std::filesystem::path& file, SoundingPointRequest& point, int32_t sourceMode,
                         SoundingProfile& profile, ObservedReport* report) {
    std::vector<std::string> lines;
    if (!core::readLines(file, lines) || lines.empty()) return false;
    // Only the first million lines are scanned.
    if (lines.size() > 1000000) lines.resize(1000000);

    // The "****" line that ends the surface section.
    size_t at = 0;
    while (at < lines.size() && core::columns(lines[at], 2, 5) != "****") ++at;
    if (at >= lines.size()) return false;
    ++at;

    std::string fileId, fileWmo;
    bool matched = false;
    std::vector<std::pair<int, ObsLevel>> ttaa, ttbb, ppbb;
    // Each station block is laid out as a "FOUND" line, one more line, the station line
    // (identifier in columns 2–5, WMO number in 7–11) and the position line, followed by the TTAA
    // header. The test on at + 3 makes sure all four lines exist. A request that is neither kind 2
    // nor kind 3 never matches, so the search runs to the end of the file and returns false.
    while (!matched) {
        while (at < lines.size() && core::columns(lines[at], 2, 11).find("FOUND") == std::string::npos) ++at;
        if (at + 3 >= lines.size()) return false;
        at += 2;  // the "FOUND" line and the one after it
        fileId = core::columns(lines[at], 2, 5);
        fileWmo = core::columns(lines[at], 7, 11);
        at += 2;  // the station line and the position line
        // A three-letter identifier written as " OUN" becomes "KOUN", matching the K that
        // readPointText adds.
        if (fileId.size() == 4 && fileId[0] == ' ' && fileId[1] != ' ') fileId[0] = 'K';
        if (point.locationKind == 2)
            matched = fileId == point.identifier.substr(0, 4);
        else if (point.locationKind == 3)
            matched = fileWmo == point.wmo.substr(0, 5);
        if (!matched) continue;
        if (at >= lines.size() || core::columns(lines[at], 2, 11).find("TTAA") == std::string::npos) {
            matched = false;  // the search for "FOUND" resumes with the next line
            continue;
        }
        ++at;
        // A damaged TTAA or TTBB leaves the loop with matched still true, so the station is kept
        // with the levels read before the damage.
        if (!readSection(lines, at, ttaa)) break;
        if (at < lines.size() && core::columns(lines[at], 2, 11).find("TTBB") != std::string::npos) {
            ++at;
            if (!readSection(lines, at, ttbb)) break;
        } else if (at < lines.size()) {
            ++at;  // the section is skipped; the next line is read as the "PPBB" header
        }
        if (at < lines.size() && core::columns(lines[at], 2, 11).find("PPBB") != std::string::npos) {
            ++at;
            // A failure here is ignored; the PPBB levels read so far are kept.
            readSection(lines, at, ppbb);
        }
    }
    if (!matched) return false;
    if (report) {
        auto sectionLines = [](const std::vector<std::pair<int, ObsLevel>>& section) {
            std::vector<ObservedReport::Line> out;
            for (const auto& [flag, l] : section) out.push_back({l.p, l.z});
            return out;
        };
        report->ttaa = sectionLines(ttaa);
        report->ttbb = sectionLines(ttbb);
        report->ppbb = sectionLines(ppbb);
    }
    // The other key is filled from the file. The surface-section pass below matches on
    // point.identifier, so a WMO request needs this step first.
    if (point.locationKind == 2)
        point.wmo = core::fmtA(fileWmo, 6);
    else
        point.identifier = core::fmtA(fileId, 5);

    // A damaged level (a pressure at or below 0, or a mandatory level out of
    // order) is passed over with a line in the log naming the station.
    const std::string station = core::trim(fileId) + " " + core::trim(fileWmo);
    auto passOver = [&](const char* section, float p, const char* why) {
        core::logLine("SOUNDING " + station + ": " + section + " LEVEL " + core::trim(core::fmtF(p, 12, 2)) +
                      " HPA PASSED OVER - " + why);
    };

    // Level 1 the surface, then the mandatory levels below it in file order.
    std::vector<ObsLevel> lv;
    bool surface = false;
    // The first surface line goes to the front. A mandatory level is kept only after the surface,
    // below its pressure and below the last kept pressure, so lv falls strictly in pressure.
    // Example: surface 970, then 1000 (silently dropped), 925, 850, 900 (logged as out of order).
    // Any later surface line is ignored.
    for (const auto& [flag, l] : ttaa) {
        if ((flag == 64 || flag == 32 || flag == 16) && !(l.p > 0.0f)) {
            passOver("TTAA", l.p, "PRESSURE AT OR BELOW 0");
            continue;
        }
        if (flag == 64 && !surface) {
            lv.insert(lv.begin(), l);
            surface = true;
        } else if (flag == 32 && surface && l.p < lv.front().p) {
            if (l.p < lv.back().p)
                lv.push_back(l);
            else
                passOver("TTAA", l.p, "OUT OF ORDER");
        } else if (flag == 16) {
            point.tropopausePressure = l.p;
        }
    }
    if (!surface) lv.clear();
    // All speeds are scaled here, including missing ones.
    for (auto& l : lv) l.spd *= kKnotsPerMs;

    // Significant levels: TTBB by pressure, PPBB by height.
    std::vector<ObsLevel> sig;
    // A TTBB surface line is ignored, a flag-4 line gives temperature and dew point, and any other
    // flag gives wind. The height is derived from the pressure by PSATOZ.
    for (const auto& [flag, l] : ttbb) {
        if (flag == 64) continue;
        if (!(l.p > 0.0f)) {
            passOver("TTBB", l.p, "PRESSURE AT OR BELOW 0");
            continue;
        }
        ObsLevel s;
        s.p = l.p;
        if (flag == 4) {
            s.t = l.t;
            s.td = l.td;
        } else {
            s.dir = l.dir;
            s.spd = l.spd * kKnotsPerMs;
        }
        s.z = PSATOZ(s.p);
        sig.push_back(s);
    }
    // Only flags 4 and 2 are used. The pressure comes from the height by ZTOPSA and is not checked
    // for a value at or below 0.
    for (const auto& [flag, l] : ppbb) {
        if (flag != 4 && flag != 2) continue;
        ObsLevel s;
        s.z = l.z;
        if (flag == 4) {
            s.t = l.t;
            s.td = l.td;
        } else {
            s.dir = l.dir;
            s.spd = l.spd * kKnotsPerMs;
        }
        s.p = ZTOPSA(s.z);
        sig.push_back(s);
    }
    // Significant levels are merged only when a surface exists, and the merge stops once lv is
    // full. A level must lie above the surface (lower pressure). A pressure already present is
    // skipped, so mandatory levels win over significant ones and the first of two equal
    // significant levels wins.
    if (!lv.empty())
        for (const ObsLevel& s : sig) {
            if (lv.size() >= size_t(kProfileLevels)) break;
            if (!(s.p < lv.front().p)) continue;
            bool same = false;
            for (const ObsLevel& l : lv) same = same || l.p == s.p;
            if (same) continue;
            size_t j = 0;
            while (j < lv.size() && !(lv[j].p > s.p && (j + 1 == lv.size() || s.p > lv[j + 1].p))) ++j;
            if (j >= lv.size()) continue;  // no gap takes it (levels out of order)
            lv.insert(lv.begin() + long(j) + 1, s);
        }

    profile.N = int32_t(std::min<size_t>(lv.size(), size_t(kProfileLevels)));
    for (int k = 0; k < profile.N; ++k) {
        const ObsLevel& l = lv[size_t(k)];
        const size_t s = size_t(k);
        profile.P[s] = l.p;
        profile.Z[s] = l.z;
        profile.T[s] = l.t;
        profile.TD[s] = l.td;
        profile.DIR[s] = l.dir;
        profile.SPD[s] = l.spd;
        profile.TVIR[s] = levelVirtualTemperature(l.t, l.td, l.p);
        // TDX is TD's copy for gap filling, so TD keeps its gaps.
        profile.TDX[s] = l.td;
    }
    // The gaps are filled only after every level is in place, so each interpolation sees its final
    // neighbours.
    fillAnalysisColumn(profile.P, profile.TVIR, profile.N);
    fillAnalysisColumn(profile.P, profile.TDX, profile.N);

    // The surface section at the file's start gives level 1.
    if (sourceMode == 3 && profile.N > 0) {
        // The surface section holds two lines per station, read in 9-column fields: height in
        // columns 30–38 and temperature in 39–47 of the first line; direction in 11–19, speed in
        // 20–28 and pressure in 29–37 of the second. The scan stops at "****", at WMO 99999 or at
        // the first unreadable field.
        for (size_t k = 0; k + 1 < lines.size(); k += 2) {
            const std::string& a = lines[k];
            const std::string& b = lines[k + 1];
            const std::string id = core::columns(a, 2, 5), wmo = core::columns(a, 7, 11);
            if (id == "****" || wmo == "99999") break;
            std::string sid = id;
            if (sid.size() == 4 && sid[0] == ' ' && sid[1] != ' ') sid[0] = 'K';
            if (sid != point.identifier.substr(0, 4)) continue;
            const auto z = core::readF(a, 12 + 9 * 2, 20 + 9 * 2), t = core::readF(a, 12 + 9 * 3, 20 + 9 * 3);
            const auto d = core::readF(b, 2 + 9 * 1, 10 + 9 * 1), s = core::readF(b, 2 + 9 * 2, 10 + 9 * 2),
                       p = core::readF(b, 2 + 9 * 3, 10 + 9 * 3);
            if (!z || !t || !d || !s || !p) break;
            // The surface pressure must be positive and greater than level 2's pressure. Otherwise
            // it is logged and level 1 is left as the TTAA surface.
            if (!(*p > 0.0) || (profile.N > 1 && !(*p > profile.P[1]))) {
                passOver("SURFACE", float(*p), *p > 0.0 ? "OUT OF ORDER" : "PRESSURE AT OR BELOW 0");
                break;
            }
            // Only height, temperature, wind and pressure are replaced; TD, TVIR and TDX of level
            // 1 keep the TTAA values.
            profile.Z[0] = float(*z);
            profile.T[0] = float(*t);
            profile.DIR[0] = float(*d);
            profile.SPD[0] = float(*s) * kKnotsPerMs;
            profile.P[0] = float(*p);
            if (report) report->surfaceUpdate = true;
            break;
        }
    }
    return true;
}

}  // namespace kest::soundings
