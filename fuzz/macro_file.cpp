// Fuzz target: a macro file "MACROS\FUZZ.CMD" run through the macro reader
// by the typed line "FUZZ." on the bundled sample, drawing on the offscreen
// panel.
#include <cstdint>

#include "fuzz_support.h"
#include "unattended_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kest::fuzz::InputFile in("MACROS\\FUZZ.CMD", data, size);
    (void)kest::fuzz::runOnSample("FUZZ.");
    return 0;
}
