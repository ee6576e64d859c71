// The grid files of a conversion: fields grouped by model, run and grid,
// each group one grid file. Every grid of a model and run is written: the
// one holding the most fields (the first found of those holding as many)
// under the run's name "<MMM><DD><YY>M<HH><model>.QAV", each other one
// under that name with its size, "<MMM><DD><YY>M<HH><model>_<NX>X<NY>.QAV"
// (and "_2", "_3", ... after it where grids of one size differ).
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "decoded.h"
#include "grib2qav.h"
#include "qavwrite.h"

namespace kest::grib2qav {

struct GroupKey {
    std::string model;
    int year, month, day, hour;
    Kgds kgds;
    bool operator<(const GroupKey& o) const {
        return std::tie(model, year, month, day, hour, kgds) <
               std::tie(o.model, o.year, o.month, o.day, o.hour, o.kgds);
    }
};
struct Group {
    Decoded grid;  // the first field's grid (positions)
    std::vector<qav::Field> fields;
    size_t found = 0;  // the order in which the groups were first found
    // Where each field was found.
    std::map<std::tuple<std::string, std::string, int>, std::string> seen;
};
using Groups = std::map<GroupKey, Group>;

// Adds a field found at `where` (the file and message) to its group; a
// second field of the same parameter, level and hour is left, named.
void addField(Groups& groups, Decoded&& d, const Log& log, const std::string& where);

// Writes every group into the output folder through the one writer of
// kept files: a grid file that exists already (or appears meanwhile) is
// never replaced and is listed in `existing`; one that cannot be written is
// said with the system's reason and listed in `failed`.
std::vector<std::filesystem::path> writeGroups(Groups& groups, const std::filesystem::path& out,
                                               const Log& log, const std::string& nameTail,
                                               std::vector<std::string>* existing,
                                               std::vector<std::string>* failed);

}  // namespace kest::grib2qav
