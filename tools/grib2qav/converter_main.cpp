// The GRIB converters of the installation's BIN\ folder, one program built
// three times (KEST_CONVERTER names which):
//   NELMARIK32               every GRIB file of the NWS GRIB folder (settings line 2)
//   NUSKETTAVI32             every GRIB file of the MOS GRIB folder (settings line 3)
//   VOSTRANE32 OCTETS.<area> the WAFS octant files of settings line 1, joined into the area
// Grid files go to the processed data folder (settings line 5). They run in
// the installation folder and log to <program>.LOG there.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/wafs_areas.h"
#include "grib2qav.h"

#ifndef KEST_CONVERTER
#error "KEST_CONVERTER names the converter"
#endif

namespace {

constexpr const char* kName = KEST_CONVERTER;

}  // namespace

int main(int argc, char** argv) {
    namespace g = kest::grib2qav;
    const std::filesystem::path home = std::filesystem::current_path();
    std::ofstream logFile(home / (std::string(kName) + ".LOG"), std::ios::app);
    const g::Log log = [&](const std::string& line) {
        logFile << line << '\n';
        std::printf("%s: %s\n", kName, line.c_str());
    };
    const std::string name = kName;
    const int line = name == "VOSTRANE32" ? 1 : name == "NELMARIK32" ? 2 : 3;
    const std::filesystem::path input = g::settingsFolder(home, line);
    const std::filesystem::path output = g::settingsFolder(home, 5);
    if (input.empty() || output.empty()) {
        log("USER\\KESTCFG.DAT CANNOT BE READ");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(input, ec)) {
        log("NO GRIB FOLDER " + input.string());
        return 1;
    }
    std::filesystem::create_directories(output, ec);
    const auto files = g::filesOf(input);
    std::vector<std::filesystem::path> written;
    if (line == 1) {
        const std::string arg = argc > 1 ? argv[1] : "";
        const std::string area = arg.rfind("OCTETS.", 0) == 0 ? arg.substr(7) : "";
        const std::string octants = kest::app::wafsAreaOctants(area);
        if (octants.empty()) {
            log("NO WAFS AREA \"" + arg + "\" (give OCTETS.<area code>)");
            return 2;
        }
        log("AREA " + area + ": OCTANTS " + octants);
        written = g::convertWafsOctants(files, area, octants, output, log);
    } else {
        written = g::convertGribFiles(files, output, log);
    }
    log(std::to_string(written.size()) + " GRID FILES WRITTEN");
    return written.empty() ? 1 : 0;
}
