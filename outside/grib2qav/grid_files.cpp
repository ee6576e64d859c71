/*
 * Turns decoded fields into grid files. addField gathers each field into a group keyed by model,
 * run time and grid description, dropping repeats of a parameter, level and hour. writeGroups then
 * names every group: the fullest grid of a run name takes the plain name, and the others take
 * size-tagged names. It then builds each file with its map constants and writes it, never
 * replacing a file already there.
 */
#include "grid_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <system_error>

#include "core/file_writer.h"
#include "map_constants.h"

namespace kest::grib2qav {

// The month is clamped so a bad month cannot index past the table, and day, year and hour keep two
// digits through % 100. Example: 1987, month 1, day 2, hour 0, model "GFS" gives
// "JAN0287M00GFS.QAV".
std::string gridFileName(int year, int month, int day, int hour, const std::string& model,
                         const std::string& tail) {
    static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    char b[64];
    std::snprintf(b, sizeof b, "%s%02d%02dM%02d%s%s.QAV", kMonths[std::clamp(month, 1, 12) - 1], day % 100,
                  year % 100, hour % 100, model.c_str(), tail.c_str());
    return b;
}

void addField(Groups& groups, Decoded&& d, const Log& log, const std::string& where) {
    GroupKey key{d.model, d.year, d.month, d.day, d.hour, d.kgds};
    const bool fresh = !groups.count(key);
    Group& g = groups[key];
    // Set after the insertion, so the first group gets 1 and the next 2. writeGroups uses this to
    // break ties between equally full grids.
    if (fresh) g.found = groups.size();
    // insert never overwrites, so the first field's place is the one kept and reported.
    const auto [first, added] = g.seen.insert({{d.param, d.level, d.forecastHour}, where});
    if (!added) {
        log("  " + d.param + " " + d.level + " HOUR " + std::to_string(d.forecastHour) +
            " TWICE: " + (where.empty() ? std::string("SECOND") : where) + " SKIPPED" +
            (first->second.empty() ? "" : ", " + first->second + " KEPT"));
        return;
    }
    qav::Field f;
    f.param = Word(d.param);
    f.level = Word(d.level);
    // The forecast hour is narrowed to int16_t.
    f.hour = int16_t(d.forecastHour);
    f.values = std::move(d.values);
    // Only the first field's Decoded becomes the group's grid, for its positions and description;
    // its values have already moved into the field.
    if (g.fields.empty()) g.grid = std::move(d);
    g.fields.push_back(std::move(f));
}

std::vector<std::filesystem::path> writeGroups(Groups& groups, const std::filesystem::path& out,
                                               const Log& log, const std::string& nameTail,
                                               std::vector<std::string>* existing,
                                               std::vector<std::string>* failed) {
    // The grids of each run's name, the one holding the most fields first.
    std::map<std::string, std::vector<std::pair<const GroupKey*, Group*>>> byName;
    // Groups that share a name differ only in their grid description, because the name is built
    // from the model and run alone.
    for (auto& [key, g] : groups)
        byName[gridFileName(key.year, key.month, key.day, key.hour, key.model, nameTail)].push_back(
            {&key, &g});
    std::vector<std::pair<std::string, std::pair<const GroupKey*, Group*>>> files;
    std::set<std::string> names;
    for (auto& [name, grids] : byName) {
        // More fields first, ties by discovery order. Example: grids of 40, 40 and 12 fields found
        // 3rd, 1st and 2nd end up ordered 1st, 3rd, 2nd.
        std::stable_sort(grids.begin(), grids.end(), [](const auto& a, const auto& b) {
            if (a.second->fields.size() != b.second->fields.size())
                return a.second->fields.size() > b.second->fields.size();
            return a.second->found < b.second->found;
        });
        // Drops ".QAV" so the size can go before the extension.
        const std::string stem = name.substr(0, name.size() - 4);
        for (size_t k = 0; k < grids.size(); ++k) {
            std::string fileName = name;
            if (k > 0) {
                const Group& g = *grids[k].second;
                // Example: a second grid of 361 by 181 under JAN0287M00GFS.QAV becomes
                // JAN0287M00GFS_361X181.QAV; another of that size becomes
                // JAN0287M00GFS_361X181_2.QAV.
                const std::string sized =
                    stem + "_" + std::to_string(g.grid.nx) + "X" + std::to_string(g.grid.ny);
                fileName = sized + ".QAV";
                for (int n = 2; names.count(fileName); ++n)
                    fileName = sized + "_" + std::to_string(n) + ".QAV";
                log("GRID " + std::to_string(k + 1) + " OF " + std::to_string(grids.size()) + " OF " + name +
                    " (" + std::to_string(g.grid.nx) + " X " + std::to_string(g.grid.ny) + ", " +
                    std::to_string(g.fields.size()) + (g.fields.size() == 1 ? " FIELD" : " FIELDS") + ") GOES TO " +
                    fileName);
            }
            names.insert(fileName);
            files.push_back({fileName, grids[k]});
        }
    }
    std::vector<std::filesystem::path> written;
    // Every name is fixed before anything is written, so a failed write never shifts another
    // grid's name.
    for (auto& each : files) {
        // Named apart: the lambda below captures the name.
        const std::string& name = each.first;
        const GroupKey& key = *each.second.first;
        Group& g = *each.second.second;
        qav::QavFile file;
        // Each grid file is written with version 2, and 255 is passed to qav::modelWord along with
        // the model.
        file.version = 2;
        file.modelId = qav::modelWord(key.model, 255);
        file.ixest = int16_t(g.grid.nx);
        file.iynth = int16_t(g.grid.ny);
        file.year = int16_t(key.year);
        file.month = int16_t(key.month);
        file.day = int16_t(key.day);
        file.hour = int16_t(key.hour);
        file.gds = key.kgds;
        // The fields move out of the group here, so writeGroups cannot be run twice on the same
        // groups.
        file.fields = std::move(g.fields);
        // Counted before the map constants are added, so the WROTE line counts decoded fields
        // only.
        const size_t stored = file.fields.size();
        addMapConstants(g.grid, file.fields);
        const std::filesystem::path target = out / name;
        // A grid file of the same name, written before (by an earlier run
        // or by hand), is the user's: it is never replaced without a word.
        const auto keep = [&] {
            log("GRID FILE " + name +
                " EXISTS ALREADY - NOT OVERWRITTEN (DELETE OR RENAME IT TO CONVERT AGAIN)");
            if (existing) existing->push_back(name);
        };
        std::error_code exists;
        // If the check itself fails, writing goes ahead; an EEXIST from the commit below still
        // leads to the same keep.
        if (std::filesystem::exists(target, exists)) {
            keep();
            continue;
        }
        // A build that fails is logged and listed in `failed` with its error, and nothing is
        // written for that grid.
        const qav::BuildResult built = qav::buildQav(std::move(file));
        if (!built.ok) {
            // The last line says why, as for a write the system refuses.
            log("CANNOT WRITE " + name + ": " + built.error);
            if (failed) failed->push_back("CANNOT WRITE " + name + ": " + built.error);
            continue;
        }
        core::PendingFile pending(target, core::Existing::Keep);
        pending.write(
            std::string_view(reinterpret_cast<const char*>(built.bytes.data()), built.bytes.size()));
        const core::WriteOutcome outcome = pending.commit();
        if (!outcome.ok) {
            // EEXIST is taken as an existing file, which covers one that appeared after the check
            // above.
            if (outcome.error == EEXIST) {
                keep();
            } else {
                // Any other refusal is logged with the writer's message as it stands and listed in
                // `failed`.
                log(outcome.message);
                if (failed) failed->push_back(outcome.message);
            }
            continue;
        }
        log("WROTE " + name + ": " + std::to_string(stored) + (stored == 1 ? " FIELD, " : " FIELDS, ") +
            std::to_string(g.grid.nx) +
            " X " + std::to_string(g.grid.ny));
        // Only files that were committed are returned; kept and failed grids are reported through
        // the lists instead.
        written.push_back(target);
    }
    return written;
}

}  // namespace kest::grib2qav
