// The station table as the program reads it (observations/station_lookup.h):
// the same columns, implied decimals and choice of line, so that BRELLOK
// places a station where the program's plots and lookups place it.
#include "core/textio.h"
#include "observations/station_lookup.h"
#include "reports.h"

namespace kest::brellok {

bool StationTable::load(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    if (!core::readLines(file, lines)) return false;
    for (const std::string& line : lines) {
        observations::StationLine read;
        if (line.empty() || !observations::readStationLine(line, read)) continue;
        Station s;
        s.identifier = line.substr(0, std::min<size_t>(4, line.size()));
        s.identifier.resize(4, ' ');
        s.latitude = read.position.latitude;
        s.longitude = read.position.longitude;
        s.elevation = read.elevation;
        s.wmo = read.wmo;
        stations_.push_back(s);
        const size_t at = stations_.size() - 1;
        // The last line of an identifier counts, as in the program.
        byId_[s.identifier] = at;
        if (!s.wmo.empty()) byWmo_.emplace(s.wmo, at);
    }
    return !stations_.empty();
}

const Station* StationTable::byIdentifier(std::string_view icao) const {
    std::string id(icao);
    id.resize(4, ' ');
    // A K identifier's three-letter line, when there is one, stands for it.
    auto it = id[0] == 'K' ? byId_.find(" " + id.substr(1, 3)) : byId_.end();
    if (it == byId_.end()) it = byId_.find(id);
    return it == byId_.end() ? nullptr : &stations_[it->second];
}

const Station* StationTable::byWmo(std::string_view wmo) const {
    auto it = byWmo_.find(std::string(wmo));
    return it == byWmo_.end() ? nullptr : &stations_[it->second];
}

}  // namespace kest::brellok
