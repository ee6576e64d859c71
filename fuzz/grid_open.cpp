// Fuzz target: the grid-file opener and directory walk over arbitrary bytes.
// Each input is written as a grid file into a private installation folder,
// opened as a new file, listed, looked up field by field, and opened again as
// a change of file (the cached-inventory path).
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/all_state.h"
#include "app/bindings.h"
#include "app/state.h"
#include "core/log.h"
#include "core/paths.h"
#include "griddata/grid_open.h"
#include "griddata/inventory.h"
#include "griddata/qav_format.h"
#include "griddata/state.h"
#include "platform/dialogs.h"

namespace {
namespace fs = std::filesystem;

// The shipped grid tables, as the installation folder holds them.
const char* kMapType =
    "GLBA     0.0000    1.0000    1.0000    5.0000  -90.0000   72   37 LTLN\n"
    "PSTB   105.0000   33.0000   45.0000  190.5000   60.0000   65   65 NPST\n";
// Written into the folder as "GRIB\GRID.DAT" beside the map-type table, so that opening a grid
// file finds both tables the installation ships.
const char* kGridDat = "  2 L\n  5 P\n211 C\n255 L\n";

// Made once per process: both tables are written a single time, not for every input. If mkdtemp
// fails, a fixed name under the system temporary folder is used instead.
const fs::path& folder() {
    static fs::path dir = [] {
        char tmpl[] = "/tmp/kest-fuzz-grid-open-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        fs::path d = made ? fs::path(made) : fs::temp_directory_path() / "kest-fuzz-grid-open";
        fs::create_directories(d / "DATA");
        fs::create_directories(d / "GRIB");
        std::ofstream(d / "DATA" / "MAPTYPE.DAT") << kMapType;
        std::ofstream(d / "GRIB" / "GRID.DAT") << kGridDat;
        // std::atexit takes only a plain function, so the lambda below cannot capture the path; a
        // static variable keeps the path reachable when the process exits.
        static fs::path removeAtExit;
        removeAtExit = d;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(removeAtExit, ec);
        });
        return d;
    }();
    return dir;
}

// Lists the hours, levels and parameters of the current file, then narrows the selection hour by
// hour and level by level, and maps each parameter's slot to a record.
void lookUpEverything() {
    using namespace kest;
    std::vector<int16_t> hours;
    std::vector<Word> levels, params;
    GDFHRS(hours, 2000);
    GDLVLS(levels, 2000);
    GDPRMS(params, 2000);
    const auto& cf = griddataState().currentGridFile;
    std::array<uint16_t, 64> page{};
    size_t lookups = 0;
    for (int16_t h : std::vector<int16_t>(hours)) {
        std::vector<int16_t> hw;
        if (SETFHRFL(hw, h, 2000) != 0) continue;
        for (Word l : std::vector<Word>(levels)) {
            std::vector<Word> lw;
            if (SETLVLFL(lw, l, 2000) != 0) continue;
            for (Word p : std::vector<Word>(params)) {
                // At most 200 parameter lookups per pass, so a file listing many fields still
                // costs a bounded time per input.
                if (++lookups > 200) return;
                std::vector<Word> pw;
                int32_t slot = 0;
                if (SETPRMFL(pw, p, page, 2000, slot) == 0)
                    (void)kest::griddata::recordOfSlot(slot, cf.NENT, cf.recordsPerGrid);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kest;
    const fs::path& dir = folder();
    kest::core::setInstallRoot(dir);
    kest::app::resetGlobals();  // closes the cache files of the previous input
    kest::app::bindInterfaces();
    platform::setInteractive(false);
    // The cache files of the previous input are removed so that opening this input as a new file
    // cannot reuse them.
    for (const char* f : {"GRIDRCTY.DAT", "GRIDGDS.DAT", "EXTRA.GRD", "ENSPROB.DSP"}) {
        std::error_code ec;
        fs::remove(dir / f, ec);
    }
    kest::core::openLog();
    {
        // The scope closes the stream, so the whole input is on disk before GRDOPN reads it.
        std::ofstream out(dir / "FUZZ.QAV", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    griddataState().openFileChoice.SelectedFileName = "FUZZ.QAV";
    int32_t nx = 0, ny = 0;
    const int status = GRDOPN(true, nx, ny);
    LSTFIL();
    // Fields are looked up only after an open that returned 0, -1 or -99; any other status leaves
    // nothing to walk.
    if (status == 0 || status == -1 || status == -99) lookUpEverything();
    // The second open, as a change of file, runs only when a file counts as open.
    if (griddataState().currentGridFile.OpenFileCount > 0) {
        griddataState().currentGridFile.CurrentFileNumber = 1;
        GRDOPN(false, nx, ny);
        lookUpEverything();
    }
    kest::core::closeLog();
    return 0;
}
