// Lookups in the station table: STLTLN, STNIDINFO and STNIDLKUP.
#include <fstream>

#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "messages/degree_text.h"
#include "messages/message_file.h"
#include "messages/message_rows.h"
#include "messages/waits.h"
#include "observations/station_lookup.h"
#include "platform/station_dialog.h"

namespace kest {
namespace observations {

// Pads or cuts to four characters and moves the last non-blank character to column 4: "AB  "
// becomes "  AB"; an all-blank identifier stays blank.
std::string rightJustifiedIdentifier(std::string_view id) {
    std::string s = core::fmtA(id, 4);
    const size_t end = s.find_last_not_of(' ');
    if (end == std::string::npos) return s;
    return std::string(3 - end, ' ') + s.substr(0, end + 1);
}

// A blank first column with a non-blank last one becomes 'K', so " ABC" shows as "KABC"; any other
// identifier comes back as it is, padded to four.
std::string displayIdentifier(std::string_view id) {
    std::string s = core::fmtA(id, 4);
    if (s[0] == ' ' && s[3] != ' ') s[0] = 'K';
    return s;
}

namespace {

// A table number: 2 implied decimals, empty 0.
bool tableNumber(std::string_view line, int first, int last, float& v) {
    const std::optional<double> d = core::readF(line, first, last, 2);
    // v is left unchanged when the columns cannot be read.
    if (!d) return false;
    v = float(*d);
    return true;
}

}  // namespace

// A line shorter than four characters counts as padded with blanks; id must hold at least four
// characters.
bool identifierIs(std::string_view line, std::string_view id) {
    for (size_t k = 0; k < 4; ++k)
        if ((k < line.size() ? line[k] : ' ') != id[k]) return false;
    return true;
}

bool readStationPosition(std::string_view line, StationPosition& p) {
    // The identifier is set even when the numbers that follow fail to read.
    p.identifier = core::columns(line, 1, 4);
    return tableNumber(line, 5, 10, p.latitude) && tableNumber(line, 11, 17, p.longitude);
}

bool readStationLine(std::string_view line, StationLine& s) {
    // Resets first so no elevation or WMO number of an earlier line survives; only a failed
    // position makes the result false.
    s = StationLine{};
    if (!readStationPosition(line, s.position)) return false;
    if (!core::trim(core::columns(line, 18, 22)).empty()) {
        if (const std::optional<double> e = core::readF(line, 18, 22, 0)) s.elevation = float(*e);
    }
    const std::string wmo = core::columns(line, 25, 29);
    // The WMO number is kept only as exactly five digits.
    if (wmo.size() == 5 && wmo.find_first_not_of("0123456789") == std::string::npos) s.wmo = wmo;
    return true;
}

}  // namespace observations

using observations::readStationPosition;
using observations::StationPosition;

// Status 0 found, 1 not found or table unreadable; the result is the last matching line's latitude
// and negated table longitude, 0 and 0 when nothing matched.
void STLTLN(Word station, float& latitude, float& longitude, int32_t& status) {
    const std::string id = observations::rightJustifiedIdentifier(station.str());
    status = 1;
    latitude = longitude = 0.0f;
    std::ifstream in(core::mapPath(kStationTableName));
    if (!in) return;
    bool found = false;
    auto pass = [&](const std::string& wanted) {
        std::string line;
        StationPosition p;
        // No break on a match: a later duplicate overrides an earlier one, and a matching line
        // with unreadable numbers ends the lookup with status 1.
        for (int n = 0; n < 1000000 && std::getline(in, line); ++n) {
            if (!observations::identifierIs(line, wanted)) continue;
            if (!readStationPosition(line, p)) return false;
            latitude = p.latitude;
            longitude = -p.longitude;
            found = true;
        }
        return true;
    };
    if (!pass(id)) return;
    if (id[0] == 'K') {
        // The end-of-file state must be cleared before the seek can rewind the stream for the "
        // ABC" pass of "KABC".
        in.clear();
        in.seekg(0);
        if (!pass(" " + id.substr(1, 3))) return;
    }
    status = found ? 0 : 1;
}

std::string observations::stationNotFound(Word station) {
    // Opens the table again to tell a missing table from a missing station.
    if (!std::ifstream(core::mapPath(kStationTableName)))
        return std::string("NO STATION LIST: ") + kStationTableName + " CANNOT BE READ";
    return "STATION " + core::trim(station.str()) + " IS NOT IN " + kStationTableName;
}

std::string observations::stationRefusal(int32_t st, const std::string& notFound) {
    // Status 1 gives the no-list text; any other status gives the caller's text.
    if (st == 1) return std::string(" NO STATION LIST: ") + kStationTableName + " CANNOT BE READ";
    return notFound;
}

// Stops at the first line matching by exact latitude and longitude (mode 1), identifier (2) or WMO
// number padded to six (3); status 0 found, 1 table not opened, 999 not found. Modes 2 and 3 also
// return that line's latitude and negated longitude.
void STNIDINFO(int32_t mode, std::string& identifier, std::string_view wmo, StationInfo& info,
               float& latitude, float& longitude, int32_t& status) {
    status = 0;
    std::ifstream in(core::mapPath(kStationTableName));
    if (!in) {
        const std::string text = " ****ERROR OPENING DATA\\STNID.DAT";
        core::logLine(text);
        WTQAVLN(1, text);
        status = 1;
        return;
    }
    // identifier is in and out: padded here, and its first column blanked by the retry below.
    if (identifier.size() < 4) identifier = core::fmtA(identifier, 4);
    const std::string wanted6 = core::fmtA(wmo, 6);
    auto pass = [&]() {
        std::string line;
        while (std::getline(in, line)) {
            StationPosition p;
            // An unreadable line ends the pass as not found, even if a later line would match.
            if (!readStationPosition(line, p)) return false;
            // The name, state and country follow every line read.
            info.name = core::columns(line, 31, 60);
            info.state = core::columns(line, 62, 63);
            info.country = core::columns(line, 65, 66);
            const std::string lineWmo = core::columns(line, 25, 29);
            bool match = false;
            if (mode == 1) {
                match = p.latitude == latitude && -p.longitude == longitude;
                if (match) info.foundIdentifier = p.identifier;
            } else if (mode == 2) {
                match = p.identifier == identifier.substr(0, 4);
                if (match) info.foundIdentifier = identifier.substr(0, 4);
            } else if (mode == 3) {
                match = core::fmtA(lineWmo, 6) == wanted6;
                if (match) info.foundIdentifier = p.identifier;
            }
            if (match) {
                info.foundWmo = lineWmo + " ";
                if (mode != 1) {
                    latitude = p.latitude;
                    longitude = -p.longitude;
                }
                return true;
            }
        }
        return false;
    };
    bool found = pass();
    // Mode 2 retries "KABC" as " ABC"; the caller's identifier keeps the blank even if the retry
    // fails.
    if (!found && mode == 2 && identifier[0] == 'K') {
        identifier[0] = ' ';
        in.clear();
        in.seekg(0);
        found = pass();
    }
    status = found ? 0 : 999;
}

namespace {

// The failure of STNIDLKUP to open (message 2) or read (68) the table.
void tableFailure(int message, int ioStatus) {
    // 5 gives "0005", -5 gives "-005".
    std::string digits = std::to_string(ioStatus < 0 ? -ioStatus : ioStatus);
    digits = std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
    if (ioStatus < 0) digits[0] = '-';
    const std::string detail = std::string(kStationTableName) + " STNIDLKUP " + digits;
    WRTMSG(1, message, 0, 0, 0, detail, int(detail.size()));
}

// The first line of the table with the identifier (or, for a 'K' identifier
// not found as typed, its three-letter form). 0 found, -1 not found, else the
// I/O status of a line that cannot be read.
int findFirst(const std::vector<std::string>& lines, const std::string& id, StationPosition& found) {
    auto scan = [&](const std::string& wanted) {
        for (const std::string& line : lines) {
            if (!observations::identifierIs(line, wanted)) continue;
            // The first match wins; a match with unreadable numbers gives 1.
            return readStationPosition(line, found) ? 0 : 1;
        }
        return -1;
    };
    int s = scan(id);
    if (s == -1 && id[0] == 'K') s = scan(" " + id.substr(1, 3));
    return s;
}

// The four entries are latitude text, its hemisphere letter, longitude text, its hemisphere
// letter; the longitude goes in as stored, not negated.
void degreeEntries(const StationPosition& p, std::string* entries) {
    char hemi = ' ';
    RL2DEG(p.latitude, 5, 2, entries[0], hemi);
    entries[1] = std::string(1, hemi);
    RL2DEG(p.longitude, 6, 2, entries[2], hemi);
    entries[3] = std::string(1, hemi);
}

}  // namespace

// Asks for one identifier, or two when count is 2, until each is in the table and the two differ;
// entries 4k to 4k+3 then hold station k's degrees. Status 999 means the dialog was cancelled, 1
// that the table or a matching line could not be read.
void STNIDLKUP(int32_t count, std::array<std::string, 8>& entries, int32_t& status) {
    status = 0;
    for (auto& e : entries) e.clear();
    const int wanted = count == 2 ? 2 : 1;
    // The fields start empty: an identifier is typed into them as it stands.
    platform::StationIds ids{"", ""};
    for (;;) {
        const std::optional<platform::StationIds> answer = platform::askStationIds(wanted, ids);
        if (!answer) {
            status = 999;
            return;
        }
        for (int k = 0; k < 2; ++k) {
            // Uppercased and padded to four; a blank fourth column right-justifies it, "abc"
            // becoming " ABC".
            std::string id = core::upper(core::fmtA((*answer)[size_t(k)], 4));
            if (id[3] == ' ') id = observations::rightJustifiedIdentifier(id);
            ids[size_t(k)] = id;
        }
        bool blank = false;
        for (int k = 0; k < wanted; ++k) blank = blank || ids[size_t(k)] == "    ";
        // A blank wanted field asks again, keeping the fields as normalised, without reading the
        // table.
        if (blank) continue;

        std::vector<std::string> lines;
        // The table is read afresh on every try.
        if (!core::readLines(core::mapPath(kStationTableName), lines)) {
            tableFailure(2, 1);
            status = 1;
            return;
        }
        std::array<StationPosition, 2> found;
        bool known = true;
        for (int k = 0; k < wanted; ++k) {
            const int s = findFirst(lines, ids[size_t(k)], found[size_t(k)]);
            if (s > 0) {
                tableFailure(68, s);
                status = s;
                return;
            }
            known = known && s == 0;
        }
        // Two equal identifiers are refused like an unknown one, after which the fields start
        // empty again.
        const bool same = wanted == 2 && ids[0] == ids[1];
        if (known && !same) {
            for (int k = 0; k < wanted; ++k) degreeEntries(found[size_t(k)], &entries[size_t(4 * k)]);
            CLRMSG(1);
            return;
        }
        BEEP();
        ids = {"", ""};
    }
}

}  // namespace kest
