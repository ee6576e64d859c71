// BRELLOK, the observation converter of an installation's BIN\ folder, run
// in the installation folder; everything it does goes to BRELLOK.LOG (as
// text, the earlier part moved to BRELLOK.LOG.OLD past 1 MiB).
#include <filesystem>
#include <iostream>

#include "conversion.h"

int main(int argc, char** argv) {
    const std::filesystem::path home = std::filesystem::current_path();
    kest::brellok::LogFile log(home / "BRELLOK.LOG");
    std::vector<std::string> args(argv + 1, argv + argc);
    return kest::brellok::convertObservations(home, args, [&](const std::string& line) {
        log.write(line);
        std::cout << "BRELLOK: " << kest::brellok::LogFile::printable(line) << '\n';
    });
}
