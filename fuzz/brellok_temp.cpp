// Fuzz target: BRELLOK's TEMP decoder on one report of part A or B.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kest::brellok::decodeTemp(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
