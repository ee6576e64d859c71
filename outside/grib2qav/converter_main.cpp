// The GRIB converters of the installation's BIN\ folder, one program linked
// under three names; the name it is started by says which it is:
//   NELMARIK32               every GRIB file of the NWS GRIB folder (settings line 2)
//   NUSKETTAVI32             every GRIB file of the MOS GRIB folder (settings line 3);
//                            its grid files are named "<MMM><DD><YY>M<HH><model>MOS.QAV"
//   VOSTRANE32 OCTETS.<area> the WAFS octant files of settings line 1, joined into the area
// The folders are those of the settings file as the program reads them
// (one rule for both: settings::settingsFolder). Grid files go to the
// processed data folder (settings line 5); one that exists already is left
// as it is, and the last line of output names it.
// They run in the installation folder and log to <program>.LOG there.
// Exit status: 0 grid files written from files read whole; 1 nothing
// written (nothing to convert, nothing convertible, or the grid files exist
// already); 2 the converter cannot run (its name, the settings file, the
// WAFS area); 3 a GRIB file held a message that could not be read, or a GRIB
// file could not be read at all: the messages and files around it were
// converted, and the last line names it (a file with the system's reason);
// 4 a grid file could not be written: the last line gives the system's
// reason.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/file_writer.h"
#include "core/paths.h"
#include "grib2qav.h"
#include "maps/wafs_areas.h"
#include "settings/settings_loader.h"

namespace {

// The area codes of the WAFS area list, each once, in the list's order.
std::string areaCodes() {
    std::string codes;
    for (const auto line : kest::maps::wafsAreaList()) {
        if (line.size() < 3 || line.substr(0, 3) == "   ") continue;
        const std::string code(line.substr(0, 3));
        if (codes.find(code) != std::string::npos) continue;
        codes += (codes.empty() ? "" : " ") + code;
    }
    return codes;
}

}  // namespace

// The usage, for "--help".
static void printUsage() {
    std::printf(
        "usage: NELMARIK32                converts every GRIB file of the NWS GRIB folder (settings line 2)\n"
        "       NUSKETTAVI32              converts every GRIB file of the MOS GRIB folder (settings line 3)\n"
        "       VOSTRANE32 OCTETS.<area>  joins the WAFS octant files of the WAFS folder (settings line 1)\n"
        "                                 into the area's grid\n"
        "       <converter> --help        this text\n"
        "Run in the installation folder. NELMARIK32 and NUSKETTAVI32 take no arguments. Each writes\n"
        "<MMM><DD><YY>M<HH><model>.QAV (NUSKETTAVI32: ...<model>MOS.QAV) into the processed data folder\n"
        "(settings line 5), leaves a grid file that exists already as it is, and logs to <converter>.LOG.\n"
        "WAFS areas: %s\n"
        "The README lists the exit statuses.\n",
        areaCodes().c_str());
}

int main(int argc, char** argv) {
    namespace g = kest::grib2qav;
    // Asked for its usage, a converter says it and converts nothing.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help") return printUsage(), 0;
    std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "";
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    const int line = name == "VOSTRANE32" ? 1 : name == "NELMARIK32" ? 2 : name == "NUSKETTAVI32" ? 3 : 0;
    if (line == 0) {
        std::printf("%s: NOT A CONVERTER NAME (VOSTRANE32, NELMARIK32 OR NUSKETTAVI32)\n", name.c_str());
        return 2;
    }
    const std::filesystem::path home = std::filesystem::current_path();
    // Each line is in the log and on standard output as soon as it is
    // said: a converter stopped from outside leaves every line it said.
    std::ofstream logFile(home / (name + ".LOG"), std::ios::app);
    const g::Log log = [&](const std::string& text) {
        logFile << text << '\n' << std::flush;
        std::printf("%s: %s\n", name.c_str(), text.c_str());
        std::fflush(stdout);
    };
    kest::core::setInstallRoot(home);
    const auto input = kest::settings::settingsFolder(line), output = kest::settings::settingsFolder(5);
    if (!input.readable || !output.readable) {
        log("USER\\KESTCFG.DAT CANNOT BE READ");
        return 2;
    }
    // A line the program would not use is not used here either, in its words.
    for (const auto* folder : {&input, &output})
        for (const std::string& why : folder->unused) log(why);
    std::error_code ec;
    if (!std::filesystem::is_directory(input.folder, ec)) {
        log("NO GRIB FOLDER " + input.value + " (" + input.folder.string() + ")");
        return 1;
    }
    // A processed data folder that cannot be made is said as such: the
    // grid files' own failures would blame each file.
    if (std::filesystem::create_directories(output.folder, ec); ec) {
        log("CANNOT MAKE THE FOLDER " + output.folder.string() + ": " +
            kest::core::writeFailureReason(ec.value()));
        return 4;
    }
    std::vector<std::filesystem::path> written;
    std::vector<std::string> existing, damaged, failed, unreadable;
    const auto files = g::filesOf(input.folder, log, input.value, &unreadable);
    if (line == 1) {
        const std::string arg = argc > 1 ? argv[1] : "";
        const std::string area = arg.rfind("OCTETS.", 0) == 0 ? arg.substr(7) : "";
        const std::string octants = kest::maps::wafsAreaOctants(area);
        if (octants.empty()) {
            log("NO WAFS AREA \"" + arg + "\" (give OCTETS.<area code>)");
            log("AREA CODES: " + areaCodes());
            return 2;
        }
        log("AREA " + area + ": OCTANTS " + octants);
        written = g::convertWafsOctants(files, area, octants, output.folder, log, &existing, &damaged,
                                        &failed, &unreadable, input.value);
    } else {
        written = g::convertGribFiles(files, output.folder, log, line == 3 ? "MOS" : "", &existing, &damaged,
                                      &failed, &unreadable, input.value);
    }
    log(std::to_string(written.size()) + (written.size() == 1 ? " GRID FILE WRITTEN" : " GRID FILES WRITTEN"));
    // Nothing written and nothing left as it was: the last line says why.
    if (written.empty() && existing.empty() && failed.empty() && unreadable.empty())
        log(files.empty() ? "NOTHING TO CONVERT: NO FILES IN " + input.value
                          : "NOTHING CONVERTED FROM " +
                                (files.size() == 1 ? std::string("THE FILE")
                                                   : "THE " + std::to_string(files.size()) + " FILES") +
                                " (THE REASONS ARE IN " + name + ".LOG)");
    // The last line is what the menu shows: a grid file left as it was is
    // named there.
    if (!existing.empty())
        log(existing.front() + " EXISTS ALREADY" +
            (existing.size() > 1 ? " (AND " + std::to_string(existing.size() - 1) + " MORE)" : "") +
            " - DELETE OR RENAME TO CONVERT AGAIN");
    // A damaged file is said: what it held after the damage may be missing
    // from the grid files.
    if (!damaged.empty())
        log("GRIB FILE DAMAGED: " + damaged.front() + " NOT READ" +
            (damaged.size() > 1 ? " (AND " + std::to_string(damaged.size() - 1) + " MORE)" : ""));
    // A GRIB file that could not be read is said with the system's reason:
    // what it holds is missing from the grid files.
    if (!unreadable.empty())
        log("GRIB FILE NOT READ: " + unreadable.front() +
            (unreadable.size() > 1 ? " (AND " + std::to_string(unreadable.size() - 1) + " MORE)" : ""));
    // A grid file that could not be written is the last word: the system's
    // reason, naming it.
    if (!failed.empty()) {
        log(failed.front() +
            (failed.size() > 1 ? " (AND " + std::to_string(failed.size() - 1) + " MORE)" : ""));
        return 4;
    }
    if (!damaged.empty() || !unreadable.empty()) return 3;
    return written.empty() ? 1 : 0;
}
