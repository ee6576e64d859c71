// Fuzz target: the contour-fill defaults "USER\KESTCONTFILLDEF.DAT", read with
// the shipped settings file and again on their own.
#include "fuzz_support.h"
#include "settings/settings_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kest::fuzz::InputFile in("USER\\KESTCONTFILLDEF.DAT", data, size);
    kest::PROPERTIESLOAD();
    kest::CONTFILLDEFCOLOR();
    return 0;
}
