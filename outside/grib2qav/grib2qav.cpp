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

std::vector<std::filesystem::path> filesOf(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::filesystem::path> convertGribFiles(const std::vector<std::filesystem::path>& files,
                                                    const std::filesystem::path& outputFolder, const Log& log,
                                                    const std::string& nameTail,
                                                    std::vector<std::string>* existing,
                                                    std::vector<std::string>* damaged,
                                                    std::vector<std::string>* failed) {
    Groups groups;
    for (const auto& file : files) {
        forEachMessage(
            file, log,
            [&](codes_handle* h, const SectionCodes& codes, const std::string& where) {
                Decoded d;
                std::string why;
                if (!gridKindKnown(h, why) || !identify(h, codes, d, why) || !placeGrid(h, d, why)) {
                    log(where + " (" + describe(h, codes) + "): SKIPPED, " + why);
                    return;
                }
                addField(groups, std::move(d), log, where);
            },
            damaged);
    }
    return writeGroups(groups, outputFolder, log, nameTail, existing, failed);
}

}  // namespace kest::grib2qav
