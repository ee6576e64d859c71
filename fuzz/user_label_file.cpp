// Fuzz target: the user label table "USER\KESTLBL.USR", read when the label
// store starts.
#include "fuzz_support.h"
#include "output/label_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kest::fuzz::InputFile in("USER\\KESTLBL.USR", data, size);
    kest::LBINIT();
    return 0;
}
