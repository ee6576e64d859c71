// The sounding indices of the profile file's station block.
#include "export/station_indices.h"

#include <cmath>

#include "soundings/sounding_indices.h"

namespace kest::exports {

void profileIndices(const std::vector<BufkitProfileLevel>& levels, const ParcelResultSet& parcel,
                    ProfileIndices& out) {
    // A grid point without a value is a missing level value to the indices.
    auto value = [](float v) { return std::fabs(v) < 1.0e30f ? v : kBufkitMissing; };
    std::vector<float> p, t, td, dir, spd, z;
    for (const auto& l : levels) {
        p.push_back(value(l.pressure));
        t.push_back(value(l.temperature));
        td.push_back(value(l.dewPoint));
        dir.push_back(value(l.direction));
        spd.push_back(value(l.speed));
        z.push_back(value(l.height));
    }
    SoundingIndexSet s;
    SOUNDINGPARMS(p.data(), t.data(), td.data(), dir.data(), spd.data(), z.data(), int32_t(p.size()), parcel,
                  s);
    out.SHOW = s.SHWLTR;
    out.LIFT = s.LIFTED;
    out.SWET = s.SWEATX;
    out.KINX = s.KINDEX;
    out.PWAT = s.PWATER;
    out.TOTL = s.TOTAL;
    out.BRCH = s.BRN;
    out.stormDirection = s.RMDIR;
    out.stormSpeed = s.RMSPD;
}

}  // namespace kest::exports
