// The layer of the shear and storm-motion words: heights above the ground
// (m), pressures (hPa) or potential temperatures (K).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/word.h"

namespace kest {

struct ShearLayer {
    enum class Kind { Height, Pressure, Isentropic };
    Kind kind = Kind::Height;
    double bottom = 0.0, top = 0.0;
};

namespace thermo {
// First match wins: a storm-motion word ("SH", "RM", "LM", "SR") without a
// "nnKM" setting takes 0 to 6000 m; a "nnKM" setting its depths; two "I"
// levels an isentropic layer; two "H" levels heights (10 x the digits); any
// other pair a pressure layer (level1 the lower, higher pressure).
ShearLayer chooseShearLayer(Word word, Word level1, Word level2, int32_t layerFlag,
                            const std::array<int32_t, 2>& depths);

// The potential temperatures of an isentropic layer: the start is level1's
// three digits rounded to a multiple of ten (units 6 to 9 round up), the end
// level2's, in steps of 5 K.
std::vector<int> isentropicShearLevels(Word level1, Word level2);
}  // namespace thermo

}  // namespace kest
