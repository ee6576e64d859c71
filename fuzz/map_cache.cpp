// Fuzz target: the projected map caches read back by the replay of the map
// background. The first byte of an input chooses the cache (even: the map
// outlines "QCONTEMP.OUT", odd: the latitude/longitude net and its labels
// "QCONLTLN.OUT"); the rest is its content, replayed onto a small panel.
#include <cstdint>

#include "fuzz_support.h"
#include "maps/map_background.h"
#include "platform/draw_surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 2 == 0 ? 1 : 0;
    kest::fuzz::InputFile in(kest::maps::mapCacheFileName(mode), data + 1, size - 1);
    using namespace kest;
    static DrawSurface panel(160, 120);
    panel.clear(kest::platform::rgbColour(255, 255, 255));
    panel.setUnits(0.0, 0.0, 1.0, 1.0);
    kest::platform::setCurrentSurface(&panel);
    DMPMAP(mode, 0x0000ff);
    kest::platform::setCurrentSurface(nullptr);
    return 0;
}
