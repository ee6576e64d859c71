// The vertical-velocity scale of the section levels.
#pragma once

namespace kest {

// Vertical-velocity scale of level k (1-based) of the SectionLevelList:
// 5200 r^2 + 900 with r = ln(L1/Lk)/ln(L1/Ln) of the level values; 1000.0 when
// a level code starts with a letter; -9999.0 when k is outside the list or
// the first and last levels are equal or not positive (no scale defined).
float VV2CMS(int k);

}  // namespace kest
