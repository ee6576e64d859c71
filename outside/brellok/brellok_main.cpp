// BRELLOK, the observation converter of an installation's BIN\ folder, run
// in the installation folder; everything it does goes to BRELLOK.LOG (as
// text, the earlier part moved to BRELLOK.LOG.OLD past 1 MiB).
#include <filesystem>
#include <iostream>
#include <string>

#include "conversion.h"

static const char* const kUsage =
    "usage: BRELLOK D<dd> [S<hh>] [U<hh>] (N<nnn> | W<octants>) [R]\n"
    "       BRELLOK --help\n"
    "Run in the installation folder: decodes the raw reports of day dd (two digits) and writes the\n"
    "observation file OBS/<MMM><DD><YY>S<HH>.DAT and its analysis, the grid file <MMM><DD><YY>S<HH>.QAV.\n"
    "  S<hh>        surface reports (METAR) of hour hh, two digits: S12\n"
    "  U<hh>        upper-air reports (TEMP) of hour hh: U12 (without it none are read)\n"
    "  N<nnn>       the NWS grid of that number, three digits: N003, N211 (N3 is refused)\n"
    "  W<octants>   WAFS octants I to P, bottom row first, each row west to east: WKL\n"
    "  R            analyses again the observation file of that day and hour as edited\n"
    "At least one of S<hh> and U<hh> is given, each argument once. Everything it does goes to BRELLOK.LOG.\n";

int main(int argc, char** argv) {
    // Asked for its usage, BRELLOK says it and converts nothing.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help") return (std::cout << kUsage).good() ? 0 : 1;
    const std::filesystem::path home = std::filesystem::current_path();
    kest::brellok::LogFile log(home / "BRELLOK.LOG");
    std::vector<std::string> args(argv + 1, argv + argc);
    return kest::brellok::convertObservations(home, args, [&](const std::string& line) {
        log.write(line);
        std::cout << "BRELLOK: " << kest::brellok::LogFile::printable(line) << '\n';
    });
}
