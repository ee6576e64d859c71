// BRELLOK, the observation converter of an installation's BIN\ folder, run
// in the installation folder; everything it does goes to BRELLOK.LOG.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "conversion.h"

int main(int argc, char** argv) {
    const std::filesystem::path home = std::filesystem::current_path();
    std::ofstream log(home / "BRELLOK.LOG", std::ios::app);
    std::vector<std::string> args(argv + 1, argv + argc);
    return kest::brellok::convertObservations(home, args, [&](const std::string& line) {
        log << line << '\n';
        std::cout << "BRELLOK: " << line << '\n';
    });
}
