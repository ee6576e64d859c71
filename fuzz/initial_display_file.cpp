// Fuzz target: the initial display specification "USER\INITGRID.SPC".
#include <string>

#include "fuzz_support.h"
#include "settings/initgrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input replaces the specification for this call only; the shipped file returns when in
    // leaves scope.
    kest::fuzz::InputFile in("USER\\INITGRID.SPC", data, size);
    kest::InitialDisplaySpec spec;
    std::string problem;
    kest::settings::readInitialDisplaySpec(spec, problem);
    return 0;
}
