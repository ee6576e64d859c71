/*
 * Reads the observation text file for the open grid file. The whole file is loaded into memory and
 * consumed through one shared cursor, next_, so the calls must follow the file's order. Surface
 * stations are two-line fixed-column records that end at a "****"/"99999" marker. Upper-air
 * stations come after a "FOUND" line: optionally a "MESSAGE" line, then the identifier line, a
 * position line and an optional TTAA block made of a count line and level lines.
 */
#include "observations/observation_file.h"

#include <filesystem>
#include <optional>

#include "core/paths.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "settings/state.h"

namespace kest::observations {
namespace {

// Lines beyond this count are dropped after loading.
constexpr size_t kMaxLines = 1000000;

bool number(std::string_view line, int first, int last, float& v) {
    const std::optional<double> d = core::readF(line, first, last, 0);
    // On failure v is left unchanged.
    if (!d) return false;
    v = float(*d);
    return true;
}

bool holds(std::string_view line, int first, int last, std::string_view what) {
    return core::columns(line, first, last).find(what) != std::string::npos;
}

}  // namespace

// Example: grid file "C:\DATA\RUN1.GRD" becomes "RUN1", then the grid data directory plus
// "OBS\RUN1.DAT". The name runs from after the last "\", "/" or ":" up to the first dot, at most
// 25 characters.
std::string observationFileName() {
    std::string name = core::trimRight(griddataState().currentGridFile.name);
    const size_t slash = name.find_last_of("\\/:");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t dot = name.find('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    if (name.size() > 25) name = name.substr(0, 25);
    return core::trimRight(settingsState().settingsStore.GridDataDirectory) + "OBS\\" + name + ".DAT";
}

bool readSurfaceFirstLine(std::string_view line, SurfaceStation& s) {
    s.identifier = core::columns(line, 2, 5);
    s.wmo = core::columns(line, 7, 11);
    // The end marker gives false before any value is read.
    if (s.identifier == "****" && s.wmo == "99999") return false;
    for (int k = 0; k < 7; ++k)
        if (!number(line, 12 + 9 * k, 20 + 9 * k, s.values[size_t(k)])) return false;
    return true;
}

bool readSurfaceSecondLine(std::string_view line, SurfaceStation& s) {
    for (int k = 0; k < 8; ++k)
        if (!number(line, 3 + 9 * k, 11 + 9 * k, s.values[size_t(7 + k)])) return false;
    return true;
}

bool readLevelLine(std::string_view line, LevelLine& l) {
    float flag = 0.0f;
    // The flag sits in columns 2..4, followed by six 9-column fields from column 8.
    if (!number(line, 2, 4, flag)) return false;
    l.flag = int(flag);
    return number(line, 8, 16, l.pressure) && number(line, 17, 25, l.height) &&
           number(line, 26, 34, l.temperature) && number(line, 35, 43, l.dewPoint) &&
           number(line, 44, 52, l.direction) && number(line, 53, 61, l.speed);
}

bool ObservationFile::open(const std::string& systemName) { return openFile(core::mapPath(systemName)); }

bool ObservationFile::openFile(const std::filesystem::path& p) {
    lines_.clear();
    next_ = 0;
    std::error_code ec;
    // A missing or non-regular file gives false with no lines.
    if (!std::filesystem::is_regular_file(p, ec)) return false;
    if (!core::readLines(p, lines_)) return false;
    if (lines_.size() > kMaxLines) lines_.resize(kMaxLines);
    return true;
}

bool ObservationFile::readLine(std::string& line) {
    if (next_ >= lines_.size()) return false;
    line = lines_[next_++];
    return true;
}

bool ObservationFile::nextSurfaceStation(SurfaceStation& s) {
    std::string first, second;
    // A failure after the first line has still consumed it.
    if (!readLine(first) || !readSurfaceFirstLine(first, s)) return false;
    if (!readLine(second)) return false;
    return readSurfaceSecondLine(second, s);
}

bool ObservationFile::skipSurfaceSection() {
    std::string line;
    // The marker line is consumed as well.
    while (readLine(line))
        if (core::columns(line, 2, 5) == "****") return true;
    return false;
}

bool ObservationFile::nextUpperAirStation(UpperAirStation& s, bool searchMessage) {
    std::string line;
    // Resetting first stops a partly read station from keeping earlier values.
    s = UpperAirStation{};
    do {
        if (!readLine(line)) return false;
    } while (!holds(line, 2, 11, "FOUND"));
    if (searchMessage) {
        do {
            if (!readLine(line)) return false;
        } while (!holds(line, 2, 11, "MESSAGE"));
    } else if (!readLine(line)) {
        return false;
    }
    if (!readLine(line)) return false;
    s.identifier = core::columns(line, 2, 5);
    s.wmo = core::columns(line, 7, 11);
    if (!readLine(line)) return false;
    if (!number(line, 3, 12, s.latitude) || !number(line, 13, 22, s.longitude) ||
        !number(line, 23, 32, s.elevation))
        return false;
    const size_t afterPosition = next_;
    if (!readLine(line) || !holds(line, 2, 11, "TTAA")) {
        // Rewinding lets the next call read a non-TTAA line again.
        next_ = afterPosition;
        return true;
    }
    s.hasTtaa = true;
    // A TTAA block without a count line still gives true, with hasTtaa set and no levels.
    if (!readLine(line)) return true;
    const std::optional<long long> count = core::readI(line, 2, 12);
    // An unreadable count gives no levels. Unreadable level lines are consumed but skipped, and
    // the end of the file stops the loop early.
    for (long long k = 0; count && k < *count; ++k) {
        LevelLine l;
        if (!readLine(line)) break;
        if (readLevelLine(line, l)) s.ttaa.push_back(l);
    }
    return true;
}

}  // namespace kest::observations
