// Fuzz target: one typed command line through the command line processor and
// the evaluator, drawing on the offscreen panel, on the bundled sample. The
// input is the line as typed (the processor keeps 90 characters of it).
#include <cstdint>
#include <string>

#include "unattended_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200) return 0;
    (void)kest::fuzz::runOnSample(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
