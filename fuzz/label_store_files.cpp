// Fuzz target: the label store's own files read back as another run left
// them. The first byte of an input chooses the file: the label store
// "KESTLBL.DAT", the request log "KESTLBL.GRD" or the pending texts
// "KESTLBL.TMP"; the rest is its content.
#include <string>

#include "fuzz_support.h"
#include "output/label_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* const kFiles[] = {"KESTLBL.DAT", "KESTLBL.GRD", "KESTLBL.TMP"};
    kest::fuzz::InputFile in(kFiles[data[0] % 3], data + 1, size - 1);
    using namespace kest;
    LBINIT();
    // Every group of the store, as a replay of saved labels walks them.
    for (int guard = 0; guard < 200; ++guard) {
        int mode = 0, row = 0, groupRecord = 0;
        bool lastGroup = false, endGroup = false, gotLine = false;
        GETLBL(mode, row, lastGroup, endGroup, gotLine, groupRecord);
        if (lastGroup || !gotLine) break;
    }
    (void)readRequestLog();
    for (int guard = 0; guard < 200; ++guard) {
        int status = 0, line = 0;
        std::string text;
        GTMPLBL(status, line, text);
        if (status != 0) break;
    }
    return 0;
}
