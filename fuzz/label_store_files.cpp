// Fuzz target: the label store's own files read back as another run left
// them. The first byte of an input chooses the file: the label store
// "KESTLBL.DAT", the request log "KESTLBL.GRD" or the pending texts
// "KESTLBL.TMP"; the rest is its content. The other two files are as a fresh
// start leaves them. Every group of the store is drawn ("WRX"), the last
// closed group copied into a recorded page, the pending texts moved into the
// open group ("TRX") and a line stored in it, and the request log read.
#include <span>
#include <string>

#include "core/word.h"
#include "fuzz_support.h"
#include "output/label_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* const kFiles[] = {"KESTLBL.DAT", "KESTLBL.GRD", "KESTLBL.TMP"};
    // The start-up writes all three files afresh: the input comes after it.
    kest::fuzz::InputFile in(kFiles[data[0] % 3], data + 1, size - 1, kest::fuzz::InputFile::When::Later);
    using namespace kest;
    LBINIT();
    in.write();
    const Word words[] = {Word("WRX1")};
    int line = 1;
    SCRNTXT("WRX", line, std::span<const Word>(words), " ", 1);
    SVGLBL();
    SCRNTXT("TRX", line, std::span<const Word>(words), " ", 1);
    SAVLBL(2, 3, "FUZZ LABEL", true, true);
    SCRNTXT("WRX", line, std::span<const Word>(words), " ", 1);
    (void)kest::output::readRequestLog();
    return 0;
}
