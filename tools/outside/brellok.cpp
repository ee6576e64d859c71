// BRELLOK, the observation converter of an installation's BIN\ folder. No
// raw observations exist on this machine, so it decodes nothing: it records
// the arguments it was given (day, hours, grid, reanalysis) in BRELLOK.LOG
// and says so.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::ofstream log(std::filesystem::current_path() / "BRELLOK.LOG", std::ios::app);
    std::string args;
    for (int k = 1; k < argc; ++k) args += std::string(k > 1 ? " " : "") + argv[k];
    const std::string lines[] = {"ARGUMENTS " + args,
                                 "NO RAW OBSERVATIONS ARE DECODED HERE: NONE EXIST ON THIS MACHINE"};
    for (const auto& l : lines) {
        log << l << '\n';
        std::cout << "BRELLOK: " << l << '\n';
    }
    return 0;
}
