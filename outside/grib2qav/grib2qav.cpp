// The conversion of GRIB files into grid files: each message framed and
// decoded alone (message_reading.h), what it holds identified
// (products.h), its grid placed (grid_kinds.h), and the fields grouped
// into grid files (grid_files.h).
#include "grib2qav.h"

#include <algorithm>
#include <system_error>

#include "grid_files.h"
#include "grid_kinds.h"
#include "message_reading.h"
#include "products.h"

namespace kest::grib2qav {

std::vector<std::filesystem::path> filesOf(const std::filesystem::path& folder, const Log& log,
                                           const std::string& shown, std::vector<std::string>* unreadable) {
    namespace fs = std::filesystem;
    std::vector<fs::path> out;
    std::vector<std::pair<std::string, std::string>> others;  // name, what it is
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::error_code how;
        const fs::file_status target = e.status(how);  // through a link
        const std::string name = e.path().filename().string();
        if (fs::is_regular_file(target)) {
            out.push_back(e.path());
        } else if (e.is_symlink(how) && !fs::exists(target)) {
            std::error_code linkError;
            const fs::path to = fs::read_symlink(e.path(), linkError);
            others.push_back({name, "a link to " + to.string() + ", which is not there"});
        } else if (fs::is_directory(target)) {
            others.push_back({name, "a folder"});
        } else if (fs::is_fifo(target)) {
            others.push_back({name, "a named pipe"});
        } else {
            others.push_back({name, "neither a file nor a folder (a device or socket)"});
        }
    }
    std::sort(out.begin(), out.end());
    std::sort(others.begin(), others.end());
    if (log)
        for (const auto& [name, what] : others) {
            const bool dangling = what.rfind("a link to ", 0) == 0;
            log(shown + name + ": " + (dangling ? "CANNOT BE READ, " : "NOT A GRIB FILE, ") + what +
                (dangling ? "" : " - PASSED OVER"));
            if (dangling && unreadable) unreadable->push_back(name + ": " + what);
        }
    return out;
}

std::vector<std::filesystem::path> convertGribFiles(const std::vector<std::filesystem::path>& files,
                                                    const std::filesystem::path& outputFolder, const Log& log,
                                                    const std::string& nameTail,
                                                    std::vector<std::string>* existing,
                                                    std::vector<std::string>* damaged,
                                                    std::vector<std::string>* failed,
                                                    std::vector<std::string>* unreadable) {
    Groups groups;
    for (const auto& file : files) {
        forEachMessage(
            file, log,
            [&](codes_handle* h, const SectionCodes& codes, const std::string& where) -> std::string {
                Decoded d;
                std::string why;
                Verdict verdict =
                    gridKindKnown(h, codes, why) ? identify(h, codes, d, why) : Verdict::PassedOver;
                if (verdict == Verdict::Undecodable) return why;
                if (verdict == Verdict::Taken && !placeGrid(h, d, why)) verdict = Verdict::PassedOver;
                if (verdict != Verdict::Taken) {
                    log(where + " (" + describe(h, codes) + "): SKIPPED, " + why);
                    return {};
                }
                addField(groups, std::move(d), log, where);
                return {};
            },
            damaged, unreadable);
    }
    return writeGroups(groups, outputFolder, log, nameTail, existing, failed);
}

}  // namespace kest::grib2qav
