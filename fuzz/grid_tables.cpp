// Fuzz target: the grid tables "DATA\MAPTYPE.DAT" and "GRIB\GRID.DAT". The
// first byte of an input chooses the table; every model and grid number the
// program asks about is then looked up.
#include "core/word.h"
#include "fuzz_support.h"
#include "griddata/geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool mapType = data[0] % 2 == 0;
    kest::fuzz::InputFile in(mapType ? "DATA\\MAPTYPE.DAT" : "GRIB\\GRID.DAT", data + 1, size - 1);
    using namespace kest;
    for (const char* model : {"GLBA", "PSTB", "ETA\xD3", "    ", "\xFF\xFF\xFF\xFF"})
        (void)kest::griddata::findMapType(Word(model));
    for (int grid : {0, 2, 5, 211, 255, -1, 100000}) (void)kest::griddata::gridListed(grid);
    return 0;
}
