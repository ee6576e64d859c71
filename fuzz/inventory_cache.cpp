// Fuzz target: the inventory caches read back against a grid file. The
// bundled sample is opened as a new file, which writes its inventory to
// "GRIDRCTY.DAT" and its grid description to "GRIDGDS.DAT"; the first byte of
// an input then chooses one of the two (even: GRIDRCTY.DAT, odd: GRIDGDS.DAT)
// and the rest is written over it. The sample is made active again, which
// reuses the cached inventory, and every field it names is looked up and a
// few are read.
#include <array>
#include <cstdint>
#include <vector>

#include "app/state.h"
#include "fuzz_support.h"
#include "griddata/field_reader.h"
#include "griddata/grid_open.h"
#include "griddata/inventory.h"
#include "griddata/qav_format.h"
#include "griddata/state.h"

namespace {

void lookUpAndRead() {
    using namespace kest;
    std::vector<int16_t> hours;
    std::vector<Word> levels, params;
    GDFHRS(hours, 2000);
    GDLVLS(levels, 2000);
    GDPRMS(params, 2000);
    const auto& cf = griddataState().currentGridFile;
    std::array<uint16_t, 64> page{};
    size_t lookups = 0, reads = 0;
    std::vector<float> grid;
    for (int16_t h : std::vector<int16_t>(hours)) {
        std::vector<int16_t> hw;
        if (SETFHRFL(hw, h, 2000) != 0) continue;
        for (Word l : std::vector<Word>(levels)) {
            std::vector<Word> lw;
            if (SETLVLFL(lw, l, 2000) != 0) continue;
            for (Word p : std::vector<Word>(params)) {
                if (++lookups > 400) return;
                std::vector<Word> pw;
                int32_t slot = 0;
                if (SETPRMFL(pw, p, page, 2000, slot) != 0) continue;
                (void)kest::griddata::recordOfSlot(slot, cf.NENT, cf.recordsPerGrid);
                // A few fields are read through the slots the cache gave.
                if (reads++ % 16 != 0) continue;
                const int64_t points =
                    int64_t(kest::griddata::retrievedColumns()) * kest::griddata::retrievedRows();
                if (points <= 0 || points > 1'000'000) continue;
                grid.assign(size_t(points), 0.0f);
                int32_t status = 0;
                GETIT(p, grid, l, h, status);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    using namespace kest;
    const bool table = data[0] % 2 == 0;
    kest::fuzz::shortenWorldMap();
    kest::fuzz::InputFile in(table ? "GRIDRCTY.DAT" : "GRIDGDS.DAT", data + 1, size - 1,
                             kest::fuzz::InputFile::When::Later);
    for (const char* f : {"GRIDRCTY.DAT", "GRIDGDS.DAT"}) {
        std::error_code ec;
        kest::fuzz::fs::remove(kest::fuzz::below(f), ec);
    }
    griddataState().openFileChoice.SelectedFileName = "SAMPLE.QAV";
    int32_t nx = 0, ny = 0;
    const int opened = GRDOPN(true, nx, ny);
    if (opened != 0 && opened != -1) return 0;
    // The cache files are closed, so that the reader opens what the input
    // left in them.
    auto& ic = griddataState().inventoryCache;
    ic.rcty.close();
    ic.gds.close();
    in.write();
    griddataState().currentGridFile.CurrentFileNumber = 1;
    GRDOPN(false, nx, ny);
    lookUpAndRead();
    return 0;
}
