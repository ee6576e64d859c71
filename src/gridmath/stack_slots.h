// Slots of the grid stack as the stack-level routines of the grid arithmetic
// see it: consecutive NX x NY grids, slot k (from 1) beginning at element
// (k-1)*NX*NY, and a four-character label per slot (label k at [k-1]).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/log.h"
#include "core/word.h"

namespace kest::gridmath {

// The start of slot k, or null when the stack does not hold the whole slot.
inline float* stackSlot(std::span<float> stack, int32_t nx, int32_t ny, int32_t k) {
    if (k < 1 || nx <= 0 || ny <= 0) return nullptr;
    const size_t n = size_t(nx) * size_t(ny);
    if (size_t(k) * n > stack.size()) return nullptr;
    return stack.data() + size_t(k - 1) * n;
}

// True when the stack holds slots 1..highest; otherwise the routine's name
// and the slot go to the log.
inline bool stackHolds(std::span<float> stack, int32_t nx, int32_t ny, int32_t highest, const char* routine) {
    if (stackSlot(stack, nx, ny, highest)) return true;
    core::logLine(std::string(routine) + ": THE GRID STACK HAS NO ROOM FOR SLOT " + std::to_string(highest));
    return false;
}

// Sets label k when the label list has it.
inline void setSlotLabel(std::span<Word> labels, int32_t k, Word label) {
    if (k >= 1 && size_t(k) <= labels.size()) labels[size_t(k - 1)] = label;
}

}  // namespace kest::gridmath
