// Reading the point of "BUFK" and "TRAJ".
#include "export/point_arguments.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/textio.h"
#include "soundings/sounding_point.h"

namespace kest::exports {
namespace {

// 1-based position of the first occurrence of what at or after from, 0 when
// it does not occur.
size_t find(const std::string& s, std::string_view what, size_t from = 1) {
    const size_t k = s.find(what, from - 1);
    return k == std::string::npos ? 0 : k + 1;
}

// Characters first..last (1-based, inclusive), empty when last < first.
std::string part(const std::string& s, long first, long last) {
    if (first < 1) first = 1;
    if (last < first || size_t(first) > s.size()) return "";
    return s.substr(size_t(first - 1), size_t(std::min<long>(last, long(s.size())) - first + 1));
}

// A real read from the text; false when the text holds no number.
bool readReal(const std::string& text, float& value) {
    const std::string t = core::trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    value = float(v);
    return true;
}

// Where the point's text ends: a trajectory's direction word ("FWD", "BKW")
// may close the text after one or more blanks, behind the character at
// `after`.
long pointTextEnd(const std::string& s, bool trajectory, long after) {
    const long L = long(s.size());
    if (trajectory && L >= 4 &&
        (s.compare(size_t(L - 3), 3, "FWD") == 0 || s.compare(size_t(L - 3), 3, "BKW") == 0) &&
        L - 3 > after && s[size_t(L - 4)] == ' ')
        return L - 3;
    return L;
}

// Why a trajectory's words cannot give one direction, or "" when they can:
// a word of letters that is neither a word of the point nor a direction
// ("SIDE", "BAK"), or both directions (or one twice).
std::string directionRefusal(const std::string& s) {
    std::vector<std::string> words;
    for (size_t at = 0; at < s.size();) {
        const size_t from = s.find_first_not_of(' ', at);
        if (from == std::string::npos) break;
        const size_t to = std::min(s.find(' ', from), s.size());
        words.push_back(s.substr(from, to - from));
        at = to;
    }
    int directions = 0;
    for (size_t k = 1; k < words.size(); ++k) {
        const std::string& w = words[k];
        if (w == "FWD" || w == "BKW") {
            ++directions;
            continue;
        }
        const bool letters = std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        const bool pointWord = w.size() < 2 || w.rfind("LAT", 0) == 0 || w.rfind("LON", 0) == 0 ||
                               w.rfind("STID", 0) == 0 || words[k - 1] == "STID";
        if (letters && !pointWord) return w + " IS NO DIRECTION: WRITE FWD OR BKW";
    }
    if (directions > 1) return "ONE DIRECTION ONLY: WRITE FWD OR BKW, NOT BOTH";
    return "";
}

}  // namespace

std::string cutArgumentText(std::string_view text) {
    std::string s = core::upper(text);
    const size_t amp = s.find('&');
    if (amp != std::string::npos) s = s.substr(0, amp);
    return core::trimRight(s);
}

void cutArgumentTextInPlace(std::string& text) {
    text = core::upper(text);
    if (const size_t amp = text.find('&'); amp != std::string::npos)
        std::fill(text.begin() + std::ptrdiff_t(amp), text.end(), ' ');
}

PointArguments readPointArguments(std::string_view cutText, bool trajectory) {
    PointArguments a;
    const std::string s = core::trimRight(cutText);
    const long L = long(s.size());
    // The other words of the point are looked for beside the station, not
    // in its identifier ("STIDKLAX" holds no grid position).
    const std::string others = soundings::withoutStation(s);
    const size_t lat = find(others, "LAT"), lon = find(others, "LON"), stid = find(s, "STID"),
                 x = find(others, "X"), y = find(others, "Y");
    a.backward = find(s, "BKW") != 0;
    if (trajectory)
        if (const std::string why = directionRefusal(s); !why.empty()) return a.refusal = "TRAJ REFUSED: " + why, a;

    // No point at all, or a text that names none ("TRAJ BKW"): the point
    // was not given, which is what the user is told.
    if (L <= 5 || (!lat && !lon && !stid && !x && !y)) {
        a.refusal = trajectory ? "PLOTTRAJECTORY - NO LOCATION INFORMATION ENTERED"
                               : "BUFKIT - NO LOCATION INFORMATION ENTERED";
        return a;
    }
    if (lat && !lon) return a.refusal = "MISSING PROPER LONGITUDE", a;
    if (lon && !lat) return a.refusal = "MISSING PROPER LATITUDE", a;
    if (x && !y) return a.refusal = "MISSING PROPER Y GRID POINT", a;
    if (y && !x) return a.refusal = "MISSING PROPER X GRID POINT", a;

    if (lat && lon) {
        a.form = PointForm::LatitudeLongitude;
        const long o = long(lon), la = long(lat);
        const long end = pointTextEnd(s, trajectory, o + 2);
        // Each a number and its hemisphere letter, wherever the blanks fall.
        soundings::DegreeField latitude, longitude;
        if (o <= la || !soundings::splitDegreeField(part(s, la + 3, o - 1), "NS", latitude))
            return a.refusal = "MISSING PROPER LATITUDE", a;
        if (!soundings::splitDegreeField(part(s, o + 3, end), "EW", longitude))
            return a.refusal = "MISSING PROPER LONGITUDE", a;
        a.latitudeText = latitude.number.substr(0, std::min<size_t>(5, latitude.number.size()));
        a.longitudeText = longitude.number.substr(0, std::min<size_t>(6, longitude.number.size()));
        a.latitudeLetter = latitude.letter;
        a.longitudeLetter = longitude.letter;
        // A text that is no number is refused rather than taken as 0.
        if (!readReal(a.latitudeText, a.latitude) || std::fabs(a.latitude) > 90.0f)
            return a.refusal = "MISSING PROPER LATITUDE", a;
        if (!readReal(a.longitudeText, a.longitude) || std::fabs(a.longitude) > 360.0f)
            return a.refusal = "MISSING PROPER LONGITUDE", a;
        if (a.latitudeLetter == 'S') a.latitude = -a.latitude;
        if (a.longitudeLetter == 'E') a.longitude = -a.longitude;
        return a;
    }
    if (stid) {
        a.form = PointForm::Station;
        const std::string text = soundings::stationText(part(s, long(stid) + 4, L));
        if (text.size() == 3) a.identifier = "K" + text;
        if (text.size() == 4) a.identifier = text;
        if (text.size() == 5) {
            a.number = text;
            if (text == "99999") a.refusal = "UNABLE TO LOCATE STATION ID 99999";
        }
        return a;
    }
    a.form = PointForm::GridPosition;
    a.columnText = part(s, long(x) + 1, long(y) - 1);
    a.rowText = part(s, long(y) + 1, pointTextEnd(s, trajectory, long(y)));
    a.columnText = core::trim(a.columnText.substr(0, std::min<size_t>(5, a.columnText.size())));
    a.rowText = core::trim(a.rowText.substr(0, std::min<size_t>(5, a.rowText.size())));
    auto number = [](const std::string& t) -> std::optional<long long> {
        return t.empty() ? std::optional<long long>(0) : core::readI(t, 1, int(t.size()));
    };
    const auto c = number(a.columnText);
    const auto r = number(a.rowText);
    if (!c) return a.refusal = "MISSING PROPER X GRID POINT", a;
    if (!r) return a.refusal = "MISSING PROPER Y GRID POINT", a;
    a.column = int(*c);
    a.row = int(*r);
    return a;
}

std::string locationText(const PointArguments& a) {
    switch (a.form) {
        case PointForm::LatitudeLongitude:
            return a.latitudeText + a.latitudeLetter + " " + a.longitudeText + a.longitudeLetter;
        case PointForm::Station:
            return core::trim(a.identifier.empty() ? a.number : a.identifier);
        default:
            return a.columnText + "X " + a.rowText + "Y";
    }
}

}  // namespace kest::exports
