// Fuzz target: a saved page PRTFIL\FUZZ.SVG as another run (or another
// program) left it. Its labels are replayed over the display, the page is
// reopened for appending after the records of the replay and a stroke added,
// and it is read again as a page of the older layout.
#include "fuzz_support.h"
#include "graphics/pen.h"
#include "output/label_store.h"
#include "output/page_recording.h"
#include "output/page_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kest::fuzz::InputFile in("PRTFIL\\FUZZ.SVG", data, size);
    using namespace kest;
    LBINIT();
    int status = 0;
    SEEPAG("FUZZ", status);
    SETPAG("FUZZ");
    PLOTPX(10.0f, 20.0f, 2);
    DRWSTP();
    in.write();
    RSTPRT("FUZZ");
    PLOTPX(30.0f, 40.0f, 2);
    DRWSTP();
    return 0;
}
