// Fuzz target: the settings file "USER\KESTCFG.DAT" read by the settings
// loader, and the contour-fill defaults read after it.
#include "fuzz_support.h"
#include "settings/settings_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kest::fuzz::InputFile in("USER\\KESTCFG.DAT", data, size);
    kest::PROPERTIESLOAD();
    kest::CONTFILLDEFCOLOR();
    return 0;
}
