/*
 * Computes the vertical-velocity scale of a section level from the numeric values of the first,
 * the last and the requested level code of the section level list.
 */
#include "sections/velocity_scale.h"
#include "griddata/state.h"

#include <cmath>

#include "core/word.h"
#include "griddata/level_order.h"
#include "thermo/thermo_constants.h"

namespace kest {
using thermo::kNoValue;

namespace {
// The numeric value of a level code (" 500" is 500; 9.9E31 for codes that
// are no numbers).
double levelValue(Word code) {
    float v = 0.0f;
    FLPLVL(code, v);
    return v;
}
}  // namespace

float VV2CMS(int k) {
    const auto& levels = griddataState().sectionLevelList.levels;
    const int n = int(levels.size());
    if (k < 1 || k > n) return kNoValue;
    const double l1 = levelValue(levels.front()), ln = levelValue(levels.back()),
                 lk = levelValue(levels[size_t(k - 1)]);
    // Any code that FLPLVL turns into 9.9E31 gives the fixed scale 1000.
    if (l1 > 1.0e29 || ln > 1.0e29 || lk > 1.0e29) return 1000.0f;
    if (l1 <= 0.0 || ln <= 0.0 || lk <= 0.0) return kNoValue;
    const double span = std::log(l1 / ln);
    if (span == 0.0) return kNoValue;
    // Example: levels 1000, 500, 100 with k = 2 give r = ln 2 / ln 10 ≈ 0.301, so the scale is
    // about 5200 × 0.0906 + 900 ≈ 1371.
    const double r = std::log(l1 / lk) / span;
    return float(5200.0 * r * r + 900.0);
}

}  // namespace kest
