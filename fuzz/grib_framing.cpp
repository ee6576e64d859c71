// Fuzz target: the GRIB converters' message framing and decoding. An input
// is the bytes of a GRIB file: every message found must lie inside the
// input, whole messages end on "7777", and every field taken apart is
// itself a message whose indicator section gives its own length. Each
// whole field is then decoded as the converters decode it, in the decoding
// process: the converter's side must get either the field's outcome or the
// way that process ended, and a field taken must hold a value and a
// position for every point of its grid. Seeds (fuzz/seeds/grib_framing):
// copies of fixtures of tests/fixtures/grib, whose README names their
// sources: hrrr_srad.grib2 (four GRIB 2 messages with a byte between them),
// the u and v message of gfs_500hpa.grib2 (two fields in one message),
// no_grid_section.grb (GRIB 1) and the first message of
// gfs_2p50_f000_lsm_ci.grib2 (one whole message, complex packing).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "decoding_process.h"
#include "message_framing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kest::grib2qav::DecodingProcess decoder(kest::grib2qav::decodeGridField);
    const auto messages = kest::grib2qav::frameMessages({data, size});
    size_t end = 0, number = 0;
    for (const auto& m : messages) {
        ++number;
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
            std::string why;
            const auto outcome = decoder.decode(f, "fuzz MESSAGE", "fuzz", number, why);
            if (!outcome) {
                if (why.empty()) std::abort();
                continue;
            }
            if (outcome->taken) {
                const auto& d = outcome->field;
                const size_t points = size_t(d.nx) * size_t(d.ny);
                if (d.nx < 2 || d.ny < 2 || d.values.size() != points || d.lat.size() != points ||
                    d.lon.size() != points)
                    std::abort();
            }
        }
    }
    return 0;
}
