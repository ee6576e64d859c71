// Fuzz target: BRELLOK's METAR decoder on one report.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kest::brellok::decodeMetar(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
