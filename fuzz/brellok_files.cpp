// Fuzz target: the files BRELLOK reads with the program's readers, the
// station table and an edited observation file (for a reanalysis), each
// given the input as its whole text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "observation_writer.h"
#include "reports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kest-fuzz-brellok-" + std::to_string(::getpid()) + ".DAT");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    kest::brellok::StationTable table;
    if (table.load(file)) {
        (void)table.byIdentifier("KOKC");
        (void)table.byWmo("72357");
    }
    kest::brellok::ObservationContents contents;
    std::string why;
    (void)kest::brellok::readObservationFile(file, contents, why);
    return 0;
}
