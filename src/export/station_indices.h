// The sounding indices of one hour's profile for the BUFKIT station block,
// and the storm motion that stands in for missing storm-motion fields.
#pragma once
#include <vector>

#include "export/profile_file.h"
#include "thermo/state.h"

namespace kest::exports {

struct ProfileIndices {
    float SHOW = kBufkitMissing, LIFT = kBufkitMissing, SWET = kBufkitMissing, KINX = kBufkitMissing;
    float PWAT = kBufkitMissing, TOTL = kBufkitMissing, BRCH = kBufkitMissing;
    float stormDirection = kBufkitMissing;  // degrees
    float stormSpeed = kBufkitMissing;
};

// The indices of the profile (levels bottom up, temperatures in deg C, wind
// in degrees and knots) and its parcel analysis.
void profileIndices(const std::vector<BufkitProfileLevel>& levels, const ParcelResultSet& parcel,
                    ProfileIndices& out);

// The storm-motion components of a direction (degrees) and speed: missing
// outside 0..360 degrees and 0..250.
void stormMotionComponents(float direction, float speed, float& u, float& v);

}  // namespace kest::exports
