// Fuzz target: BRELLOK's reader of bulletins, on a file of surface reports
// and on one of upper-air reports, and the METAR or TEMP decoder on every
// report it cuts out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto kind : {kest::brellok::ReportKind::Surface, kest::brellok::ReportKind::UpperAir}) {
        const kest::brellok::RawFile raw = kest::brellok::readBulletins(text, kind);
        for (const auto& r : raw.reports) {
            if (kind == kest::brellok::ReportKind::Surface)
                (void)kest::brellok::decodeMetar(r.text);
            else
                (void)kest::brellok::decodeTemp(r.text);
        }
    }
    return 0;
}
