// Fuzz target: the GRIB converters' message framing. An input is the bytes
// of a GRIB file: every message found must lie inside the input, whole
// messages end on "7777", and every field taken apart is itself a message
// whose indicator section gives its own length. Seeds (fuzz/seeds/
// grib_framing): copies of fixtures of tests/fixtures/grib, whose README
// names their sources: hrrr_srad.grib2 (four GRIB 2 messages with a byte
// between them), the u and v message of gfs_500hpa.grib2 (two fields in one
// message) and no_grid_section.grb (GRIB 1).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "message_framing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto messages = kest::grib2qav::frameMessages({data, size});
    size_t end = 0;
    for (const auto& m : messages) {
        if (m.offset < end || m.offset > size || m.length > size - m.offset) std::abort();
        if (std::memcmp(data + m.offset, "GRIB", 4) != 0) std::abort();
        end = m.offset + (m.damage.empty() ? m.length : 4);
        if (!m.damage.empty()) continue;
        if (m.fields.empty() || std::memcmp(data + m.offset + m.length - 4, "7777", 4) != 0) std::abort();
        for (const auto& f : m.fields) {
            const auto& b = f.message;
            if (b.size() < 16 || std::memcmp(b.data(), "GRIB", 4) != 0 ||
                std::memcmp(b.data() + b.size() - 4, "7777", 4) != 0)
                std::abort();
            // Each field's indicator section gives the field message's length.
            const size_t claimed = b[7] == 1 ? size_t(b[4]) << 16 | size_t(b[5]) << 8 | b[6] : [&] {
                size_t v = 0;
                for (int k = 8; k < 16; ++k) v = v << 8 | b[size_t(k)];
                return v;
            }();
            if (claimed != b.size()) std::abort();
        }
    }
    return 0;
}
