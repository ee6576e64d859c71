// The conversion of GRIB files into grid files: each message framed and
// decoded alone (message_reading.h), what it holds identified
// (products.h), its grid placed (grid_kinds.h), and the fields grouped
// into grid files (grid_files.h).
#include "grib2qav.h"

#include <algorithm>
#include <system_error>

#include "decoding_process.h"
#include "grid_files.h"
#include "grid_kinds.h"
#include "message_reading.h"
#include "products.h"

namespace kest::grib2qav {

// A folder that cannot be opened leaves its error in ec and yields no files and no log line.
// Entries are split into regular files and the rest, and each of the rest gets a description that
// is logged once both lists are sorted.
std::vector<std::filesystem::path> filesOf(const std::filesystem::path& folder, const Log& log,
                                           const std::string& shown, std::vector<std::string>* unreadable) {
    namespace fs = std::filesystem;
    std::vector<fs::path> out;
    std::vector<std::pair<std::string, std::string>> others;  // name, what it is
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::error_code how;
        // status follows links, so a link to a regular file is kept as a file. `how` is reused by
        // is_symlink below.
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
    // Sorting by name, then description, gives the log a fixed order whatever order the folder
    // lists its entries in.
    std::sort(others.begin(), others.end());
    if (log)
        for (const auto& [name, what] : others) {
            // Relies on the exact wording pushed above: only dangling links start with "a link to
            // ". Changing that text changes which entries count as unreadable.
            const bool dangling = what.rfind("a link to ", 0) == 0;
            log(shown + name + ": " + (dangling ? "CANNOT BE READ, " : "NOT A GRIB FILE, ") + what +
                (dangling ? "" : " - PASSED OVER"));
            if (dangling && unreadable) unreadable->push_back(shown + name + ": " + what);
        }
    return out;
}

// Chains three checks, and the first refusal decides. Example: the grid kind is known and identify
// says Taken, but placeGrid fails; the verdict becomes PassedOver, so `said` gets one SKIPPED line
// with placeGrid's reason and `taken` stays false.
FieldOutcome decodeGridField(codes_handle* h, const SectionCodes& codes, const std::string& where) {
    FieldOutcome out;
    std::string why;
    // identify runs only for a known grid kind; otherwise `why` holds gridKindKnown's reason.
    Verdict verdict = gridKindKnown(h, codes, why) ? identify(h, codes, out.field, why) : Verdict::PassedOver;
    if (verdict == Verdict::Undecodable) {
        // An undecodable field returns with no log lines and `taken` false; the reason alone marks
        // its message as damaged.
        out.undecodable = why;
        return out;
    }
    if (verdict == Verdict::Taken && !placeGrid(h, out.field, why)) verdict = Verdict::PassedOver;
    if (verdict != Verdict::Taken) {
        out.said.push_back(where + " (" + describe(h, codes) + "): SKIPPED, " + why);
        return out;
    }
    out.taken = true;
    return out;
}

std::vector<std::filesystem::path> convertGribFiles(const std::vector<std::filesystem::path>& files,
                                                    const std::filesystem::path& outputFolder, const Log& log,
                                                    const std::string& nameTail,
                                                    std::vector<std::string>* existing,
                                                    std::vector<std::string>* damaged,
                                                    std::vector<std::string>* failed,
                                                    std::vector<std::string>* unreadable,
                                                    const std::string& shown) {
    // decodeGridField is the work the decoding process does on every message of every file.
    DecodingProcess decoder(decodeGridField);
    Groups groups;
    for (const auto& file : files)
        forEachMessage(
            file, log, decoder,
            [&](FieldOutcome&& taken, const std::string& where) {
                // addField moves the field's values into its group; `where` lets a repeated
                // parameter, level and hour be reported with both places.
                addField(groups, std::move(taken.field), log, where);
            },
            damaged, unreadable, shown);
    // Every file is grouped before any grid file is written, so fields of one run spread over
    // several files end in the same grid file.
    return writeGroups(groups, outputFolder, log, nameTail, existing, failed);
}

}  // namespace kest::grib2qav
