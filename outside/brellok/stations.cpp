#include <fstream>

#include "reports.h"

namespace kest::brellok {
namespace {

std::string columns(const std::string& line, size_t first, size_t last) {
    if (line.size() < first) return {};
    std::string s = line.substr(first - 1, last - first + 1);
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool real(const std::string& s, float& v) {
    if (s.empty()) return false;
    try {
        size_t used = 0;
        v = std::stof(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

bool StationTable::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Station s;
        s.identifier = line.substr(0, std::min<size_t>(4, line.size()));
        s.identifier.resize(4, ' ');
        if (!real(columns(line, 5, 10), s.latitude) || !real(columns(line, 11, 17), s.longitude)) continue;
        float e = 0.0f;
        if (real(columns(line, 18, 22), e)) s.elevation = e;
        s.wmo = columns(line, 24, 29);
        if (s.wmo.size() != 5) s.wmo.clear();
        stations_.push_back(s);
        const size_t at = stations_.size() - 1;
        byId_.emplace(s.identifier, at);  // the first line of an identifier counts
        if (!s.wmo.empty()) byWmo_.emplace(s.wmo, at);
    }
    return !stations_.empty();
}

const Station* StationTable::byIdentifier(std::string_view icao) const {
    std::string id(icao);
    id.resize(4, ' ');
    auto it = byId_.find(id);
    if (it == byId_.end() && id[0] == 'K') it = byId_.find(" " + id.substr(1, 3));
    return it == byId_.end() ? nullptr : &stations_[it->second];
}

const Station* StationTable::byWmo(std::string_view wmo) const {
    auto it = byWmo_.find(std::string(wmo));
    return it == byWmo_.end() ? nullptr : &stations_[it->second];
}

}  // namespace kest::brellok
