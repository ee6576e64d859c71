// Fuzz target: the map background files in both forms. The first byte of an
// input chooses the form (world records of 16-bit pairs, list records of
// 32-bit pairs); every record is read to the end of the file.
#include <vector>

#include "fuzz_support.h"
#include "maps/world_map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool world = data[0] % 2 == 0;
    kest::fuzz::InputFile in("DATA\\FUZZ.MAP", data + 1, size - 1);
    using namespace kest;
    MapFileReader reader;
    if (!reader.open("DATA\\FUZZ.MAP", world ? MapFileForm::World : MapFileForm::List)) return 0;
    std::vector<MapFilePoint> points;
    while (reader.nextRecord(points)) {
    }
    reader.close();
    return 0;
}
