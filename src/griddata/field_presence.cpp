// Presence check of a stored field through the inventory lookups (the grid
// file itself is not read).
#include <array>
#include <vector>

#include "griddata/grid_open.h"
#include "griddata/inventory.h"

namespace kest {

int CHEKIT(Word parameter, Word level, int16_t hour) {
    constexpr int kLimit = 2000;
    std::vector<int16_t> hours;
    std::vector<Word> codes;
    std::array<uint16_t, 64> page{};
    int32_t slot = 0;
    if (SETFHRFL(hours, hour, kLimit) != 0) return 301;
    if (SETLVLFL(codes, level, kLimit) != 0) return 301;
    if (SETPRMFL(codes, parameter, page, kLimit, slot) != 0) return 301;
    return 0;
}

}  // namespace kest
