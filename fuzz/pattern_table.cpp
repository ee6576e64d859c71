// Fuzz target: the special-line pattern table "DATA\spclpatntbl.dat", read by
// the drawing kernel's device initialisation.
#include "fuzz_support.h"
#include "graphics/device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kest::fuzz::InputFile in("DATA\\spclpatntbl.dat", data, size);
    kest::DINIT();
    return 0;
}
